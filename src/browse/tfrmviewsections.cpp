/*
 * Lists the works filed under one direction or section, picked in a separate modal chooser. Each
 * showing resets the window to a blank field, no code, no rows and a disabled form. The link and a
 * click on the field both open the chooser; an accepted choice is stored as a code, written into
 * the field as text and followed by a refill. listRows reads the stored code, so the code has to
 * be set before the refill starts.
 */
#include "browse/tfrmviewsections.h"
#include "platform/guard.h"
#include "platform/services.h"

#include "browse/tfrmchooseviewsections.h"
#include "store/cp1251.h"
#include "widgets/linklabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumo {

TfrmViewSections::TfrmViewSections(Services &services, QWidget *parent) : SearchWindowBase(services, parent)
{
    setObjectName(QStringLiteral("frmViewSections"));
    setWindowTitle(QStringLiteral("Работа секций"));

    m_chooser = new TfrmChooseViewSections(services, this);

    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("Направление"), this));
    lbl_change = makeLink(QStringLiteral("lbl_change"), QStringLiteral("Изменить"));
    caption->addWidget(lbl_change);
    caption->addStretch();
    topArea()->addLayout(caption);
    edt_sect = new QLineEdit(this);
    edt_sect->setObjectName(QStringLiteral("edt_sect"));
    edt_sect->setReadOnly(true);
    edt_sect->setCursor(Qt::PointingHandCursor);
    // A QLineEdit has no clicked signal, so clicks on this read-only field are caught in
    // eventFilter.
    edt_sect->installEventFilter(this);
    topArea()->addWidget(edt_sect);
    topArea()->addSpacing(6);

    connect(lbl_change, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmViewSections::lbl_changeClick));
}

void TfrmViewSections::showEvent(QShowEvent *event)
{
    FormShow();
    FormActivate();
    QDialog::showEvent(event);
}

bool TfrmViewSections::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees mouse events before the widget discards them for being disabled, hence the
    // explicit isEnabled test.
    if (watched == edt_sect && event->type() == QEvent::MouseButtonRelease && edt_sect->isEnabled()) {
        lbl_changeClick();
        return true;
    }
    return SearchWindowBase::eventFilter(watched, event);
}

void TfrmViewSections::FormShow()
{
    edt_sect->setText(QStringLiteral("Нажмите ссылку изменить..."));
    m_sectionCode.clear();
    clearRows();
    EnabledForm(false);
}

QByteArray TfrmViewSections::sectionField() const
{
    return cp1251::fromUnicode(edt_sect->text()).value_or(QByteArray());
}

void TfrmViewSections::lbl_changeClick()
{
    // Cancelling leaves the previous code, field text and rows as they were.
    if (runModal(*m_chooser) != QDialog::Accepted)
        return;
    m_sectionCode = m_chooser->chosenCode();
    const ConfigLines &config = m_chooser->config();
    const QByteArray caption = SectionCaption(config, m_sectionCode);
    // A direction shows its bare caption, a section is prefixed with its code: code 12 with
    // caption Physics gives "(12) Physics".
    const QByteArray field = isDirection(config, m_sectionCode) ? caption : '(' + m_sectionCode + ") " + caption;
    edt_sect->setText(cp1251::toUnicode(field));
    // setText leaves the cursor at the end, which would scroll a long caption out of view at its
    // start.
    edt_sect->setCursorPosition(0);
    UpdateSections(chosenGroup());
}

void TfrmViewSections::UpdateSections(int group)
{
    fill(group);
}

QList<SearchRow> TfrmViewSections::listRows(const ConfigLines &config, int group, const WorkTick &tick)
{
    return sectionWorkRows(config, baseFolder(), m_sectionCode, group, QLocale::system(), tick);
}

} // namespace lumo
