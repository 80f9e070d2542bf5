/*
 * Checks what was entered on the school page and turns it into the data lines of the school file.
 * Fields are addressed by data line number throughout, so the order tables, the titles and the
 * form's texts share one index. checkSchoolForm asks missingSchoolLines first, then walks the page
 * and stops at the first problem; schoolCheckMessage words that result. schoolDataLines encodes
 * the same form and must run only after a check that came back ok, because it reports nothing
 * itself.
 */
#include "school/schoolform.h"

#include "store/cp1251.h"
#include "store/tagline.h"

namespace lumo {
namespace {

// Blanks and control characters only, as the byte rule of the data files trims.
bool isBlank(const QString &text)
{
    // An empty text runs through no character and counts as blank. A no-break space (U+00A0) lies
    // above 0x20 and counts as text.
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// Type, city, name: the order in which the first missing one takes the focus.
constexpr int kInstitutionOrder[] = {InstitutionTypeLine, SchoolCityLine, InstitutionNameLine};

// Looked at after the institution's three fields. The institution number, the phones and the fax
// are in neither table and may stay empty.
constexpr int kMandatoryOrder[] = {
    CoordinatorSurnameLine, CoordinatorNameLine, CoordinatorPatronymicLine, SchoolAddressLine,
    SchoolEmailLine,        DirectorSurnameLine, DirectorNameLine,          DirectorPatronymicLine,
};

// Every field as the page shows it, top to bottom, left to right.
constexpr int kPageOrder[] = {
    SchoolCityLine,           InstitutionTypeLine,       InstitutionNameLine,     InstitutionNumberLine,
    SchoolAddressLine,        SchoolPhoneLine,           SchoolEmailLine,         CoordinatorSurnameLine,
    CoordinatorNameLine,      CoordinatorPatronymicLine, CoordinatorWorkPhoneLine, CoordinatorHomePhoneLine,
    DirectorSurnameLine,      DirectorNameLine,          DirectorPatronymicLine,  SecretaryPhoneLine,
    FaxLine,
};

} // namespace

bool isPhoneLine(int line)
{
    return line == SchoolPhoneLine || line == CoordinatorWorkPhoneLine || line == CoordinatorHomePhoneLine
        || line == SecretaryPhoneLine || line == FaxLine;
}

// Relies on surname, name and patronymic having consecutive line numbers in both groups; a line
// inserted between them would count as a name. The page casts the fields of these lines to
// QLineEdit.
bool isNameLine(int line)
{
    return (line >= CoordinatorSurnameLine && line <= CoordinatorPatronymicLine)
        || (line >= DirectorSurnameLine && line <= DirectorPatronymicLine);
}

QString schoolFieldTitle(int line)
{
    switch (line) {
    case SchoolCaptionLine: return QStringLiteral("Название учебного заведения");
    case SchoolAddressLine: return QStringLiteral("Адрес");
    case SchoolPhoneLine: return QStringLiteral("Телефон");
    case SchoolEmailLine: return QStringLiteral("Адрес электронной почты");
    case CoordinatorSurnameLine: return QStringLiteral("Фамилия координатора");
    case CoordinatorNameLine: return QStringLiteral("Имя координатора");
    case CoordinatorPatronymicLine: return QStringLiteral("Отчество координатора");
    case CoordinatorWorkPhoneLine: return QStringLiteral("Телефон рабочий");
    case CoordinatorHomePhoneLine: return QStringLiteral("Телефон домашний");
    case DirectorSurnameLine: return QStringLiteral("Фамилия директора");
    case DirectorNameLine: return QStringLiteral("Имя директора");
    case DirectorPatronymicLine: return QStringLiteral("Отчество директора");
    case SecretaryPhoneLine: return QStringLiteral("Телефон секретаря");
    case FaxLine: return QStringLiteral("Факс");
    case InstitutionTypeLine: return QStringLiteral("Тип");
    case InstitutionNameLine: return QStringLiteral("Наименование");
    case InstitutionNumberLine: return QStringLiteral("Номер");
    case SchoolCityLine: return QStringLiteral("Город");
    // Also reached with -1, the line of a check that found nothing.
    default: return QString();
    }
}

QByteArray composeSchoolCaption(const QByteArray &type, const QByteArray &name, const QByteArray &number)
{
    QByteArray caption = type + ' ' + name;
    // Trimming serves the test only: the number is appended as typed, so " 5" gives "№ 5" with the
    // blank kept.
    if (!cp1251::trimControl(number).isEmpty())
        caption += " \xB9" + number; // "№" in code page 1251
    return caption;
}

QList<int> missingSchoolLines(const SchoolForm &form)
{
    QList<int> missing;
    // The two loops stay in this order because checkSchoolForm reports the first entry. With the
    // city and the director's name both empty, the city is named.
    for (int line : kInstitutionOrder)
        if (isBlank(form.texts[size_t(line)]))
            missing.append(line);
    for (int line : kMandatoryOrder)
        if (isBlank(form.texts[size_t(line)]))
            missing.append(line);
    return missing;
}

SchoolCheck checkSchoolForm(const SchoolForm &form)
{
    const auto &t = form.texts;
    const QList<int> missing = missingSchoolLines(form);
    // Missing fields anywhere on the page go before all other problems: an empty director's name
    // is reported even when the city holds a line break.
    if (!missing.isEmpty())
        return {SchoolProblem::Missing, missing.first(), QChar()};
    // One field goes through all its tests before the next one is looked at, so the field higher
    // on the page wins, whatever its problem is.
    for (int line : kPageOrder) {
        const QString &text = t[size_t(line)];
        // An area code alone, "(351)___-__-__", is incomplete; seven digits without one,
        // "(___)123-45-67", pass, and so does the untouched mask.
        if (isPhoneLine(line) && phoneState(text) == PhoneState::Incomplete)
            return {SchoolProblem::IncompletePhone, line, QString()};
        // Needs its own test: code page 1251 holds both line-break characters, so the encoding
        // test below would let them through.
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            return {SchoolProblem::LineBreak, line, QString()};
        const QString bad = cp1251::firstUnencodable(text);
        if (!bad.isEmpty())
            return {SchoolProblem::Unencodable, line, bad};
        // The tag test works on encoded bytes and therefore follows the encoding test. The trimmed
        // text travels in the result's character member, for the message to quote.
        if (readsAsTagLine(cp1251::fromUnicode(text).value_or(QByteArray())))
            return {SchoolProblem::TagLine, line, text.trimmed()};
    }
    return {};
}

QString schoolCheckMessage(const SchoolCheck &check)
{
    const QString field = schoolFieldTitle(check.line);
    switch (check.problem) {
    case SchoolProblem::None:
        return QString();
    case SchoolProblem::Missing:
        return QStringLiteral("Заполнены не все обязательные поля");
    case SchoolProblem::IncompletePhone:
        return QStringLiteral("В поле \"%1\" номер введён не полностью. Введите все семь цифр номера, "
                              "очистите поле или нажмите Esc, чтобы отменить изменения.")
            .arg(field);
    case SchoolProblem::Unencodable:
        // Both values go into a single arg call, which fills the places in one pass; with chained
        // calls a "%2" inside the first value would be replaced as well.
        return QStringLiteral("Поле \"%1\" содержит символ «%2», который нельзя сохранить. "
                              "Замените или удалите его.")
            .arg(field, QString(check.character));
    case SchoolProblem::LineBreak:
        return QStringLiteral("Поле \"%1\" содержит перевод строки. Введите текст в одну строку.").arg(field);
    case SchoolProblem::TagLine:
        return QStringLiteral("Поле \"%1\" содержит строку «%2», которая совпадает со служебной строкой файла "
                              "и испортила бы его. Измените эту строку, например уберите квадратные скобки.")
            .arg(field, check.character);
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn about a new problem without a message.
    return QString();
}

std::array<QByteArray, kSchoolLineCount> schoolDataLines(const SchoolForm &form)
{
    std::array<QByteArray, kSchoolLineCount> data;
    // Starts after the caption, which has no text of its own to encode and is put together below
    // from three lines filled here.
    for (int line = 1; line < kSchoolLineCount; ++line) {
        const QString &text = form.texts[size_t(line)];
        // The skipped line keeps its default, an empty byte array, so the bare mask does not get
        // into the file.
        if (isPhoneLine(line) && phoneState(text) == PhoneState::Empty)
            continue;
        // Text that cannot be encoded would become an empty line without notice, hence the check
        // beforehand. Blanks around the text are kept.
        data[size_t(line)] = cp1251::fromUnicode(text).value_or(QByteArray());
    }
    data[SchoolCaptionLine] = composeSchoolCaption(data[InstitutionTypeLine], data[InstitutionNameLine],
                                                   data[InstitutionNumberLine]);
    return data;
}

} // namespace lumo
