/*
 * Chooses one source of bytes by file presence; both go through the same line conversion.
 */
#include "entry/entryconfig.h"

#include "config/carrier.h"

#include <QFileInfo>

namespace lumo {

ConfigLines entryConfig()
{
    if (QFileInfo(kConfigFileName).isFile())
        return configLinesFromBytes(currentConfigBytes());
    return configLinesFromBytes(moduleConfigBytes());
}

} // namespace lumo
