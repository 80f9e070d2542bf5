#pragma once

#include <QString>

namespace lumo {

// folder ending with one "/"; an empty folder stays empty, never the root.
inline QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace lumo
