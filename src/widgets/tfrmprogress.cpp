/*
 * Shows a frameless waiting window that a caller updates from the middle of a long operation. The
 * action text and the percentage are repainted directly, while the dots depend on a timer and so
 * move only when events are processed. Activation starts that timer; deactivation or hiding stops
 * it. Closing merely hides the window, so the object keeps its state for the next showing.
 */
#include "widgets/tfrmprogress.h"
#include "widgets/placement.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

TfrmProgress::TfrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmProgress"));
    // No caption bar, but the task bar names the window: never the program file.
    setWindowTitle(QStringLiteral("Люмо"));
    setFixedSize(303, 104);

    // No caption bar, but the window keeps a dialog frame of its own.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // This text stays until the first tick, one second after activation, puts the version without
    // dots in its place.
    lbl_wait = new QLabel(QStringLiteral("Пожалуйста , подождите..."), frame);
    lbl_wait->setObjectName(QStringLiteral("lbl_wait"));
    QFont bold = lbl_wait->font();
    bold.setBold(true);
    lbl_wait->setFont(bold);

    auto *caption = new QLabel(QStringLiteral("Действие:"), frame);
    lbl_action = new QLabel(frame);
    lbl_action->setObjectName(QStringLiteral("lbl_action"));
    lbl_action->setFixedWidth(281);
    // Plain text, so that angle brackets in an action are shown as they are and not read as
    // markup.
    lbl_action->setTextFormat(Qt::PlainText);

    pb = new QProgressBar(frame);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);
    pb->setFixedHeight(16);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(9, 6, 9, 8);
    layout->setSpacing(3);
    layout->addWidget(lbl_wait);
    layout->addWidget(caption);
    layout->addWidget(lbl_action);
    layout->addStretch();
    layout->addWidget(pb);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmProgress::tm_waitTimer);
}

void TfrmProgress::setActionText(const QString &text)
{
    lbl_action->setText(text);
    // Drawn at once without running other events: a caller in the middle of a file
    // operation must not be re-entered by a click.
    if (isVisible())
        lbl_action->repaint();
}

void TfrmProgress::setProgress(int percent)
{
    // QProgressBar ignores a value outside its range, so 150 is first cut to 100 and -3 raised to
    // 0.
    pb->setValue(qBound(0, percent, 100));
    if (isVisible())
        pb->repaint();
}

void TfrmProgress::closeProgress()
{
    m_timer->stop();
    hide();
}

QString TfrmProgress::waitText() const { return lbl_wait->text(); }
QString TfrmProgress::actionText() const { return lbl_action->text(); }
int TfrmProgress::progress() const { return pb->value(); }
bool TfrmProgress::isTimerRunning() const { return m_timer->isActive(); }

void TfrmProgress::tm_waitTimer()
{
    // The counter is used before it is raised: ticks 0 to 3 give no dot up to three, and tick 4
    // gives none again.
    lbl_wait->setText(QStringLiteral("Пожалуйста, подождите") + QString(int(m_dots % 4), QLatin1Char('.')));
    ++m_dots;
}

bool TfrmProgress::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_timer->start();
    else if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        m_timer->stop();
    // The timer only follows these events; they still have to reach QDialog, which does the real
    // work of showing and hiding.
    return QDialog::event(event);
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOverOwner(this);
}

} // namespace lumo
