#pragma once

#include <QByteArray>

namespace lumo {

// True when a line of typed text would read as an opening or closing line of a tag
// that a work file or a school file uses ("[data]", "[/A1]", " [f3] "): saved inside
// a field it would end the field there and break the file. Other bracketed text
// ("[1] Иванов И. И.", "[см. приложение]") is ordinary text. Code page 1251 bytes.
bool readsAsTagLine(const QByteArray &line);

} // namespace lumo
