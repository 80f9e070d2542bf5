#include "config/datafolder.h"
#include "store/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumo {
namespace {

QString &fallbackFolder()
{
    static QString folder;
    return folder;
}

// The system's program folders: never a place for a school's database, even for root,
// who may write there.
bool isSystemProgramFolder(const QString &folder)
{
    static const char *const system[] = {"/usr/bin", "/usr/local/bin", "/bin", "/usr/games", "/opt"};
    const QString path = QDir::cleanPath(QFileInfo(folder).canonicalFilePath());
    for (const char *s : system) {
        const QString p = QLatin1String(s);
        if (path == p || (p == QLatin1String("/opt") && path.startsWith(p + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace

QString userDataFolder()
{
    // Named here rather than taken from the application's name, so that lumo and lumo-tool
    // agree on it.
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("lumo/");
}

QString chooseProgramFolder(const QString &applicationFolder)
{
    const QFileInfo program(applicationFolder);
    if (program.isDir() && program.isWritable() && !isSystemProgramFolder(applicationFolder))
        return withSlash(program.absoluteFilePath());
    const QString data = userDataFolder();
    QDir().mkpath(data);
    return data;
}

void setDataFallbackFolder(const QString &folder)
{
    fallbackFolder() = folder.isEmpty() ? QString() : withSlash(folder);
}

QString dataFilePath(const QString &name)
{
    const QString &fallback = fallbackFolder();
    if (fallback.isEmpty() || QFileInfo::exists(name))
        return name;
    return fallback + name;
}

} // namespace lumo
