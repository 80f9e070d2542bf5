#include "platform/docxwordprocessorfactory.h"

#include "platform/docxwordprocessor.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo {

DocxWordProcessorFactory::DocxWordProcessorFactory(Launcher &launcher, Prompter &prompter, QString folder)
    : m_launcher(launcher), m_prompter(prompter), m_folder(std::move(folder))
{
}

std::unique_ptr<WordProcessor> DocxWordProcessorFactory::start()
{
    return std::make_unique<DocxWordProcessor>();
}

QString DocxWordProcessorFactory::documentName(const QDateTime &when, int attempt) const
{
    QString folder = m_folder.isEmpty() ? TempFolder() : m_folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString name = QStringLiteral("Люмо — экспорт ") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (attempt > 1)
        name += QStringLiteral(" (%1)").arg(attempt);
    return folder + name + QStringLiteral(".docx");
}

void DocxWordProcessorFactory::finish(WordProcessor &processor)
{
    auto *docx = dynamic_cast<DocxWordProcessor *>(&processor);
    if (!docx)
        return;
    const QByteArray bytes = docx->docx();
    const QDateTime when = clock();

    // The temporary folder a session points to need not exist yet.
    QDir().mkpath(QFileInfo(documentName(when, 1)).absolutePath());
    // NewOnly claims the name atomically, so two exports in one second never share a file.
    QString path;
    QFile file;
    for (int attempt = 1;; ++attempt) {
        path = documentName(when, attempt);
        file.setFileName(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!file.exists() || attempt >= 1000)
            throw IoError::cannotWrite(path);
    }
    // The claimed name stays empty until the whole document replaces it.
    file.close();
    try {
        saveWholeFile(path, bytes);
    } catch (const IoError &) {
        file.remove();
        throw;
    }
    m_lastPath = path;
    // Where nothing opens it, the export's message still names the file and its folder.
    m_launcher.openDocument(path);
    Q_UNUSED(m_prompter);
}

} // namespace lumo
