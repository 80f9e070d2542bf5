#pragma once

#include <QString>

namespace lumo {

class Launcher;
class Prompter;

// A path ending in ".exe" (any letter case) is a program: started with the one argument
// and waited for. Anything else is a document opened with the desktop's default program.
void RunModule(Launcher &launcher, const QString &path, const QString &argument);

// Help"topic".html from the working directory, else the built-in page written to the
// temporary folder; "Отсутствует справка в данной версии программы" when neither works.
void OpenHelp(Launcher &launcher, Prompter &prompter, const QString &topic);

} // namespace lumo
