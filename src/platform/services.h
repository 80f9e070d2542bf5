#pragma once

namespace lumo {

class Prompter;
class Launcher;

// What a window may use of the outside world; built in each program's main.
struct Services
{
    Prompter &prompter;
    Launcher &launcher;
};

} // namespace lumo
