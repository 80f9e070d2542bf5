/*
 * Asks for the diploma, the points and the youth jury mark of one work, and stores them through
 * NominationForm. setWork must come first, since it supplies the folder and path that both reading
 * and writing use. Showing the window runs FormShow, which fills the fields from what is stored;
 * OK hands them back to a new NominationForm, and the window closes only when that raises no
 * objection.
 */
#include "platform/guard.h"
#include "documents/tfrmnomination.h"

#include "documents/nominationform.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/nominations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumo {

TfrmNomination::TfrmNomination(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmNomination"));
    setWindowTitle(QStringLiteral("Номинация"));

    lbl_prompt = new QLabel(QStringLiteral("Укажите номинацию и баллы"), this);
    lbl_prompt->setObjectName(QStringLiteral("lbl_prompt"));
    lbl_work = new QLabel(this);
    lbl_work->setObjectName(QStringLiteral("lbl_work"));
    lbl_work->setWordWrap(true);
    // The theme and author come from the work file; as plain text, a theme such as "<b>" is shown
    // literally instead of being taken for markup.
    lbl_work->setTextFormat(Qt::PlainText);
    lbl_work->setMinimumWidth(280);
    lbl_work->setMaximumWidth(420);

    cmb_diploma = new QComboBox(this);
    cmb_diploma->setObjectName(QStringLiteral("cmb_diploma"));
    // Items are added in diploma number order, so the combo box index is itself the diploma number
    // that FormShow sets and btn_okClick reads.
    for (int i = 0; i < kDiplomaCount; ++i)
        cmb_diploma->addItem(diplomaName(i));
    cmb_diploma->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    edt_score = new QLineEdit(QStringLiteral("0"), this);
    edt_score->setObjectName(QStringLiteral("edt_score"));

    cb_young = new QCheckBox(QStringLiteral("Диплом молодежного жюри"), this);
    cb_young->setObjectName(QStringLiteral("cb_young"));

    btn_ok = new QPushButton(QStringLiteral("&ОК"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("О&тмена"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Диплом:"), cmb_diploma);
    form->addRow(QStringLiteral("Балл:"), edt_score);
    form->addRow(QString(), cb_young);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(lbl_work);
    top->addWidget(lbl_prompt);
    top->addLayout(form);
    top->addSpacing(6);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(btn_ok, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmNomination::btn_okClick));
    connect(btn_cancel, &QPushButton::clicked, this, &TfrmNomination::btn_cancelClick);
}

void TfrmNomination::setWork(const QString &baseFolder, const QString &workFile)
{
    m_baseFolder = baseFolder;
    m_workFile = workFile;
    // The jury marks many works in a row: the window says which one this is.
    QString author;
    QString theme;
    // A work whose headline cannot be read still gets a label, with the placeholders for both
    // theme and author.
    if (const std::optional<WorkHeadline> h = readWorkHeadline(workFile)) {
        // simplified() turns line breaks and runs of blanks into single spaces, so each value
        // stays one paragraph, and a value of blanks alone becomes empty and gets the placeholder.
        author = cp1251::toUnicode(h->firstAuthorName()).simplified();
        theme = cp1251::toUnicode(h->theme.value_or(QByteArray())).simplified();
    }
    // Both values go into one arg() call, which replaces the markers in a single pass: a theme
    // containing "%2" stays as written and does not swallow the author.
    lbl_work->setText(QStringLiteral("Работа: %1\nАвтор: %2")
                          .arg(theme.isEmpty() ? QStringLiteral("<нет названия>") : QStringLiteral("«%1»").arg(theme),
                               author.isEmpty() ? QStringLiteral("<нет>") : author));
}

void TfrmNomination::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; refilling then would discard what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmNomination::FormShow()
{
    NominationFields fields;
    try {
        fields = NominationForm(m_baseFolder, m_workFile, m_locale).initial();
    } catch (const Error &e) {
        // After a failed read the window stays usable, with the fields at the defaults of
        // NominationFields.
        m_services.prompter.error(e.message());
    }
    cmb_diploma->setCurrentIndex(fields.diploma);
    edt_score->setText(fields.score);
    cb_young->setChecked(fields.young);
    edt_score->setFocus();
    edt_score->selectAll();
}

void TfrmNomination::btn_okClick()
{
    const NominationFields fields{cmb_diploma->currentIndex(), edt_score->text(), cb_young->isChecked()};
    // A failed write keeps the window open: the guard of the button reports it.
    if (const std::optional<QString> message = NominationForm(m_baseFolder, m_workFile, m_locale).accept(fields)) {
        m_services.prompter.information(*message);
        return;
    }
    accept();
}

void TfrmNomination::btn_cancelClick()
{
    reject();
}

} // namespace lumo
