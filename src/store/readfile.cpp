#include "store/readfile.h"

#include "store/errors.h"
#include "store/linereader.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lumo {

bool openRegularFile(QFile &file, QIODevice::OpenMode extra)
{
    const QString path = file.fileName();
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a pipe without a writer returns at once; the check
    // on the open descriptor leaves no gap for a swap between test and open.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    return file.open(QIODevice::ReadOnly | extra);
#endif
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        throw IoError::cannotOpen(path);
    QByteArray bytes = file.readAll();
    // A read that stops half way must not pass for a shorter file.
    if (file.error() != QFileDevice::NoError)
        throw IoError::cannotRead(path);
    return bytes;
}

QList<QByteArray> readLinesAnyBreak(const QString &path)
{
    QByteArray bytes = readWholeFile(path);
    // A UTF-8 byte-order mark from another editor would hide the first line's tag or
    // key; the rewrite, in code page 1251, goes without it. Marks left by more than one
    // such editor all go: dropping only one would let the next rewrite drop the next,
    // changing the first line once more on every save.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return splitLinesAnyBreak(bytes);
}

} // namespace lumo
