#pragma once

// Shared by the fuzz targets: a scratch folder, input split into parts, and a check
// that stops the run so that libFuzzer keeps the input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// One folder for the whole run; every input rewrites the files it needs inside it.
inline const QString &scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// The input split at the separator line "\n@@@\n" into at most n parts; missing parts
// are empty. Seeds stay readable text files this way.
inline QList<QByteArray> parts(const uint8_t *data, size_t size, int n)
{
    static const QByteArray sep("\n@@@\n");
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < n - 1) {
        const qsizetype at = all.indexOf(sep, from);
        if (at < 0)
            break;
        out.append(all.mid(from, at - from));
        from = at + sep.size();
    }
    out.append(all.mid(from));
    while (out.size() < n)
        out.append(QByteArray());
    return out;
}

// A small number from the text of a header field; values outside [lo, hi] are clamped.
inline int number(const QByteArray &text, int lo, int hi)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return lo;
    return int(v < lo ? lo : v > hi ? hi : v);
}

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond))                                                                           \
            ::fuzz::fail(#cond " (" __FILE__ ":" QT_STRINGIFY(__LINE__) ")");                  \
    } while (0)

} // namespace fuzz
