#include "documents/exporttoword.h"

#include "documents/renderwork.h"
#include "documents/tfrmtemplates.h"
#include "platform/pdfwordprocessorfactory.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/wordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/workpool.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <exception>
#include <optional>
#include <vector>

namespace lumo {

namespace {

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The works are read on the work threads a batch at a time and played in order; a work
// that cannot be read stops the export where a one-by-one loop would have stopped.
void renderAll(const QStringList &files, const QByteArray &text, WordProcessor &processor)
{
    constexpr int kBatch = 256;
    for (int start = 0; start < files.size(); start += kBatch) {
        const int n = qMin(kBatch, int(files.size()) - start);
        std::vector<std::optional<PreparedWork>> works(static_cast<size_t>(n));
        std::vector<std::exception_ptr> failures(static_cast<size_t>(n));
        forEachWork(n, [&](int i) {
            try {
                works[size_t(i)].emplace(files.at(start + i));
            } catch (...) {
                failures[size_t(i)] = std::current_exception();
            }
        });
        for (int i = 0; i < n; ++i) {
            if (failures[size_t(i)])
                std::rethrow_exception(failures[size_t(i)]);
            RenderWork(*works[size_t(i)], text, processor);
        }
    }
}

} // namespace

namespace {

void play(Services &services, WordProcessorFactory &factory, const QByteArray &text, const QStringList &files,
          const std::optional<QByteArray> &heading)
{
    QStringList errors;
    std::unique_ptr<WordProcessor> processor;
    {
        const BusyCursor busy;
        try {
            processor = factory.start();
        } catch (const Error &e) {
            errors << e.message();
        }
        if (processor) {
            try {
                processor->addDocument();
                processor->setVisible(true);
                if (heading) {
                    processor->setFontBold(-2);
                    processor->typeText(cp1251::toUnicode(*heading) + QLatin1Char('\r'));
                    processor->setFontBold(0);
                }
                renderAll(files, text, *processor);
            } catch (const Error &e) {
                errors << e.message();
            }
        }
    }
    // What was typed before an error still reaches the user.
    if (processor) {
        try {
            factory.finish(*processor);
        } catch (const Error &e) {
            errors << e.message();
        }
    }
    for (const QString &message : errors)
        services.prompter.error(message);
}

} // namespace

QString DefaultPdfPath(const QDate &date)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Люмо — экспорт %1.pdf").arg(date.toString(QStringLiteral("yyyy-MM-dd"))));
}

void ExportToWord(Services &services, TfrmTemplates &templates, const QStringList &files,
                  const std::optional<QByteArray> &heading)
{
    if (templates.exec() != QDialog::Accepted)
        return;
    const QByteArray text = templates.templateText();

    if (templates.pdfChosen()) {
        const QString path = services.prompter.saveFile(QStringLiteral("Сохранить документ PDF"),
                                                        QStringLiteral("Документ PDF|*.pdf"),
                                                        DefaultPdfPath(QDate::currentDate()));
        if (path.isEmpty())
            return;
        PdfWordProcessorFactory pdf(services.launcher, services.prompter, path);
        play(services, pdf, text, files, heading);
        return;
    }
    if (!services.wordProcessors) {
        services.prompter.error(QStringLiteral("Экспорт в Word в данной версии невозможен."));
        return;
    }
    play(services, *services.wordProcessors, text, files, heading);
}

} // namespace lumo
