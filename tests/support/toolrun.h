#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumo::test {

struct ToolRun
{
    int code = -1; // -1: crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Runs the built lumo-tool and waits for it; a run that hangs is killed and counts as -1.
inline ToolRun runTool(const QStringList &args, const QString &workingDir = QString(),
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(LUMO_BIN_DIR "/lumo-tool"), args);
    ToolRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace lumo::test
