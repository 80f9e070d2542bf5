#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace lumo {

// The one way the suite writes a file: into a temporary file beside the target, every
// write checked and the data on the disk before it takes the target's name. A failure
// (a full disk, a read-only target or folder) throws IoError naming the target; the old
// file stays whole and nothing partial is left under its name.
class SaveFile
{
public:
    // Throws IoError when the target is read-only, no regular file, or cannot be created.
    explicit SaveFile(const QString &path);
    ~SaveFile(); // without commit() the target stays as it was
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // Puts the new content in place. Throws IoError.
    void commit();

    const QString &path() const { return m_path; }

private:
    [[noreturn]] void fail();

    QString m_path;
    QSaveFile m_file;
    bool m_done = false;
};

// The whole file in one go, as SaveFile writes it. Throws IoError.
void saveWholeFile(const QString &path, const QByteArray &bytes);

} // namespace lumo
