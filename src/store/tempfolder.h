#pragma once

#include <QString>

namespace lumo {

// This user's own folder inside the system's folder for temporary files, ending with a
// separator; created on first use. Throws IoError when none can be had.
QString TempFolder();
// TempFolder() + "LumoDataFile.ldx": where a new work comes back from the data-entry program.
QString TempWorkFile();

} // namespace lumo
