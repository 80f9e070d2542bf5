#include "documents/exporttoword.h"

#include "documents/renderwork.h"
#include "documents/tfrmtemplates.h"
#include "platform/pdfwordprocessorfactory.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/wordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace lumo {

namespace {

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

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
                RenderWorks(files, text, *processor);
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
