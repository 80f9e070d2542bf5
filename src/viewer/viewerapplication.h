#pragma once

#include <QApplication>

namespace lumo {

class Prompter;

// Catches the store's failures at the event loop: one error box naming the file, the
// action is abandoned and the viewer goes on.
class ViewerApplication : public QApplication
{
public:
    ViewerApplication(int &argc, char **argv);
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    bool notify(QObject *receiver, QEvent *event) override;

    // Russian texts for Qt's own dialogs.
    void installRussianTranslation();

private:
    Prompter *m_prompter = nullptr;
};

} // namespace lumo
