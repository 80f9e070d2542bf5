/*
 * Runs an export from the choice of template to the closing message. ExportToWord shows the
 * template dialog, picks a PDF or word processor factory and hands it to play, which starts the
 * processor, types the heading, renders the works and finishes the document. Errors of type Error
 * are gathered as text on the way instead of being thrown on, so reportExport can show them
 * together with the counts and the unreadable files.
 */
#include "documents/exporttoword.h"

#include "documents/renderwork.h"
#include "documents/tfrmtemplates.h"
#include "platform/busycursor.h"
#include "platform/dialogrunner.h"
#include "platform/pdfwordprocessorfactory.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/wordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumo {

namespace {

// A failed start leaves processor null, which skips both the rendering and finish, so only the
// report remains. Exceptions other than Error are not caught here and reach the caller.
void play(Services &services, WordProcessorFactory &factory, const QByteArray &text, const QStringList &files,
          const std::optional<QByteArray> &heading)
{
    QStringList errors;
    QStringList unreadable;
    int written = 0;
    std::unique_ptr<WordProcessor> processor;
    {
        // The inner block ends this object's life before finish and the closing message run.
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
                    // -2 and 0 are the same on and off values that the bold tags of a template
                    // send.
                    processor->setFontBold(-2);
                    processor->typeText(cp1251::toUnicode(*heading) + QLatin1Char('\r'));
                    processor->setFontBold(0);
                }
                QStringList gone;
                written = renderWorks(files, text, *processor, &gone);
                for (const QString &file : gone)
                    unreadable << QDir::toNativeSeparators(file);
            } catch (const Error &e) {
                errors << e.message();
            }
        }
    }
    // What was typed before an error still reaches the user.
    bool finished = false;
    if (processor) {
        try {
            factory.finish(*processor);
            finished = true;
        } catch (const Error &e) {
            errors << e.message();
        }
    }
    // The document name is passed on only when finish succeeded; reportExport takes an empty name
    // to mean that there is no file.
    reportExport(services, finished ? factory.lastDocument() : QString(), written, int(files.size()), unreadable,
                 errors);
}

} // namespace

void reportExport(Services &services, const QString &document, int written, int total, const QStringList &unreadable,
                  const QStringList &errors)
{
    // One message at the end: what was written, what could not be read, what failed.
    QStringList parts;
    if (!document.isEmpty())
        parts << QStringLiteral("Документ сохранён в файле:\n%1").arg(QDir::toNativeSeparators(document));
    // With 5 files of which 2 were unreadable the line counts 3 of 5, and it appears even when no
    // file was saved.
    if (!unreadable.isEmpty() || !document.isEmpty())
        parts << QStringLiteral("Работ в документе: %1 из %2.").arg(written).arg(total);
    if (!unreadable.isEmpty())
        parts << QStringLiteral("Не удалось прочитать (файл удалён или повреждён):\n") + unreadable.join(QLatin1Char('\n'));
    parts << errors;
    if (!document.isEmpty()) {
        // Errors are already part of this question, so the return below keeps them from being
        // shown a second time.
        if (services.prompter.question(parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nОткрыть папку с документом?")))
            services.launcher.openDocument(QFileInfo(document).absolutePath());
        return;
    }
    // With no document name, no unreadable work and no error the export ends without a message.
    if (!unreadable.isEmpty() || !errors.isEmpty())
        services.prompter.error(parts.join(QStringLiteral("\n\n")));
}

QString defaultPdfPath(const QDate &date)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a folder that does not exist on disk, so existence is checked too before
    // falling back to the home folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Люмо — экспорт %1.pdf").arg(date.toString(QStringLiteral("yyyy-MM-dd"))));
}

void ExportToWord(Services &services, TfrmTemplates &templates, const QStringList &files,
                  const std::optional<QByteArray> &heading)
{
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    templates.setPreviewWork(files.value(0));
    if (runDialog(services, templates) != QDialog::Accepted)
        return;
    const QByteArray text = templates.templateText();

    // Tested before the word processor service, so PDF export works without one.
    if (templates.pdfChosen()) {
        const QString path =
            services.prompter.saveFile(QStringLiteral("Сохранить документ PDF"), QStringLiteral("Документ PDF|*.pdf"),
                                       defaultPdfPath(QDate::currentDate()));
        // Nothing has been started yet, so giving up here leaves nothing to undo.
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
