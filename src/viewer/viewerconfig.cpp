/*
 * Chooses where the configuration bytes come from and parses them, giving nullopt when no line
 * comes out.
 */
#include "viewer/viewerconfig.h"

#include "config/carrier.h"

#include <QFileInfo>

namespace lumo {

std::optional<ConfigLines> loadViewerConfig()
{
    const QByteArray bytes = QFileInfo(kConfigFileName).isFile() ? currentConfigBytes() : moduleConfigBytes();
    ConfigLines lines = configLinesFromBytes(bytes);
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

} // namespace lumo
