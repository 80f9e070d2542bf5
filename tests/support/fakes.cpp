/*
 * Records a launch before its callback runs, then optionally starts the real program and waits up
 * to a minute.
 */
#include "fakes.h"

#include <QProcess>

namespace lumo::test {

void FakeLauncher::runAndWait(const QString &program, const QString &argument)
{
    calls.append({QStringLiteral("run"), program, argument});
    if (onRun)
        onRun(program, argument);
    if (reallyRun) {
        QProcess p;
        p.start(program, {argument});
        p.waitForFinished(60000);
    }
}

} // namespace lumo::test
