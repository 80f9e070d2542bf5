#pragma once

#include <QString>

namespace lumo {

class Launcher;
class Prompter;

// Opens a web address; where nothing on this computer can, the address is shown so
// that the user can type it into a browser elsewhere.
void openAddress(Launcher &launcher, Prompter &prompter, const QString &url);

} // namespace lumo
