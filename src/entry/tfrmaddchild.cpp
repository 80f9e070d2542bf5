/*
 * Runs the modal dialog that enters or edits one author record, spread over a personal tab, a
 * parents tab and a hidden holder. The constructor builds the widgets and tags them with record
 * indices, setRecord fills them, and btn_okClick reads them back, checks them and accepts.
 * m_record changes just in setRecord and after all checks have passed, so a refused entry leaves
 * it alone. Names are re-cased while they are typed. The institution line has no visible field: it
 * is composed from type, name and number right before reading.
 */
#include "entry/tfrmaddchild.h"
#include "platform/guard.h"
#include "widgets/dialogbuttons.h"

#include "entry/entryrules.h"
#include "entry/entrytexts.h"
#include "entry/formrows.h"
#include "entry/recordfields.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "school/phonemask.h"
#include "widgets/phoneedit.h"
#include "store/cp1251.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {
namespace {

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

PhoneEdit *phoneEdit(const char *name, QWidget *parent)
{
    auto *e = new PhoneEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox *comboBox(const char *name, bool editable, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(items);
    // Adding items to an empty combo box makes the first one current; -1 undoes that, so an
    // untouched list counts as not filled in.
    c->setCurrentIndex(-1);
    // Keeps Enter from adding the typed text to the list.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}


} // namespace

TfrmAddChild::TfrmAddChild(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmAddChild"));
    setWindowTitle(QStringLiteral("Добавить участника"));
    setModal(true);

    pc_child = new QTabWidget(this);
    pc_child->setObjectName(QStringLiteral("pc_child"));
    ts_personal = new QWidget;
    ts_personal->setObjectName(QStringLiteral("ts_personal"));
    ts_parents = new QWidget;
    ts_parents->setObjectName(QStringLiteral("ts_parents"));
    pc_child->addTab(ts_personal, QStringLiteral("Личные данные"));
    pc_child->addTab(ts_parents, QStringLiteral("Родители"));

    // Personal data: the person at the left, the institution at the right.
    edt_surname = lineEdit("edt_surname", ts_personal);
    edt_name = lineEdit("edt_name", ts_personal);
    edt_secondname = lineEdit("edt_secondname", ts_personal);
    edtm_phone = phoneEdit("edtm_phone", ts_personal);
    // Type and name take typed text beyond their lists, while the grade below is a pure choice. A
    // stored grade missing from that list is added by setFieldText.
    cmb_type = comboBox("cmb_type", true, entrytext::institutionTypes(), ts_personal);
    cmb_name = comboBox("cmb_name", true,
                        entrytext::institutionNames(),
                        ts_personal);
    _edt_numb = lineEdit("_edt_numb", ts_personal);
    edt_grade = comboBox("edt_grade", false, entrytext::gradeChoices(), ts_personal);
    edt_mail = lineEdit("edt_mail", ts_personal);

    // The tag is the index in TDataChild and the title is what messages call the field. Each index
    // must be used once in the dialog, because taggedField stops at the first match and reading
    // lets a later widget overwrite an earlier one.
    setFieldTag(edt_surname, child::Surname, QStringLiteral("Фамилия"));
    setFieldTag(edt_name, child::Name, QStringLiteral("Имя"));
    setFieldTag(edt_secondname, child::SecondName, QStringLiteral("Отчество"));
    setFieldTag(edtm_phone, child::Phone, QStringLiteral("Телефон"));
    setFieldTag(cmb_type, child::SchoolType, QStringLiteral("Тип"));
    setFieldTag(cmb_name, child::SchoolName, QStringLiteral("Наименование"));
    setFieldTag(_edt_numb, child::SchoolNumber, QStringLiteral("Номер (если есть)"));
    setFieldTag(edt_grade, child::Grade, QStringLiteral("Класс/курс,группа"));
    setFieldTag(edt_mail, child::Mail, QStringLiteral("E-mail"));

    auto *person = new QVBoxLayout;
    addFieldRow(person, QStringLiteral("Фамилия:"), edt_surname, QStringLiteral("Например: АЛЕКСАНДРОВ"));
    addFieldRow(person, QStringLiteral("Имя:"), edt_name, QStringLiteral("Например: Александр"));
    addFieldRow(person, QStringLiteral("Отчество:"), edt_secondname, QStringLiteral("Например: Александрович"));
    addFieldRow(person, QStringLiteral("Телефон:"), edtm_phone, QStringLiteral("Например: (351)123-45-67"));
    person->addStretch();

    auto *school = new QVBoxLayout;
    school->addWidget(makeHeading(QStringLiteral("Учебное заведение")));
    addFieldRow(school, QStringLiteral("Тип:"), cmb_type);
    addFieldRow(school, QStringLiteral("Наименование:"), cmb_name);
    addFieldRow(school, QStringLiteral("Номер (если есть):"), _edt_numb);
    addFieldRow(school, QStringLiteral("Класс/курс,группа:"), edt_grade, QStringLiteral("Например: 10 или 1 курс"));
    addFieldRow(school, QStringLiteral("E-mail:"), edt_mail, QStringLiteral("Например: aleksandrov@mail.ru"));
    school->addStretch();

    auto *personalRow = new QHBoxLayout(ts_personal);
    personalRow->setContentsMargins(10, 10, 10, 6);
    personalRow->setSpacing(20);
    personalRow->addLayout(person, 1);
    personalRow->addLayout(school, 1);

    // Parents.
    auto parentBox = [this](const QString &title, const char *names[4], int firstTag, const QStringList &examples,
                            QLineEdit *&surname, QLineEdit *&name, QLineEdit *&secondName, PhoneEdit *&phone) {
        // Called once for each parent. The new widgets go out through the reference parameters
        // into the dialog's members, and the box is their parent.
        auto *box = new QGroupBox(title, ts_parents);
        surname = lineEdit(names[0], box);
        name = lineEdit(names[1], box);
        secondName = lineEdit(names[2], box);
        phone = phoneEdit(names[3], box);
        // The box title alone tells the father from the mother, and any other title gets the
        // mother's wording. Changing the father's title text means changing this comparison too.
        const QString who = title == QStringLiteral("Отец") ? QStringLiteral("отца") : QStringLiteral("матери");
        // Relies on the four indices of a parent being consecutive: 13 to 16 for the father, 17 to
        // 20 for the mother.
        setFieldTag(surname, firstTag, QStringLiteral("Фамилия ") + who);
        setFieldTag(name, firstTag + 1, QStringLiteral("Имя ") + who);
        setFieldTag(secondName, firstTag + 2, QStringLiteral("Отчество ") + who);
        setFieldTag(phone, firstTag + 3, QStringLiteral("Рабочий телефон ") + who);
        auto *rows = new QVBoxLayout(box);
        addFieldRow(rows, QStringLiteral("Фамилия:"), surname, examples[0]);
        addFieldRow(rows, QStringLiteral("Имя:"), name, examples[1]);
        addFieldRow(rows, QStringLiteral("Отчество:"), secondName, examples[2]);
        addFieldRow(rows, QStringLiteral("Рабочий телефон:"), phone, QStringLiteral("Например: (351)123-45-67"));
        rows->addStretch();
        return box;
    };
    const char *fatherNames[4] = {"edt_fathersurname", "edt_fathername", "edt_fathersecondname", "edtm_fatherphone"};
    const char *motherNames[4] = {"edt_mothersurname", "edt_mothername", "edt_mothersecondname", "edtm_motherphone"};
    QGroupBox *father = parentBox(QStringLiteral("Отец"), fatherNames, child::FatherSurname,
                                  {QStringLiteral("Например: Александров"), QStringLiteral("Например: Александр"),
                                   QStringLiteral("Например: Александрович")},
                                  edt_fathersurname, edt_fathername, edt_fathersecondname, edtm_fatherphone);
    QGroupBox *mother = parentBox(QStringLiteral("Мать"), motherNames, child::MotherSurname,
                                  {QStringLiteral("Например: Александрова"), QStringLiteral("Например: Александра"),
                                   QStringLiteral("Например: Александровна")},
                                  edt_mothersurname, edt_mothername, edt_mothersecondname, edtm_motherphone);
    auto *parentsRow = new QHBoxLayout(ts_parents);
    parentsRow->setContentsMargins(10, 10, 10, 6);
    parentsRow->setSpacing(12);
    parentsRow->addWidget(father, 1);
    parentsRow->addWidget(mother, 1);

    // Fields the form keeps but does not show.
    ts_document = new QWidget(this);
    ts_document->setObjectName(QStringLiteral("ts_document"));
    ts_document->hide();
    // readTaggedFields returns an empty line for an index without a widget, so these eight carry
    // the loaded values through to OK. Together with the visible fields they cover all 25 indices,
    // 0 to 24. A new record index needs a field here or on a tab.
    const struct
    {
        const char *name;
        int tag;
    } hidden[] = {{"edt_borndate", child::BornDate},   {"edt_addr", child::Address},      {"edt_school", child::School},
                  {"RB_Pasp", child::DocumentKind},    {"edtm_seria", child::Series},     {"edtm_number", child::Number},
                  {"edt_placegive", child::IssuedBy}, {"edt_dategive", child::IssueDate}};
    for (const auto &h : hidden) {
        QLineEdit *e = lineEdit(h.name, ts_document);
        setFieldTag(e, h.tag, QString::fromLatin1(h.name));
        // The one hidden field that needs a member pointer, because btn_okClick writes the
        // composed institution into it.
        if (h.tag == child::School)
            edt_school = e;
    }

    const OkCancelRow okCancel = makeOkCancelRow(this, QStringLiteral("&Отмена"));
    btn_ok = okCancel.ok;
    btn_cancel = okCancel.cancel;
    QHBoxLayout *buttons = okCancel.row;

    auto *top = new QVBoxLayout(this);
    top->addWidget(pc_child, 1);
    top->addLayout(buttons);

    connect(btn_ok, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmAddChild::btn_okClick));
    // textEdited is not emitted for setText. The slots can therefore rewrite the text without
    // calling themselves, and loading a record does not change the case of its names.
    connect(edt_surname, &QLineEdit::textEdited, this, &TfrmAddChild::surnameEdited);
    for (QLineEdit *e : {edt_name, edt_secondname, edt_fathersurname, edt_fathername, edt_fathersecondname,
                         edt_mothersurname, edt_mothername, edt_mothersecondname})
        connect(e, &QLineEdit::textEdited, this, [this, e] { nameEdited(e); });
    for (PhoneEdit *p : {edtm_phone, edtm_fatherphone, edtm_motherphone})
        connect(p, &PhoneEdit::incompleteLeft, this, &TfrmAddChild::phoneIncomplete);

    // Needs the finished widgets and their tags, so it comes after the setup. An empty record
    // clears the fields and puts the focus on the surname.
    setRecord(TDataChild());
    const QSize hint = sizeHint();
    // Taken once all rows are in place. The width is at least 600: a hint of 540 gives 600, one of
    // 680 stays 680.
    setFixedSize(qMax(hint.width(), 600), hint.height());
}

void TfrmAddChild::setRecord(const TDataChild &record)
{
    m_record = record;
    // The search starts at the dialog itself, so the hidden fields are filled too, and an empty
    // value clears its widget. Nothing of an earlier record remains when the dialog is used again.
    fillTaggedFields(this, recordToLines(record));
    pc_child->setCurrentWidget(ts_personal);
    edt_surname->setFocus();
}

void TfrmAddChild::surnameEdited()
{
    // setText moves the cursor to the end, so its position is put back afterwards. A letter typed
    // second in a longer surname leaves the cursor at 2, and typing goes on from there.
    const int pos = edt_surname->cursorPosition();
    edt_surname->setText(edt_surname->text().toUpper());
    edt_surname->setCursorPosition(pos);
}

void TfrmAddChild::nameEdited(QLineEdit *edit)
{
    // The whole text is re-cased at each edit: "иВАН" becomes "Иван". Unlike in surnameEdited, the
    // cursor ends up behind the last character.
    const QString text = properName(edit->text());
    if (text != edit->text())
        edit->setText(text);
    edit->deselect();
    edit->setCursorPosition(int(edit->text().size()));
}

void TfrmAddChild::phoneIncomplete()
{
    // sender() is null unless a signal made the call, and then nothing happens. The flag keeps
    // this quiet while btn_okClick has just reported an unfinished number.
    auto *phone = qobject_cast<PhoneEdit *>(sender());
    if (!phone || m_phoneReported)
        return;
    m_services.prompter.error(QStringLiteral("В поле \"%1\" номер введён не полностью. Введите все семь цифр номера, "
                                             "очистите поле или нажмите Esc, чтобы отменить изменения.")
                                  .arg(phone->property("Title").toString()));
}

void TfrmAddChild::focusField(QWidget *field)
{
    // A field on a page that is not shown cannot take the keyboard, so the tab is switched before
    // setFocus. Whatever lies outside the parents tab leads to the personal one.
    if (ts_parents->isAncestorOf(field))
        pc_child->setCurrentWidget(ts_parents);
    else
        pc_child->setCurrentWidget(ts_personal);
    field->setFocus();
}

void TfrmAddChild::btn_okClick()
{
    const QString missingMessage = QStringLiteral("Заполнены не все обязательные поля");
    // Has to precede the composing. With one of the two empty, the composed text would still be
    // non-blank and pass the check for School; with both empty, the missing field would be the
    // hidden edt_school, where the focus is of no use.
    for (QComboBox *c : {cmb_type, cmb_name})
        if (c->currentText().trimmed().isEmpty()) {
            m_services.prompter.information(missingMessage);
            focusField(c);
            return;
        }
    // Replaces the institution text loaded with the record. It must happen before
    // readTaggedFields, which picks edt_school up like any other field.
    edt_school->setText(composeInstitution(cmb_type->currentText(), cmb_name->currentText(), _edt_numb->text()));

    const TaggedRead read = readTaggedFields(this, int(TDataChild().size()));
    // Comes before the mandatory check: a refused field leaves its line empty and would otherwise
    // be reported as not filled in.
    if (read.badField) {
        m_services.prompter.information(read.message());
        focusField(read.badField);
        return;
    }
    // Works on a copy, so a failed check below leaves m_record as it was.
    TDataChild record = m_record;
    linesToRecord(read.lines, record);
    // The returned index is also the field's tag, which lets taggedField find the widget. If just
    // the mother's first name (18) is given and the personal data is complete, the result is 17,
    // and the focus goes to her surname on the parents tab.
    const int missing = firstMissingAuthorField(record);
    if (missing >= 0) {
        m_services.prompter.information(missingMessage);
        focusField(taggedField(this, missing));
        return;
    }
    // Only the Incomplete state stops the dialog; a number in any other state passes.
    for (PhoneEdit *p : {edtm_phone, edtm_fatherphone, edtm_motherphone})
        if (phoneState(p->displayText()) == PhoneState::Incomplete) {
            m_services.prompter.information(entrytext::incompletePhone(p->property("Title").toString()));
            // Moving the focus may itself lead to phoneIncomplete, and the person would get a
            // second message about a number. The flag is set before focusField and holds until
            // control is back in the event loop, where the zero timer clears it.
            m_phoneReported = true;
            // With the dialog as context object, the call is dropped if the dialog is destroyed
            // first.
            QTimer::singleShot(0, this, [this] { m_phoneReported = false; });
            focusField(p);
            return;
        }
    // Stored before accept(), so code that reacts to the dialog's acceptance already finds the new
    // record.
    m_record = record;
    accept();
}

} // namespace lumo
