/*
 * Measures a fill from construction and, once it proves slow, opens a progress window that the
 * destructor closes. The work reports through the callback from tick().
 */
#include "widgets/listprogress.h"

#include "widgets/tfrmprogress.h"

#include <QCoreApplication>
#include <QWidget>

namespace lumo {

namespace {
// Below this a fill passes without a window, as it always did.
constexpr qint64 kQuietMs = 500;
} // namespace

ListProgress::ListProgress(QWidget *owner, const QString &action) : m_owner(owner), m_action(action)
{
    m_clock.start();
}

ListProgress::~ListProgress()
{
    // The guarded pointer is null if no window was opened or if it was already destroyed with its
    // parent.
    if (m_window) {
        m_window->closeProgress();
        delete m_window;
    }
}

WorkTick ListProgress::tick()
{
    // The callback holds this object's address and must not be called after its destruction.
    return [this](int done, int total) { step(done, total); };
}

void ListProgress::step(int done, int total)
{
    if (!m_window && (done >= total || m_clock.elapsed() < kQuietMs))
        return;
    if (!m_window) {
        m_window = new TfrmProgress(m_owner ? m_owner->window() : nullptr);
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setActionText(m_action);
        m_window->show();
        m_shown = true;
    }
    // 64-bit arithmetic, since 30000000 * 100 would overflow an int.
    m_window->setProgress(total > 0 ? int(qint64(done) * 100 / total) : 100);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lumo
