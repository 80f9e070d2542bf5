#pragma once

#include "store/cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace lumo::test
