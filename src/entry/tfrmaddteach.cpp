/*
 * Builds the modal form for one supervisor and carries a record through it. Each field has a
 * number, its tag, that is also its index in TDataTeach, so filling and reading go by tag and not
 * by member name. setRecord keeps a copy of the record and shows it; btn_okClick reads the fields
 * back, checks them and replaces that copy only when the checks pass. The caller takes record()
 * after an accepted run, so a cancelled dialog hands nothing over.
 */
#include "entry/tfrmaddteach.h"
#include "platform/guard.h"
#include "widgets/dialogbuttons.h"

#include "entry/entryrules.h"
#include "entry/formrows.h"
#include "entry/recordfields.h"
#include "platform/prompter.h"
#include "platform/services.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumo {

TfrmAddTeach::TfrmAddTeach(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmAddTeach"));
    setWindowTitle(QStringLiteral("Добавить научного руководителя"));
    setModal(true);

    pc_teach = new QTabWidget(this);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts_personal"));
    pc_teach->addTab(page, QStringLiteral("Личные данные"));

    auto make = [page](const char *name, int tag, const QString &title) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        setFieldTag(e, tag, title);
        return e;
    };
    edt_surname = make("edt_surname", 0, QStringLiteral("Фамилия"));
    edt_name = make("edt_name", 1, QStringLiteral("Имя"));
    edt_secondname = make("edt_secondname", 2, QStringLiteral("Отчество"));
    edt_work = make("edt_work", 3, QStringLiteral("Должность"));

    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(10, 10, 10, 6);
    addFieldRow(rows, QStringLiteral("Фамилия:"), edt_surname, QStringLiteral("Например: Александров"));
    addFieldRow(rows, QStringLiteral("Имя:"), edt_name, QStringLiteral("Например: Александр"));
    addFieldRow(rows, QStringLiteral("Отчество:"), edt_secondname, QStringLiteral("Например: Александрович"));
    addFieldRow(rows, QStringLiteral("Должность:"), edt_work, QStringLiteral("учитель математики МОУ СОШ №1234"));
    rows->addStretch();

    // The phones are kept but not shown.
    auto *hidden = new QWidget(this);
    hidden->hide();
    // These fields take tags 4 and 5, so setRecord fills them and OK reads them back together with
    // the visible ones.
    for (const auto &[name, tag] : {std::pair{"edtm_homephone", 4}, std::pair{"edtm_workphone", 5}}) {
        auto *e = new QLineEdit(hidden);
        e->setObjectName(QString::fromLatin1(name));
        setFieldTag(e, tag, QString::fromLatin1(name));
    }

    const OkCancelRow okCancel = makeOkCancelRow(this, QStringLiteral("&Отмена"));
    btn_ok = okCancel.ok;
    btn_cancel = okCancel.cancel;
    QHBoxLayout *buttons = okCancel.row;

    auto *top = new QVBoxLayout(this);
    top->addWidget(pc_teach, 1);
    top->addLayout(buttons);

    connect(btn_ok, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmAddTeach::btn_okClick));
    // The post is left out, as only the parts of a name get a capital letter. textEdited does not
    // fire for setText, so the correction in nameEdited cannot call itself again.
    for (QLineEdit *e : {edt_surname, edt_name, edt_secondname})
        connect(e, &QLineEdit::textEdited, this, [this, e] { nameEdited(e); });

    setRecord(TDataTeach());
    const QSize hint = sizeHint();
    // The width is at least 420: a hint of 380 gives 420, one of 500 stays 500.
    setFixedSize(qMax(hint.width(), 420), hint.height());
}

void TfrmAddTeach::setRecord(const TDataTeach &record)
{
    m_record = record;
    fillTaggedFields(this, recordToLines(record));
    edt_surname->setFocus();
}

void TfrmAddTeach::nameEdited(QLineEdit *edit)
{
    const QString text = firstLetterUpper(edit->text());
    // An unneeded setText would drop the field's undo history.
    if (text != edit->text())
        edit->setText(text);
    edit->deselect();
    edit->setCursorPosition(int(edit->text().size()));
}

void TfrmAddTeach::btn_okClick()
{
    const TaggedRead read = readTaggedFields(this, int(TDataTeach().size()));
    if (read.badField) {
        m_services.prompter.information(read.message());
        read.badField->setFocus();
        return;
    }
    // The answer is built in a copy, so a refusal below leaves m_record as it was and the dialog
    // open.
    TDataTeach record = m_record;
    linesToRecord(read.lines, record);
    const int missing = firstMissingTeacherField(record);
    // The result is both a record index and a field tag: 1 puts the focus into the name, a
    // negative value means that nothing is missing.
    if (missing >= 0) {
        m_services.prompter.information(QStringLiteral("Заполнены не все обязательные поля"));
        taggedField(this, missing)->setFocus();
        return;
    }
    m_record = record;
    accept();
}

} // namespace lumo
