#include "store/savefile.h"

#include "store/errors.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace lumo {

SaveFile::SaveFile(const QString &path) : m_path(path), m_file(path)
{
    // A rename could replace a read-only file; it stays protected, for every file alike.
    // A folder, pipe or device under the name is no file to replace either.
    const QFileInfo info(path);
    if (info.exists()
        && (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw IoError::cannotWrite(path);
    // Unbuffered: a write that does not reach the file fails here, not unseen in close().
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IoError::cannotWrite(path);
}

SaveFile::~SaveFile()
{
    if (!m_done)
        m_file.cancelWriting(); // QSaveFile removes its temporary file
}

void SaveFile::fail()
{
    m_done = true;
    m_file.cancelWriting();
    m_file.commit(); // removes the temporary file; the target is left alone
    throw IoError::cannotWrite(m_path);
}

void SaveFile::write(const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 put = m_file.write(data, size);
        if (put <= 0)
            fail();
        data += put;
        size -= put;
    }
}

void SaveFile::commit()
{
    if (m_done)
        throw IoError::cannotWrite(m_path);
#ifdef Q_OS_UNIX
    // A file system that allocates late reports a full disk only here.
    const int fd = m_file.handle();
    if (fd >= 0) {
        int rc;
        do
            rc = ::fsync(fd);
        while (rc != 0 && errno == EINTR);
        if (rc != 0 && errno != EINVAL && errno != EROFS)
            fail();
    }
#endif
    m_done = true;
    if (!m_file.commit())
        throw IoError::cannotWrite(m_path);
}

void saveWholeFile(const QString &path, const QByteArray &bytes)
{
    SaveFile out(path);
    out.write(bytes);
    out.commit();
}

} // namespace lumo
