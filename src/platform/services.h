#pragma once

namespace lumo {

class Prompter;
class Launcher;
class WordProcessorFactory;
class HtmlPrinter;
class CdBurner;
class RemovableDrives;
class DialogRunner;

// What a window may use of the outside world; built in each program's main, with test
// doubles in the tests. The optional seams are null where a program has no use for them.
struct Services
{
    Prompter &prompter;
    Launcher &launcher;
    WordProcessorFactory *wordProcessors = nullptr;
    HtmlPrinter *htmlPrinter = nullptr;
    CdBurner *cdBurner = nullptr;
    RemovableDrives *removableDrives = nullptr;
    // The program's own modal windows; null: QDialog::exec() (runDialog).
    DialogRunner *dialogs = nullptr;
};

} // namespace lumo
