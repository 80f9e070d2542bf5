#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace lumo {

// Opens file (its fileName() set) for reading, only when it is a regular file. A pipe,
// socket or device under the name fails at once instead of waiting for a writer, as does
// a missing or unreadable file. extra adds open flags such as Unbuffered.
bool openRegularFile(QFile &file, QIODevice::OpenMode extra = QIODevice::NotOpen);

// The whole file. Throws IoError when it cannot be opened (also when it is no regular
// file) or read.
QByteArray readWholeFile(const QString &path);

// The lines of a small text file the suite rewrites whole (comments.ldx, templates.ldx,
// info.ldx), split at CR LF, LF and a lone CR, so that no line end of another editor
// merges lines; a UTF-8 byte-order mark in front is dropped. Throws IoError as
// readWholeFile does.
QList<QByteArray> readLinesAnyBreak(const QString &path);

} // namespace lumo
