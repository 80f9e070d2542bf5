/*
 * Gives out a fresh PdfWordProcessor for an export and, at its end, saves the result to the chosen
 * path and opens it.
 */
#include "platform/pdfwordprocessorfactory.h"

#include "platform/launcher.h"
#include "platform/pdfwordprocessor.h"
#include "platform/prompter.h"

#include <QDir>

namespace lumo {

PdfWordProcessorFactory::PdfWordProcessorFactory(Launcher &launcher, Prompter &prompter, QString path)
    : m_launcher(launcher), m_prompter(prompter), m_path(std::move(path))
{
}

std::unique_ptr<WordProcessor> PdfWordProcessorFactory::start()
{
    return std::make_unique<PdfWordProcessor>();
}

void PdfWordProcessorFactory::finish(WordProcessor &processor)
{
    // Only the kind of processor made by start() can be saved here; another kind is left alone.
    auto *pdf = dynamic_cast<PdfWordProcessor *>(&processor);
    if (!pdf)
        return;
    // A failed save throws, so nothing is opened or announced after it. When only the opening
    // fails, the file exists and the message tells where.
    pdf->save(m_path);
    if (!m_launcher.openDocument(m_path))
        m_prompter.information(QStringLiteral("Не найдена программа, которая открывает документы PDF.\n"
                                              "Документ сохранён в файле:\n%1")
                                   .arg(QDir::toNativeSeparators(m_path)));
}

} // namespace lumo
