#pragma once

#include "config/config.h"

#include <optional>

namespace lumo {

// The viewer's configuration: config.txt in the working directory when it exists, else
// the copy carried in the viewer's own file (or the compiled-in text). None when it holds
// no line; the caller shows configMissingMessage() and ends.
std::optional<ConfigLines> loadViewerConfig();

} // namespace lumo
