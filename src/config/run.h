#pragma once

#include <QString>
#include <functional>

namespace lumo {

class Launcher;
class Prompter;

// A path ending in ".exe" (any letter case) is a program: started with the one argument
// and waited for. Anything else is a document opened with the desktop's default program.
void RunModule(Launcher &launcher, const QString &path, const QString &argument);

// Help"topic".html from the working directory, else the built-in page written to the
// temporary folder; "Отсутствует справка в данной версии программы" when neither works.
// When nothing on the computer opens the page, showOwn gets its path (a help window of
// the program's own), or without it a message names the file.
void OpenHelp(Launcher &launcher, Prompter &prompter, const QString &topic,
              const std::function<void(const QString &)> &showOwn = {});

} // namespace lumo
