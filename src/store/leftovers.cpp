#include "store/leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

namespace lumo {
namespace {

QMutex &guard()
{
    static QMutex m;
    return m;
}

QStringList &pending()
{
    static QStringList paths;
    return paths;
}

} // namespace

void removeAtExit(const QString &path)
{
    const QMutexLocker lock(&guard());
    if (!pending().contains(path))
        pending().append(path);
}

void removeFilesLeftForExit()
{
    const QMutexLocker lock(&guard());
    for (const QString &path : pending()) {
        // Only a file: whatever else took the name since is left alone.
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink())
            QFile::remove(path);
    }
    pending().clear();
}

} // namespace lumo
