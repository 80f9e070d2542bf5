#include "config/run.h"

#include "config/builtin.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace lumo {

void RunModule(Launcher &launcher, const QString &path, const QString &argument)
{
    if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        launcher.runAndWait(path, argument);
    else
        launcher.openDocument(path);
}

void OpenHelp(Launcher &launcher, Prompter &prompter, const QString &topic)
{
    const QString name = QStringLiteral("Help") + topic + QStringLiteral(".html");
    if (QFileInfo(name).isFile()) {
        RunModule(launcher, QFileInfo(name).absoluteFilePath(), QString());
        return;
    }
    const QByteArray page = builtinHelp(topic);
    QString target;
    try {
        target = TempFolder() + name;
    } catch (const IoError &) {
        // No temporary folder: the same as a copy that cannot be written.
    }
    QSaveFile out(target);
    if (page.isEmpty() || target.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(page) != page.size() || !out.commit()) {
        prompter.information(QStringLiteral("Отсутсвует справка в данной версии программы"));
        return;
    }
    RunModule(launcher, target, QString());
}

} // namespace lumo
