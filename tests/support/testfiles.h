#pragma once

#include "store/cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

namespace lumo::test {

// Text as the data files hold it.
inline QByteArray cp(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}
inline QByteArray cp(const char *utf8)
{
    return cp(QString::fromUtf8(utf8));
}

// Writes the bytes, making the folders above; a failure fails the test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below dir (hidden ones too) with its bytes, but skip: what a write changed.
inline QMap<QString, QByteArray> snapshot(const QString &dir, const QString &skip = QString())
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != skip)
            files.insert(path, readFile(path));
    }
    return files;
}

} // namespace lumo::test
