#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace lumo {

class Prompter;
class TfrmChoosePath;
struct Services;

// "Генерировать программу для ввода данных": the data-entry program, with the current
// configuration inside, as Signup.exe on a removable drive, in a folder or on a disc.
class EntryGenerator
{
public:
    // The destination dialog runs through services.dialogs; messages go to services.prompter.
    EntryGenerator(TfrmChoosePath &dialog, Services &services);

    void generate();

    static QString programName() { return QStringLiteral("Signup.exe"); }

private:
    TfrmChoosePath &m_dialog;
    Services &m_services;
    Prompter &m_prompter;
};

} // namespace lumo
