/*
 * Runs the work file writer on a worker thread while a local event loop keeps the modal progress
 * window alive, so the call is still synchronous for its caller. Progress texts go from the worker
 * to the window as queued calls. The result comes back through a local outcome, which is returned
 * after the thread has been waited for.
 */
#include "entry/workwritejob.h"

#include "store/errors.h"
#include "widgets/tfrmprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QThread>
#include <exception>
#include <memory>

namespace lumo {

WriteOutcome writeWithProgress(TfrmProgress &progress, const QString &target, const WorkRecord &record)
{
    WriteOutcome outcome;
    QPointer<TfrmProgress> window(&progress);
    const QFontMetrics metrics(progress.font());
    // The writer's texts reach the window through its own thread's event queue.
    const WorkProgress report = [window, metrics](const QString &text, int percent) {
        const QString shown = metrics.elidedText(text, Qt::ElideMiddle, 281);
        QMetaObject::invokeMethod(
            window.data(),
            [window, shown, percent] {
                if (!window)
                    return;
                window->setActionText(shown);
                if (percent >= 0)
                    window->setProgress(percent);
            },
            Qt::QueuedConnection);
    };

    // The captured references outlive the thread because wait() comes before the return. Errors
    // become text here, since an exception leaving a thread's function would end the program.
    std::unique_ptr<QThread> thread(QThread::create([&outcome, &target, &record, report] {
        try {
            outcome.skipped = writeWorkFile(target, record, report);
            outcome.ok = true;
        } catch (const Error &e) {
            outcome.error = e.message();
        } catch (const std::exception &e) {
            outcome.error = QString::fromLocal8Bit(e.what());
        }
    }));

    QEventLoop loop;
    // The loop lives in the calling thread, so quit arrives as a queued event and is not lost if
    // the writer ends before exec() starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress.setActionText(QString());
    progress.setProgress(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    thread->start();
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
    thread->wait();
    // Texts still queued for the window arrive before it closes.
    QCoreApplication::sendPostedEvents(&progress);
    progress.closeProgress();
    return outcome;
}

} // namespace lumo
