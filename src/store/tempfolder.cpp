#include "store/tempfolder.h"
#include "store/errors.h"
#include "store/paths.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

#ifdef Q_OS_UNIX
// A folder of ours: a real directory (not a link), owned by this user, closed to others.
bool isOwnPrivateFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}
#endif

} // namespace

QString TempFolder()
{
    const QString system = withSlash(QDir::tempPath());
#ifdef Q_OS_UNIX
    // The system folder is shared by every user of the machine, and the program keeps
    // fixed names there (the new work, the print page, the export folder): keep them in a
    // folder of this user's own, so that no one else's file or link can stand in their place.
    const QString stem = system + QStringLiteral("lumo-%1").arg(::geteuid());
    for (int n = 0; n < 100; ++n) {
        const QString candidate = n == 0 ? stem : stem + QStringLiteral("-%1").arg(n);
        const QByteArray native = QFile::encodeName(candidate);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            break;
        if (isOwnPrivateFolder(candidate))
            return candidate + QLatin1Char('/');
    }
    throw IoError::cannotWrite(stem);
#else
    return system;
#endif
}

QString TempWorkFile()
{
    return TempFolder() + QStringLiteral("LumoDataFile.ldx");
}

} // namespace lumo
