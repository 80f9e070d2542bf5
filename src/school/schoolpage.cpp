/*
 * Shows the school's data as an editable page, fills it from the school file and writes it back
 * after checking. The data line number ties everything together: fieldOf maps it to a widget,
 * lineText and setLineText hide which kind of widget that is, and loading, saving and signal
 * wiring loop over the lines. The caption is the one line without a widget; its encoded bytes live
 * in m_caption. On saving, form takes a snapshot, the rules in schoolform check it and give the
 * bytes, and a failed check leads the user back to the field at fault.
 */
#include "school/schoolpage.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "widgets/phoneedit.h"
#include "store/cp1251.h"
#include "store/schoolfile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "store/institutions.h"

#include <algorithm>

namespace lumo {
namespace {

const QStringList &kTypes = kInstitutionTypes;
const QStringList &kNames = kInstitutionNames;

// Suggestions only, since the field also takes typed text. The first entry is what a new page
// shows, so the order matters.
const QStringList kCities = {
    QStringLiteral("Челябинск"),     QStringLiteral("Магнитогорск"),   QStringLiteral("Златоуст"),
    QStringLiteral("Миасс"),         QStringLiteral("Копейск"),        QStringLiteral("Озёрск"),
    QStringLiteral("Троицк"),        QStringLiteral("Снежинск"),       QStringLiteral("Сатка"),
    QStringLiteral("Чебаркуль"),     QStringLiteral("Кыштым"),         QStringLiteral("Южноуральск"),
    QStringLiteral("Коркино"),       QStringLiteral("Трёхгорный"),     QStringLiteral("Аша"),
    QStringLiteral("Еманжелинск"),   QStringLiteral("Верхний Уфалей"), QStringLiteral("Карталы"),
    QStringLiteral("Усть-Катав"),    QStringLiteral("Бакал"),          QStringLiteral("Куса"),
    QStringLiteral("Пласт"),         QStringLiteral("Катав-Ивановск"), QStringLiteral("Касли"),
    QStringLiteral("Сим"),           QStringLiteral("Роза"),           QStringLiteral("Красногорский"),
    QStringLiteral("Юрюзань"),       QStringLiteral("Карабаш"),        QStringLiteral("Нязепетровск"),
    QStringLiteral("Первомайский"),  QStringLiteral("Аргаяш"),
};

QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Must come before setCompleter, which needs the line edit that an editable combo box has.
    combo->setEditable(true);
    combo->addItems(entries);
    // The first entry becomes the field's text, so on a new page type, name and city are not empty
    // and count as filled in.
    combo->setCurrentIndex(0);
    // Typed text stays typed text; Enter must not grow the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The width follows the minimum length set below and not the longest entry; otherwise a long
    // institution name would widen the whole row.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    // The list opens as soon as the user types, and typing goes on in the field.
    auto *completer = new QCompleter(combo->model(), combo);
    // All entries stay listed while typing and the matching one is marked, so the user can still
    // pick a different one.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo->setCompleter(completer);
    // An entry longer than its field (the fifth name) is shown whole in both lists.
    int widest = 0;
    for (const QString &entry : entries)
        widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(entry));
    // Room for the text, the frame on both sides, a scroll bar and 16 pixels of slack. With a
    // widest entry of 300, a frame of 1 and a scroll bar of 14 this gives 300 + 2 + 14 + 16 = 332.
    const int listWidth = widest + 2 * combo->view()->frameWidth()
        + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    combo->view()->setMinimumWidth(listWidth);
    completer->popup()->setMinimumWidth(listWidth);
    return combo;
}

QLineEdit *makeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

PhoneEdit *makePhone(QWidget *parent, const char *name)
{
    auto *edit = new PhoneEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Measured on a completely filled mask in the field's own font, with 16 pixels over for frame
    // and margins.
    const int width = edit->fontMetrics().horizontalAdvance(QStringLiteral("(000)000-00-00")) + 16;
    edit->setFixedWidth(width);
    return edit;
}

QLabel *makeLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    // An ampersand in the label's text makes a shortcut that moves the focus to this buddy;
    // without a buddy it would do nothing.
    label->setBuddy(buddy);
    return label;
}

QLabel *makeHeading(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    // Relative to the label's inherited font, so headings grow along with the application's font.
    font.setPointSizeF(font.pointSizeF() + 3);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame *makeLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A caption above its field, as one column of the institution row.
QVBoxLayout *captioned(QLabel *label, QWidget *field)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(label);
    box->addWidget(field);
    return box;
}

} // namespace

SchoolPage::SchoolPage(Services &services, const QString &baseFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_baseFolder(baseFolder)
{
    // A child widget does not paint its own background by default, so the white set below would
    // not show without this.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    cmb_city = makeCombo(this, "cmb_city", kCities);
    cmb_type = makeCombo(this, "cmb_type", kTypes);
    cmb_name = makeCombo(this, "cmb_name", kNames);
    edt_number = makeEdit(this, "edt_number");
    edt_address = makeEdit(this, "edt_address");
    edtreg_phone = makePhone(this, "edtreg_phone");
    edt_email = makeEdit(this, "edt_email");
    edt_coordSurname = makeEdit(this, "edt_coordSurname");
    edt_coordName = makeEdit(this, "edt_coordName");
    edt_coordPatronymic = makeEdit(this, "edt_coordPatronymic");
    edtreg_workPhone = makePhone(this, "edtreg_workPhone");
    edtreg_homePhone = makePhone(this, "edtreg_homePhone");
    edt_dirSurname = makeEdit(this, "edt_dirSurname");
    edt_dirName = makeEdit(this, "edt_dirName");
    edt_dirPatronymic = makeEdit(this, "edt_dirPatronymic");
    edtreg_secretaryPhone = makePhone(this, "edtreg_secretaryPhone");
    edtreg_fax = makePhone(this, "edtreg_fax");

    // Needs every field to exist already: it places them, makes them buddies of their labels and
    // chains them for the Tab key.
    buildLayout();

    // The casts are unchecked: a line that isNameLine accepts must have a QLineEdit in fieldOf,
    // and one that isPhoneLine accepts a PhoneEdit. The caption, for which fieldOf gives null, is
    // accepted by neither.
    for (int line = 0; line < kSchoolLineCount; ++line) {
        if (isNameLine(line))
            connect(static_cast<QLineEdit *>(fieldOf(line)), &QLineEdit::textChanged, this,
                    &SchoolPage::edt_nameChange);
        if (isPhoneLine(line))
            connect(static_cast<PhoneEdit *>(fieldOf(line)), &PhoneEdit::incompleteLeft, this,
                    &SchoolPage::edtreg_phoneIncomplete);
    }
}

void SchoolPage::buildLayout()
{
    // Five columns: label, field, a gap of at least 12 pixels, label, field. The two field columns
    // share the spare width equally.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(4, 1);
    // Counts the rows as they are filled: the last widget placed in a row carries the row++, so a
    // widget added to a row goes before that one.
    int row = 0;

    grid->addWidget(makeHeading(this, "lbl_institution", QStringLiteral("Учебное заведение")), row++, 0, 1, 5);
    auto *cityLabel = makeLabel(this, QStringLiteral("&Город:"), cmb_city);
    QFont bold = cityLabel->font();
    bold.setBold(true);
    cityLabel->setFont(bold);
    auto *institution = new QHBoxLayout;
    institution->setSpacing(10);
    // The stretch factors 3, 2, 5 and 2 divide the spare width by twelfths, with the largest part
    // for the institution's name.
    institution->addLayout(captioned(cityLabel, cmb_city), 3);
    institution->addLayout(captioned(makeLabel(this, QStringLiteral("&Тип:"), cmb_type), cmb_type), 2);
    institution->addLayout(captioned(makeLabel(this, QStringLiteral("На&именование:"), cmb_name), cmb_name), 5);
    institution->addLayout(captioned(makeLabel(this, QStringLiteral("Ном&ер (если есть):"), edt_number), edt_number), 2);
    grid->addLayout(institution, row++, 0, 1, 5);

    grid->addWidget(makeLabel(this, QStringLiteral("&Адрес:"), edt_address), row, 0);
    grid->addWidget(edt_address, row++, 1, 1, 4);
    grid->addWidget(makeLabel(this, QStringLiteral("Теле&фон:"), edtreg_phone), row, 0);
    // The alignment keeps the fixed-width phone field at the left edge of its column instead of
    // centring it there.
    grid->addWidget(edtreg_phone, row, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("Адрес &электронной почты:"), edt_email), row, 3);
    grid->addWidget(edt_email, row++, 4);

    grid->addWidget(makeLine(this), row++, 0, 1, 5);
    grid->addWidget(makeHeading(this, "lbl_coordinator", QStringLiteral("Координатор программы по учебному заведению")),
                    row++, 0, 1, 5);
    grid->addWidget(makeLabel(this, QStringLiteral("Фамилия:"), edt_coordSurname), row, 0);
    grid->addWidget(edt_coordSurname, row, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("Телефон рабочий:"), edtreg_workPhone), row, 3);
    grid->addWidget(edtreg_workPhone, row++, 4, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("Имя:"), edt_coordName), row, 0);
    grid->addWidget(edt_coordName, row, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("Телефон домашний:"), edtreg_homePhone), row, 3);
    grid->addWidget(edtreg_homePhone, row++, 4, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("Отчество:"), edt_coordPatronymic), row, 0);
    grid->addWidget(edt_coordPatronymic, row++, 1);

    grid->addWidget(makeLine(this), row++, 0, 1, 5);
    grid->addWidget(makeHeading(this, "lbl_director", QStringLiteral("Директор школы")), row++, 0, 1, 5);
    grid->addWidget(makeLabel(this, QStringLiteral("Фамилия:"), edt_dirSurname), row, 0);
    grid->addWidget(edt_dirSurname, row, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("Телефон секретаря:"), edtreg_secretaryPhone), row, 3);
    grid->addWidget(edtreg_secretaryPhone, row++, 4, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("Имя:"), edt_dirName), row, 0);
    grid->addWidget(edt_dirName, row, 1);
    grid->addWidget(makeLabel(this, QStringLiteral("Факс:"), edtreg_fax), row, 3);
    grid->addWidget(edtreg_fax, row++, 4, Qt::AlignLeft);
    grid->addWidget(makeLabel(this, QStringLiteral("Отчество:"), edt_dirPatronymic), row, 0);
    grid->addWidget(edt_dirPatronymic, row++, 1);
    // The empty row below the last field takes up any spare height, so the filled rows stay
    // together at the top.
    grid->setRowStretch(row, 1);

    // Some styles (Qt 5's among them) draw taller fields: close the rows up until the page fits.
    const int excess = minimumSizeHint().height() - kAreaHeight;
    // The excess is spread over the row - 1 gaps and rounded up, so that the reduction covers all
    // of it. Here row is 14: an excess of 20 gives (20 + 12) / 13 = 2, and the spacing drops from
    // 8 to 6. It does not go below 2, so a very large excess may remain.
    if (excess > 0)
        grid->setVerticalSpacing(qMax(2, grid->verticalSpacing() - (excess + row - 2) / (row - 1)));

    // Tab follows the page from top to bottom, left to right.
    const QList<QWidget *> order = {cmb_city,         cmb_type,         cmb_name,       edt_number,
                                    edt_address,      edtreg_phone,     edt_email,      edt_coordSurname,
                                    edt_coordName,    edt_coordPatronymic, edtreg_workPhone, edtreg_homePhone,
                                    edt_dirSurname,   edt_dirName,      edt_dirPatronymic, edtreg_secretaryPhone,
                                    edtreg_fax};
    // Each call links one neighbouring pair, hence the start at 1. checkSchoolForm walks the
    // fields in this same order; a moved field needs changing in both places.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// The only link between data lines and widgets. It gives null for the caption and for numbers
// outside the file, including the -1 of a check without a problem.
QWidget *SchoolPage::fieldOf(int line) const
{
    switch (line) {
    case SchoolAddressLine: return edt_address;
    case SchoolPhoneLine: return edtreg_phone;
    case SchoolEmailLine: return edt_email;
    case CoordinatorSurnameLine: return edt_coordSurname;
    case CoordinatorNameLine: return edt_coordName;
    case CoordinatorPatronymicLine: return edt_coordPatronymic;
    case CoordinatorWorkPhoneLine: return edtreg_workPhone;
    case CoordinatorHomePhoneLine: return edtreg_homePhone;
    case DirectorSurnameLine: return edt_dirSurname;
    case DirectorNameLine: return edt_dirName;
    case DirectorPatronymicLine: return edt_dirPatronymic;
    case SecretaryPhoneLine: return edtreg_secretaryPhone;
    case FaxLine: return edtreg_fax;
    case InstitutionTypeLine: return cmb_type;
    case InstitutionNameLine: return cmb_name;
    case InstitutionNumberLine: return edt_number;
    case SchoolCityLine: return cmb_city;
    default: return nullptr;
    }
}

// Expects a line from 0 to kSchoolLineCount - 1; for any other number the last cast would be used
// on a null field.
QString SchoolPage::lineText(int line) const
{
    if (line == SchoolCaptionLine)
        return cp1251::toUnicode(m_caption);
    QWidget *field = fieldOf(line);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    // The displayed text keeps the mask's unfilled places, as in "(___)123-45-67". phoneState
    // looks at fixed positions and would not find the digits in a text without them.
    if (auto *phone = qobject_cast<PhoneEdit *>(field))
        return phone->displayText();
    return static_cast<QLineEdit *>(field)->text();
}

void SchoolPage::setLineText(int line, const QString &text)
{
    if (line == SchoolCaptionLine) {
        // Kept encoded, as in the file. A caption that the code page cannot hold becomes empty.
        m_caption = cp1251::fromUnicode(text).value_or(QByteArray());
        return;
    }
    QWidget *field = fieldOf(line);
    // The text need not be among the entries; a city missing from the list is shown just as the
    // file has it. In name fields setText sets off edt_nameChange, so a loaded "иванов" appears as
    // "Иванов".
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else if (auto *phone = qobject_cast<PhoneEdit *>(field))
        phone->setStoredText(text);
    else
        static_cast<QLineEdit *>(field)->setText(text);
}

SchoolForm SchoolPage::form() const
{
    SchoolForm form;
    for (int line = 0; line < kSchoolLineCount; ++line)
        form.texts[size_t(line)] = lineText(line);
    return form;
}

bool SchoolPage::load()
{
    const std::optional<Lines> data = readSchoolData(QDir(m_baseFolder).filePath(kSchoolFileName));
    // Without data the page keeps what it shows, and the caller learns of it only through the
    // result.
    if (!data)
        return false;
    // A shorter file fills only the lines it has, and the remaining fields keep their contents;
    // lines beyond the last known one are ignored.
    const int count = std::min<int>(int(data->size()), kSchoolLineCount);
    for (int line = 0; line < count; ++line)
        setLineText(line, cp1251::toUnicode(data->at(line)));
    return true;
}

bool SchoolPage::save()
{
    // One snapshot serves both the check and the writing, so the text written is exactly the text
    // checked.
    const SchoolForm current = form();
    const SchoolCheck check = checkSchoolForm(current);
    if (!check.ok()) {
        const QString message = schoolCheckMessage(check);
        auto *phone = qobject_cast<PhoneEdit *>(fieldOf(check.line));
        // When the field grants the claim, no message appears here and only the focus moves. In
        // all other cases the message comes first and the focus follows.
        if (check.problem == SchoolProblem::IncompletePhone && phone && phone->claimComplaint()) {
            phone->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Fields left empty bring a plain notice; the other problems are shown as errors.
        if (check.problem == SchoolProblem::Missing)
            m_services.prompter.information(message);
        else
            m_services.prompter.error(message);
        if (QWidget *field = fieldOf(check.line))
            field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::array<QByteArray, kSchoolLineCount> data = schoolDataLines(current);
    // Throws on a full disk or a read-only file; the old file and caption then stay.
    writeSchoolFile(QDir(m_baseFolder).filePath(kSchoolFileName), data);
    // Takes over the caption just composed, so lineText agrees with the file without loading it
    // again.
    m_caption = data[SchoolCaptionLine];
    m_services.prompter.information(QStringLiteral("Успешно сохранено"));
    return true;
}

void SchoolPage::edt_nameChange()
{
    // One slot serves all name fields, so the field is taken from the signal's sender; a direct
    // call has none and does nothing.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const QString text = edit->text();
    // Clearing the field arrives here too, and there is then no first character to look at.
    if (text.isEmpty())
        return;
    const QChar upper = text.at(0).toUpper();
    if (upper != text.at(0)) {
        // Replacing the one letter keeps the field's undo history; the change comes
        // back here once more with nothing left to do.
        edit->setSelection(0, 1);
        // Typing over the selection replaces only that letter: "иванов" becomes "Иванов". A digit
        // or a hyphen has no upper case, equals its own result and never gets this far.
        edit->insert(QString(upper));
    }
    edit->setCursorPosition(int(edit->text().size()));
}

void SchoolPage::edtreg_phoneIncomplete()
{
    auto *phone = qobject_cast<PhoneEdit *>(sender());
    // The signal tells only which widget was left, so its line is searched for to name the field
    // in the message. Saving words this problem through the same function, so both texts agree.
    for (int line = 0; line < kSchoolLineCount; ++line)
        if (fieldOf(line) == phone)
            m_services.prompter.error(schoolCheckMessage({SchoolProblem::IncompletePhone, line, QString()}));
}

} // namespace lumo
