#pragma once

#include "config/config.h"

namespace lumo {

// The data-entry program's configuration: config.txt in the working directory when it
// exists, else the text its own file carries (or the compiled-in one). Throws IoError
// when an existing config.txt cannot be read.
ConfigLines entryConfig();

} // namespace lumo
