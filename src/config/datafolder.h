#pragma once

#include <QString>

namespace lumo {

// The folder the coordinator's program keeps its database and modules in (ProgramFolder),
// with a trailing '/'. A program folder the user may write to (a copy on a USB stick, a
// build folder) is that folder; an installed one (under /usr, or any the user
// may not write to) is not, and then the folder
// is the user's own data folder, created when missing.
QString chooseProgramFolder(const QString &applicationFolder);

// The user's own data folder of the suite (~/.local/share/lumo/), with a trailing '/'.
QString userDataFolder();

// A second place for the files looked up in the working directory (config.txt,
// templates.ldx); empty (the default) keeps the working directory only.
void setDataFallbackFolder(const QString &folder);

// Where the file of that name is: in the working directory when it is there or when
// there is no second place, else in the second place (also where a new one is written).
QString dataFilePath(const QString &name);

} // namespace lumo
