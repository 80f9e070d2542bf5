#pragma once

#include <QApplication>

namespace lumo {

class Prompter;

// Catches the store's failures at the event loop: the user sees one error box naming
// the file, the action is abandoned and the program goes on.
class LumoApplication : public QApplication
{
public:
    LumoApplication(int &argc, char **argv);
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Prompter *m_prompter = nullptr;
};

// Russian texts for Qt's own dialogs.
void installRussianTranslation(QCoreApplication &app);

} // namespace lumo
