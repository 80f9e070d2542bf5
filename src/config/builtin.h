#pragma once

#include <QByteArray>
#include <QString>

namespace lumo {

// Documents carried inside every program that links the configuration library.
QByteArray builtinConfigBytes();
// The built-in help page for a topic ("School", "Child"); empty when there is none.
QByteArray builtinHelp(const QString &topic);

} // namespace lumo
