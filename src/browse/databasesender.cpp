#include "browse/databasesender.h"
#include "platform/busycursor.h"
#include "platform/dialogrunner.h"
#include "platform/services.h"
#include "store/paths.h"

#include "browse/worksearch.h"

#include "modules/modules.h"
#include "destination/tfrmchoosepath.h"
#include "destination/writetocd.h"
#include "form/browserexport.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/tempfolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace lumo {
namespace {

const QString kCopyFailed = QStringLiteral("Произошла ошибка при копировании базы");

// The works of a database folder as the browser export lists them, where they stand in it.
QList<ExportedWork> baseWorks(const QString &base)
{
    QList<ExportedWork> works;
    for (const QString &path : candidateWorks(base, 0))
        works.append({path, QDir(base).relativeFilePath(path)});
    return works;
}

ConfigLines currentConfig()
{
    return LoadConfig().value_or(configLinesFromBytes(currentConfigBytes()));
}

// Every file below folder, placed on the disc under prefix with its path inside folder.
QList<CdFile> discFiles(const QString &folder, const QString &prefix)
{
    QList<CdFile> files;
    // "*": a document's name need not have a dot.
    for (const QString &path : FindFiles(folder, QStringLiteral("*"), true))
        files.append({path, prefix + QDir(folder).relativeFilePath(path)});
    return files;
}

} // namespace

DatabaseSender::DatabaseSender(TfrmChoosePath &dialog, Services &services)
    : m_dialog(dialog), m_services(services), m_prompter(services.prompter)
{
}

QString DatabaseSender::stagingFolder()
{
    return TempFolder() + QStringLiteral("LumoTmp/");
}

QByteArray DatabaseSender::autorunBytes()
{
    return QByteArrayLiteral("[open]\r\nopen=viewer.exe\r\nicon=viewer.exe\r\n");
}

QString DatabaseSender::LumoBaseName(const QString &destinationPath)
{
    const QString dest = withSlash(destinationPath);
    QString name = QStringLiteral("LumoBase");
    // A file of that name is in the way as much as a folder: nothing is written over.
    for (int n = 1; QFileInfo::exists(dest + name); ++n)
        name = QStringLiteral("LumoBase(%1)").arg(n);
    return name;
}

QString DatabaseSender::copyToDestination(const QString &source)
{
    bool copied;
    QString target;
    {
        BusyCursor busy;
        const QString dest = withSlash(m_dialog.DestinationPath());
        target = dest + LumoBaseName(dest) + QLatin1Char('/');
        QDir().mkdir(target);
        copied = CopyFolderTree(source, target, false, true);
    }
    if (!copied) {
        m_prompter.error(kCopyFailed);
        return QString();
    }
    return target;
}

void DatabaseSender::sendBase(const QString &baseFolder)
{
    if (runDialog(m_services, m_dialog) != QDialog::Accepted)
        return;
    const QString base = withSlash(baseFolder);
    if (m_dialog.choice() != DestinationChoice::Cd) {
        const QString target = copyToDestination(base);
        if (target.isEmpty())
            return;
        // Beside the database, its pages for a computer without the program.
        try {
            BusyCursor busy;
            writeBrowserExport(target, baseWorks(base), currentConfig());
        } catch (const IoError &e) {
            m_prompter.error(e.message());
        }
        return;
    }
    // The disc gets the database as the folders get it: a LumoBase folder with the
    // school file, the nominations and the group folders, and the browser pages.
    QString reason;
    bool started;
    // Kept until the recorder has copied the pages.
    QTemporaryDir pages(TempFolder() + QStringLiteral("LumoPages-XXXXXX"));
    {
        // The recorder copies every file before the write starts.
        BusyCursor busy;
        QList<CdFile> files = discFiles(base, QStringLiteral("LumoBase/"));
        try {
            if (pages.isValid()) {
                writeBrowserExport(pages.path(), baseWorks(base), currentConfig());
                files += discFiles(withSlash(pages.path()), QStringLiteral("LumoBase/"));
            }
        } catch (const IoError &) {
            // The database itself still goes onto the disc.
        }
        started = WriteToCD(m_dialog.burner(), files, &reason);
    }
    if (!started) {
        m_prompter.error(cdFailureMessage(reason));
        return;
    }
    m_dialog.waitForBurn();
}

bool DatabaseSender::buildExport(const QStringList &rowFiles)
{
    const QString staging = stagingFolder();
    const QString stagingEntry = staging.chopped(1);
    QStringList failed;
    bool built = true;
    {
        BusyCursor busy;
        // The folder stands in the temporary folder every user shares: a link of that
        // name is removed, never followed, so that nothing it points to is emptied.
        if (QFileInfo(stagingEntry).isSymLink())
            QFile::remove(stagingEntry);
        else
            DeleteFolderTree(staging, true);
        QDir().mkdir(staging);
    }
    // A folder left there by another user could have its files swapped before they
    // travel; the export is only built in a folder of our own.
    const QFileInfo made(stagingEntry);
    if (!made.isDir() || made.isSymLink() || made.ownerId() != uint(::geteuid())) {
        m_prompter.error(IoError::cannotWrite(staging + QStringLiteral("Autorun.inf")).message());
        return false;
    }
    {
        BusyCursor busy;
        try {
            saveWholeFile(staging + QStringLiteral("Autorun.inf"), autorunBytes());
            // Without the viewer the works still travel; the receiving side can open
            // them with a viewer of its own.
            WriteModule(ModuleKind::Viewer, staging + QStringLiteral("Viewer.exe"));
        } catch (const IoError &e) {
            failed << e.message();
            built = false;
        }
        if (built) {
            QList<ExportedWork> staged;
            for (const QString &path : rowFiles) {
                const QString copy = NextFreeWorkName(staging);
                if (CopyWorkFile(path, copy))
                    staged.append({copy, QFileInfo(copy).fileName()});
                else
                    failed << QStringLiteral("Невозможно записать файл");
            }
            // Beside the viewer, the same works for a browser.
            try {
                writeBrowserExport(staging, staged, currentConfig());
            } catch (const IoError &e) {
                failed << e.message();
            }
        }
    }
    // Shown after the wait cursor is gone, one message per failure as they happened.
    for (const QString &message : failed)
        m_prompter.error(message);
    return built;
}

void DatabaseSender::exportWorks(const QStringList &rowFiles)
{
    if (!buildExport(rowFiles))
        return;
    if (runDialog(m_services, m_dialog) != QDialog::Accepted)
        return;
    if (m_dialog.choice() != DestinationChoice::Cd) {
        copyToDestination(stagingFolder());
        return;
    }
    QString reason;
    bool started;
    {
        BusyCursor busy;
        started = WriteToCD(m_dialog.burner(), discFiles(stagingFolder(), QString()), &reason);
    }
    if (!started) {
        m_prompter.error(cdFailureMessage(reason));
        return;
    }
    m_dialog.waitForBurn();
}

} // namespace lumo
