/*
 * Holds the entry form's rules as free functions without state or widgets: completeness checks,
 * text composing, file naming and the section rules taken from the configuration. The checks
 * answer with record indices, texts or an enum value, and leave messages boxes and focus to the
 * caller. Each first-missing function takes the head of the full list, so the two answers cannot
 * disagree. standardTheme serves both applySectionRules and missingMandatory, so a section with a
 * fixed theme passes the theme check even before that theme is written into the record.
 */
#include "entry/entryrules.h"

#include "config/config.h"
#include "store/cp1251.h"
#include "store/tagged.h"
#include "store/tagline.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {
namespace {

bool blank(const QByteArray &value)
{
    return cp1251::trimBlanks(value).isEmpty();
}

} // namespace

QString properName(const QString &text)
{
    // Guards out[0] below, which needs a first character to exist.
    if (text.isEmpty())
        return text;
    QString out = text.toLower();
    out[0] = out.at(0).toUpper();
    return out;
}

QString firstLetterUpper(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    out[0] = out.at(0).toUpper();
    return out;
}

QString composeInstitution(const QString &type, const QString &name, const QString &number)
{
    // "A", "B" and "7" give "A B №7". A number made of blanks counts as none, but a given one is
    // appended untrimmed.
    QString text = type + QLatin1Char(' ') + name;
    if (!number.trimmed().isEmpty())
        text += QStringLiteral(" №") + number;
    return text;
}

QList<int> missingAuthorFields(const TDataChild &r)
{
    QList<int> missing;
    for (int i : {child::Surname, child::Name, child::SecondName, child::School, child::Grade})
        if (blank(r[size_t(i)]))
            missing.append(i);
    // The mother's indices (17 to 19) come before the father's (13 to 15), so the list is not in
    // index order. One filled name makes all three required: with only 18 filled, 17 and 19 are
    // reported. A parent's phone alone requires nothing.
    for (int first : {child::MotherSurname, child::FatherSurname}) {
        const bool any = !blank(r[size_t(first)]) || !blank(r[size_t(first + 1)]) || !blank(r[size_t(first + 2)]);
        if (!any)
            continue;
        for (int i = first; i < first + 3; ++i)
            if (blank(r[size_t(i)]))
                missing.append(i);
    }
    return missing;
}

int firstMissingAuthorField(const TDataChild &r)
{
    const QList<int> missing = missingAuthorFields(r);
    return missing.isEmpty() ? -1 : missing.first();
}

QList<int> missingTeacherFields(const TDataTeach &r)
{
    QList<int> missing;
    for (int i = 0; i < 4; ++i)
        if (blank(r[size_t(i)]))
            missing.append(i);
    return missing;
}

int firstMissingTeacherField(const TDataTeach &r)
{
    const QList<int> missing = missingTeacherFields(r);
    return missing.isEmpty() ? -1 : missing.first();
}

QString personLine(const QByteArray &surname, const QByteArray &name, const QByteArray &secondName)
{
    return cp1251::toUnicode(surname + ' ' + name + ' ' + secondName);
}

QString unencodableMessage(const QString &field, const QString &character)
{
    return QStringLiteral("Поле \"%1\" содержит символ «%2», который нельзя сохранить. Замените или удалите его.")
        .arg(field, QString(character));
}

QString tagLineMessage(const QString &field, const QString &line)
{
    // Both values go into one arg call, so a "%1" or "%2" typed by the person is shown as it is
    // and not replaced in turn.
    return QStringLiteral("Поле \"%1\" содержит строку «%2», которая совпадает со служебной строкой файла работы "
                          "и испортила бы его. Измените эту строку, например уберите квадратные скобки.")
        .arg(field, line.trimmed());
}

std::optional<QString> firstTagLine(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line that code page 1251 cannot hold has no bytes to compare and is passed over here.
        const std::optional<QByteArray> bytes = cp1251::fromUnicode(line);
        if (bytes && readsAsTagLine(*bytes))
            return line;
    }
    return std::nullopt;
}

QString freeDataFileName(const QString &folder)
{
    const QDir dir(folder);
    QString name = QStringLiteral("LumoDataFile.ldx");
    // With LumoDataFile.ldx and LumoDataFile(1).ldx present the loop stops at n = 3 with the name
    // for 2. No file is created, so the name is only known to be free at the moment of the check.
    for (int n = 1; QFileInfo::exists(dir.filePath(name)); ++n)
        name = QStringLiteral("LumoDataFile(%1).ldx").arg(n);
    return name;
}

std::optional<QByteArray> standardTheme(const Lines &config, const QByteArray &section)
{
    if (section.isEmpty())
        return std::nullopt;
    const std::optional<Lines> entry = ReadTag(symposiumPart(config, "standart_theme"), section);
    if (!entry || entry->isEmpty())
        return std::nullopt;
    return entry->first();
}

bool isNoTeacherSection(const Lines &config, const QByteArray &section)
{
    const std::optional<Lines> codes = symposiumPart(config, "noteacher");
    return codes && !section.isEmpty() && codes->contains(section);
}

void applySectionRules(WorkRecord &record, const Lines &config)
{
    // Without a usable entry for the section the typed theme stays as it is.
    if (const std::optional<QByteArray> theme = standardTheme(config, record.section))
        record.theme = *theme;
    if (isNoTeacherSection(config, record.section))
        record.supervisors.clear();
}

MissingItem missingMandatory(const WorkRecord &record, const Lines &config)
{
    // Groups count from 1, so 0 or less means none is chosen.
    if (record.group < 1)
        return MissingItem::Group;
    if (cp1251::trimControl(record.section).isEmpty())
        return MissingItem::Section;
    if (cp1251::trimControl(record.theme).isEmpty() && !standardTheme(config, record.section))
        return MissingItem::Theme;
    if (record.authors.isEmpty())
        return MissingItem::Author;
    return MissingItem::None;
}

} // namespace lumo
