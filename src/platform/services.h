#pragma once

namespace lumo {

class Prompter;
class Launcher;
class WordProcessorFactory;
class HtmlPrinter;
class CdBurner;
class RemovableDrives;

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
};

} // namespace lumo
