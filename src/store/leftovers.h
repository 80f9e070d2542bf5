#pragma once

#include <QString>

namespace lumo {

// Files written only to be looked at (a decoded attachment opened with the desktop's
// program) hold minors' data: they are removed when the program ends.
void removeAtExit(const QString &path);
// Removes every file named to removeAtExit so far; each program's main calls it once
// its event loop has ended.
void removeFilesLeftForExit();

} // namespace lumo
