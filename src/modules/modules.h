#pragma once

#include <QByteArray>
#include <QString>

namespace lumo {

enum class ModuleKind { Entry, Viewer };

// "pupil.exe" / "viewer.exe": the name looked for in the working directory.
QString moduleFileName(ModuleKind kind);
// The program image built into lumo.
QByteArray builtinModuleImage(ModuleKind kind);

// Writes the module to target with the current configuration inside: from a module
// file of the kind's name in the working directory when there is one, else the
// built-in image. Throws IoError when the target cannot be written; false (and the
// target removed) when the source is no program.
bool WriteModule(ModuleKind kind, const QString &target);

} // namespace lumo
