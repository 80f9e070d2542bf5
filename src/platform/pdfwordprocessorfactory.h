#pragma once

#include "platform/wordprocessor.h"

#include <QString>

namespace lumo {

class Launcher;
class Prompter;

// Each export gets a new PDF document; at its end the document is written to the path
// the user chose and opened with the desktop's default program.
class PdfWordProcessorFactory : public WordProcessorFactory
{
public:
    PdfWordProcessorFactory(Launcher &launcher, Prompter &prompter, QString path);

    std::unique_ptr<WordProcessor> start() override;
    void finish(WordProcessor &processor) override;

private:
    Launcher &m_launcher;
    Prompter &m_prompter;
    QString m_path;
};

} // namespace lumo
