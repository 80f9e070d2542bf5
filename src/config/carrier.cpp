/*
 * Appends a configuration to an executable image and reads it back, from memory or from a file.
 * Both readers check the footer through trailerLength, so they accept the same layout. Writing
 * strips first, and stripping relies on reading. At run time a module looks into its own file and
 * falls back to the built-in text.
 */
#include "config/carrier.h"

#include "config/builtin.h"
#include "config/config.h"
#include "store/cp1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>

namespace lumo {
namespace {
constexpr qsizetype kMagicSize = 8;
constexpr qsizetype kFooterSize = 16;

// Size of the configuration the footer announces, or -1 when there is no valid footer.
qint64 trailerLength(const char *footer, qint64 total)
{
    if (std::memcmp(footer + 8, kTrailerMagic, kMagicSize) != 0)
        return -1;
    const quint64 len = qFromLittleEndian<quint64>(footer);
    // Compared unsigned and before the cast, so a huge length cannot turn negative. For a 100-byte
    // image at most 84 is accepted.
    if (len > quint64(total - kFooterSize))
        return -1;
    return qint64(len);
}
} // namespace

std::optional<QByteArray> readConfigTrailer(const QByteArray &image)
{
    if (image.size() < kFooterSize)
        return std::nullopt;
    const qint64 len = trailerLength(image.constData() + image.size() - kFooterSize, image.size());
    if (len < 0)
        return std::nullopt;
    return image.mid(image.size() - kFooterSize - len, len);
}

QByteArray stripConfigTrailer(const QByteArray &image)
{
    const std::optional<QByteArray> cfg = readConfigTrailer(image);
    if (!cfg)
        return image;
    return image.left(image.size() - kFooterSize - cfg->size());
}

QByteArray withConfigTrailer(const QByteArray &image, const QByteArray &config)
{
    // An old trailer goes first, so writing twice leaves one configuration.
    QByteArray out = stripConfigTrailer(image);
    out.reserve(out.size() + config.size() + kFooterSize);
    out.append(config);
    char len[8];
    qToLittleEndian<quint64>(quint64(config.size()), len);
    out.append(len, 8);
    // kMagicSize keeps the literal's closing zero byte out of the image.
    out.append(kTrailerMagic, kMagicSize);
    return out;
}

std::optional<QByteArray> readConfigTrailerOfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kFooterSize)
        return std::nullopt;
    const qint64 total = f.size();
    if (!f.seek(total - kFooterSize))
        return std::nullopt;
    const QByteArray footer = f.read(kFooterSize);
    if (footer.size() != kFooterSize)
        return std::nullopt;
    const qint64 len = trailerLength(footer.constData(), total);
    if (len < 0 || !f.seek(total - kFooterSize - len))
        return std::nullopt;
    QByteArray cfg = f.read(len);
    // A short read counts as no trailer rather than as a cut configuration.
    if (cfg.size() != len)
        return std::nullopt;
    return cfg;
}

bool isExecutableImage(const QByteArray &image)
{
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    return image.startsWith("\x7f" "ELF");
}

int printModuleConfigGroups(int argc, char **argv)
{
    // moduleConfigBytes looks for a trailer only while an application object exists, so app must
    // be made first.
    QCoreApplication app(argc, argv);
    const ConfigLines config = configLinesFromBytes(moduleConfigBytes());
    for (const QByteArray &entry : GroupChoices(config)) {
        const QByteArray line = cp1251::toUnicode(entry).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

QByteArray moduleConfigBytes()
{
    if (QCoreApplication::instance()) {
        if (std::optional<QByteArray> cfg = readConfigTrailerOfFile(QCoreApplication::applicationFilePath()))
            return *cfg;
    }
    return builtinConfigBytes();
}

} // namespace lumo
