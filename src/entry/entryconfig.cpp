#include "entry/entryconfig.h"

#include "config/carrier.h"

#include <QFileInfo>

namespace lumo {

ConfigLines EntryConfig()
{
    if (QFileInfo(kConfigFileName).isFile())
        return configLinesFromBytes(currentConfigBytes());
    return configLinesFromBytes(moduleConfigBytes());
}

} // namespace lumo
