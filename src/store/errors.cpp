/*
 * Builds the exceptions for files that cannot be opened, read or written: each function puts the
 * path, in the platform's own separators, into a Russian message.
 */
#include "store/errors.h"

#include <QDir>

namespace lumo {

IoError IoError::cannotOpen(const QString &path)
{
    return IoError(QStringLiteral("Не удаётся открыть файл \"%1\".").arg(QDir::toNativeSeparators(path)));
}

IoError IoError::cannotRead(const QString &path)
{
    return IoError(QStringLiteral("Ошибка чтения файла \"%1\".").arg(QDir::toNativeSeparators(path)));
}

IoError IoError::cannotWrite(const QString &path)
{
    return IoError(QStringLiteral("Не удаётся записать файл \"%1\".").arg(QDir::toNativeSeparators(path)));
}

} // namespace lumo
