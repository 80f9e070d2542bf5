#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumo {

// A module's own configuration travels as a trailer behind its executable image:
// the configuration bytes, their length (8 bytes, little-endian) and an 8-byte magic.
inline constexpr char kTrailerMagic[] = "LUMOCFG1";

// The image without a trailer it may carry.
QByteArray stripConfigTrailer(const QByteArray &image);
QByteArray withConfigTrailer(const QByteArray &image, const QByteArray &config);
std::optional<QByteArray> readConfigTrailer(const QByteArray &image);
// Reads only the end of the file; none when it carries no trailer.
std::optional<QByteArray> readConfigTrailerOfFile(const QString &path);

bool isExecutableImage(const QByteArray &image);

// What a module runs with: the trailer of its own file, else the compiled-in text.
QByteArray moduleConfigBytes();

// A module's hidden check for tests ("--print-config-groups"): the age groups of the
// carried configuration, one per line (UTF-8), without opening a window.
int printModuleConfigGroups(int argc, char **argv);

} // namespace lumo
