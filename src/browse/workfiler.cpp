/*
 * Files works into the numbered group folders of the base and takes them out again. Add, import
 * and edit share one path: read the group from the work file, derive the folder from it, settle on
 * a name there, then copy. Add and edit delete their source only once the copy has succeeded,
 * while import leaves the chosen file alone. Add and edit first hand the file to the external
 * entry program and judge what it left on disk.
 */
#include "browse/workfiler.h"
#include "store/paths.h"

#include "config/run.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo {
namespace {

// The folder name as a group number; none unless it is digits only.
std::optional<int> folderNumber(const QString &name)
{
    // Nine digits at most keep the value inside an int (999999999 is below 2147483647). An empty
    // name has to be refused here because the loop below would let it pass.
    if (name.isEmpty() || name.size() > 9)
        return std::nullopt;
    // toInt alone would also take a sign or surrounding spaces, so "+5" is refused here, while
    // "07" passes and gives 7.
    for (QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return name.toInt();
}

} // namespace

WorkFiler::WorkFiler(Prompter &prompter, Launcher &launcher, const QString &programFolder, const QString &baseFolder)
    : m_prompter(prompter), m_launcher(launcher), m_programFolder(withSlash(programFolder)),
      m_baseFolder(withSlash(baseFolder))
{
}

QString WorkFiler::nothingSelectedText() { return QStringLiteral("Ничего не выбрано"); }
QString WorkFiler::cannotWriteText() { return QStringLiteral("Невозможно записать файл"); }
QString WorkFiler::deleteQuestionText() { return QStringLiteral("Вы действительно хотите удалить участников?"); }
QString WorkFiler::addFailedText(const QString &target, const QString &kept)
{
    // Both paths go into one arg call, so a "%2" occurring inside the first path is not taken for
    // a placeholder.
    return QStringLiteral("Невозможно записать файл \"%1\". Работа не внесена в базу; она сохранена в файле "
                          "\"%2\", её можно внести в базу кнопкой \"Импорт\".")
        .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(kept));
}

QString WorkFiler::importFilter() { return QStringLiteral("Данные|*.ldx|Все файлы|*.*"); }

QString WorkFiler::entryProgram() const
{
    return m_programFolder + QStringLiteral("pupil.exe");
}

void WorkFiler::runEntry(const QString &argument)
{
    if (m_hook)
        m_hook(true);
    try {
        RunModule(m_launcher, entryProgram(), argument);
    } catch (...) {
        // The hook gets its closing false on failure too; otherwise a window hidden for the run
        // would stay hidden. The exception then goes on to the caller.
        if (m_hook)
            m_hook(false);
        throw;
    }
    if (m_hook)
        m_hook(false);
}


QString WorkFiler::addWork()
{
    const QString temp = TempWorkFile();
    // A file left over from an interrupted add would otherwise be filed as this new work.
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        throw IoError::cannotWrite(temp);
    runEntry(temp);
    // The entry program is given the temporary path to write to, so no file there afterwards means
    // nothing was entered.
    if (!QFileInfo(temp).isFile())
        return QString();
    const std::optional<int> g = GroupOfWork(temp);
    if (!g)
        return QString();
    const QString folder = GroupFolder(m_baseFolder, *g);
    QDir().mkpath(folder);
    const QString target = NextFreeWorkName(folder);
    if (!CopyWorkFile(temp, target)) {
        // The pupil's work is never lost: it moves out of the way of the next add, which
        // clears the temporary name, and the message says where it went.
        QString kept = NextFreeWorkName(TempFolder());
        // If the rename fails the work still lies under the temporary name, and the message must
        // name that path instead.
        if (!QFile::rename(temp, kept))
            kept = temp;
        m_prompter.error(addFailedText(target, kept));
        return QString();
    }
    QFile::remove(temp);
    return target;
}

WorkFiler::ImportResult WorkFiler::importFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {ImportOutcome::Missing, QString()};
    const std::optional<int> g = GroupOfWork(file);
    // Without a group there is no folder to file into. A readable headline then tells a work that
    // merely lacks a usable group from a file that is no work at all.
    if (!g) {
        const std::optional<WorkHeadline> h = readWorkHeadline(file);
        return {h ? ImportOutcome::NoGroup : ImportOutcome::NotWork, QString()};
    }
    const QString folder = GroupFolder(m_baseFolder, *g);
    QDir().mkpath(folder);
    // Checked before a name is taken, so a duplicate ends here with nothing copied.
    if (!IsNewWork(file, folder))
        return {ImportOutcome::Duplicate, QString()};
    const QString target = NextFreeWorkName(folder);
    if (!CopyWorkFile(file, target))
        return {ImportOutcome::CopyFailed, target};
    return {ImportOutcome::Filed, target};
}

QString WorkFiler::importReport(const QStringList &files, const QList<ImportResult> &results)
{
    int filed = 0;
    int duplicates = 0;
    QStringList noWork;
    QStringList unreadable;
    QStringList unwritten;
    // Results and files are paired by index, and the double bound guards against lists of
    // different length. For Filed, Duplicate and Missing the text counts one added and one
    // skipped, and names the third file as unreadable.
    for (int i = 0; i < results.size() && i < files.size(); ++i) {
        const QString name = QDir::toNativeSeparators(files.at(i));
        switch (results.at(i).outcome) {
        case ImportOutcome::Filed: ++filed; break;
        case ImportOutcome::Duplicate: ++duplicates; break;
        case ImportOutcome::NotWork:
        case ImportOutcome::NoGroup: noWork << name; break;
        case ImportOutcome::Missing:
        case ImportOutcome::ReadFailed: unreadable << name; break;
        case ImportOutcome::CopyFailed: unwritten << name; break;
        }
    }
    QString text = QStringLiteral("Добавлено работ: %1.\nПропущено, так как уже есть в базе: %2.").arg(filed).arg(duplicates);
    if (!noWork.isEmpty())
        text += QStringLiteral("\n\nЭто не файлы работ:\n") + noWork.join(QLatin1Char('\n'));
    if (!unreadable.isEmpty())
        text += QStringLiteral("\n\nНе удалось прочитать:\n") + unreadable.join(QLatin1Char('\n'));
    if (!unwritten.isEmpty())
        text += QStringLiteral("\n\nНе удалось записать в базу:\n") + unwritten.join(QLatin1Char('\n'));
    return text;
}

QList<WorkFiler::ImportResult> WorkFiler::importWorks()
{
    QList<ImportResult> results;
    // A cancelled dialog gives an empty list, so the loop and the closing message are both
    // skipped.
    const QStringList files = m_prompter.openFiles(QStringLiteral("Импорт"), importFilter(), true);
    bool failed = false;
    for (const QString &file : files) {
        try {
            // Each pass appends exactly one result, here or in the handler, which keeps results
            // aligned with files for importReport and makes results.last() valid below.
            results.append(importFile(file));
        } catch (const Error &) {
            // One unreadable file must not cost the files after it their import, nor
            // the list the refill that shows those already filed.
            results.append({ImportOutcome::ReadFailed, QString()});
        }
        const ImportOutcome o = results.last().outcome;
        // Duplicates and files that are no works do not count as failures; they leave the closing
        // message an information.
        failed = failed || o == ImportOutcome::ReadFailed || o == ImportOutcome::CopyFailed || o == ImportOutcome::Missing;
    }
    // One message for the whole import, after the last file.
    if (!files.isEmpty()) {
        if (failed)
            m_prompter.error(importReport(files, results));
        else
            m_prompter.information(importReport(files, results));
    }
    return results;
}

WorkFiler::EditResult WorkFiler::editWork(const QStringList &paths, MoveTarget rule)
{
    if (paths.isEmpty()) {
        m_prompter.information(nothingSelectedText());
        return {EditOutcome::NothingSelected, QString()};
    }
    const QString path = paths.first();
    runEntry(path);
    // The file is looked at again because the entry program may have removed it or left it without
    // a readable headline.
    if (!QFileInfo(path).isFile() || !readWorkHeadline(path))
        return {EditOutcome::Gone, path};

    // Read after the run, so this is the group as edited. It is compared with the folder name as a
    // number: a work of group 7 in folder "07" stays, while a folder name that is not a number
    // never matches.
    const std::optional<int> g = GroupOfWork(path);
    const QFileInfo info(path);
    const QDir own = info.absoluteDir();
    // A group line that is no number files the work nowhere else: it stays where it is.
    if (!g || folderNumber(own.dirName()) == g)
        return {EditOutcome::Kept, path};

    QString targetFolder;
    if (rule == MoveTarget::BaseGroupFolder) {
        targetFolder = GroupFolder(m_baseFolder, *g);
    } else {
        // A work in base/5 whose group became 7 goes to base/7, whichever base that folder belongs
        // to.
        QDir above = own;
        above.cdUp();
        targetFolder = GroupFolder(above.absolutePath(), *g);
    }
    // The folder must exist before the comparison below, since canonicalFilePath is empty for a
    // missing path.
    QDir().mkpath(targetFolder);
    // Catches one folder reached by two spellings or a link. Without it the work would find itself
    // as the name's holder and be copied to a new name in its own folder.
    if (QFileInfo(targetFolder).canonicalFilePath() == own.canonicalPath())
        return {EditOutcome::Kept, path};

    // The name stays unless another work holds it there; that one is never replaced.
    QString target = withSlash(targetFolder) + info.fileName();
    if (QFileInfo::exists(target))
        target = NextFreeWorkName(targetFolder);
    // On failure the original is untouched, so its old path is returned as still valid.
    if (!CopyWorkFile(path, target)) {
        m_prompter.error(cannotWriteText());
        return {EditOutcome::MoveFailed, path};
    }
    QFile::remove(path);
    return {EditOutcome::Moved, target};
}

bool WorkFiler::deleteWorks(const QStringList &paths)
{
    if (paths.isEmpty()) {
        m_prompter.information(nothingSelectedText());
        return false;
    }
    // False covers both an empty selection and a refusal; in neither case has a file been touched.
    if (!m_prompter.question(deleteQuestionText()))
        return false;
    for (const QString &p : paths) {
        QFile::remove(p); // a file that stays is seen in the refilled list
    }
    return true;
}

} // namespace lumo
