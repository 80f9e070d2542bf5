#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace lumo {

class Prompter;
class TfrmChoosePath;

// "Генерировать программу для ввода данных": the data-entry program, with the current
// configuration inside, as Signup.exe on a removable drive, in a folder or on a disc.
class EntryGenerator
{
public:
    EntryGenerator(TfrmChoosePath &dialog, Prompter &prompter, std::function<int(QDialog &)> runDialog);

    void generate();

    static QString programName() { return QStringLiteral("Signup.exe"); }

private:
    TfrmChoosePath &m_dialog;
    Prompter &m_prompter;
    std::function<int(QDialog &)> m_runDialog;
};

} // namespace lumo
