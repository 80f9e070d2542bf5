#include "platform/qtlauncher.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>

namespace lumo {

void QtLauncher::runAndWait(const QString &program, const QString &argument)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({argument});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return;
    // Only paint and timer events get through: the user cannot act on the program
    // while the module runs, but its windows do not freeze.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool QtLauncher::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtLauncher::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace lumo
