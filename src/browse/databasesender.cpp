#include "browse/databasesender.h"

#include "config/embedded/modules.h"
#include "destination/tfrmchoosepath.h"
#include "destination/writetocd.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace lumo {
namespace {

const QString kCopyFailed = QStringLiteral("Произошла ошибка при копировании базы");

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError::cannotWrite(path);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw IoError::cannotWrite(path);
}

} // namespace

DatabaseSender::DatabaseSender(TfrmChoosePath &dialog, Prompter &prompter, std::function<int(QDialog &)> runDialog)
    : m_dialog(dialog), m_prompter(prompter), m_runDialog(std::move(runDialog))
{
    if (!m_runDialog)
        m_runDialog = [](QDialog &d) { return d.exec(); };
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

void DatabaseSender::copyToDestination(const QString &source)
{
    BusyCursor busy;
    const QString dest = withSlash(m_dialog.DestinationPath());
    const QString target = dest + LumoBaseName(dest) + QLatin1Char('/');
    QDir().mkdir(target);
    if (!CopyFolderTree(source, target, false, true))
        m_prompter.error(kCopyFailed);
}

void DatabaseSender::sendBase(const QString &baseFolder)
{
    if (m_runDialog(m_dialog) != QDialog::Accepted)
        return;
    const QString base = withSlash(baseFolder);
    if (m_dialog.choice() != DestinationChoice::Cd) {
        copyToDestination(base);
        return;
    }
    // The disc gets the database as the folders get it: a LumoBase folder with the
    // school file, the nominations and the group folders.
    QList<CdFile> files;
    {
        BusyCursor busy;
        for (const QString &path : FindFiles(base, QStringLiteral("*.*"), true))
            files.append({path, QStringLiteral("LumoBase/") + path.mid(base.size())});
    }
    QString reason;
    if (!WriteToCD(m_dialog.burner(), files, &reason)) {
        m_prompter.error(cdFailureMessage(reason));
        return;
    }
    m_dialog.waitForBurn();
}

bool DatabaseSender::buildExport(const QStringList &rowFiles)
{
    BusyCursor busy;
    const QString staging = stagingFolder();
    DeleteFolderTree(staging, true);
    QDir().mkdir(staging);
    try {
        writeWhole(staging + QStringLiteral("Autorun.inf"), autorunBytes());
        // Without the viewer the works still travel; the receiving side can open them
        // with a viewer of its own.
        WriteModule(ModuleKind::Viewer, staging + QStringLiteral("Viewer.exe"));
    } catch (const IoError &e) {
        m_prompter.error(e.message());
        return false;
    }
    for (const QString &path : rowFiles)
        if (!CopyWorkFile(path, NextFreeWorkName(staging)))
            m_prompter.error(QStringLiteral("Невозможно записать файл"));
    return true;
}

void DatabaseSender::exportWorks(const QStringList &rowFiles)
{
    if (!buildExport(rowFiles))
        return;
    if (m_runDialog(m_dialog) != QDialog::Accepted)
        return;
    if (m_dialog.choice() != DestinationChoice::Cd) {
        copyToDestination(stagingFolder());
        return;
    }
    QString reason;
    if (!WriteToCD(m_dialog.burner(), ListFiles(stagingFolder(), QStringLiteral("*.*")), &reason)) {
        m_prompter.error(cdFailureMessage(reason));
        return;
    }
    m_dialog.waitForBurn();
}

} // namespace lumo
