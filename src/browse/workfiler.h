#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lumo {

class Launcher;
class Prompter;

// Where an edited work goes when its age group changed.
enum class MoveTarget {
    BaseGroupFolder,   // the main window: BaseFolder + g
    BesideOwnFolder,   // the search and sections windows: the folder above the file's folder + g
};

// The filing operations of the database page and of the search and sections windows:
// add through the data-entry program, import, edit (with the move to another group
// folder) and delete. Messages go through the Prompter; the callers refill their lists.
class WorkFiler
{
public:
    enum class ImportOutcome { Filed, Missing, NotWork, NoGroup, Duplicate, CopyFailed, ReadFailed };
    struct ImportResult
    {
        ImportOutcome outcome = ImportOutcome::NotWork;
        QString path; // where it was filed, or the target a copy failed to write
    };

    enum class EditOutcome { NothingSelected, Kept, Moved, MoveFailed, Gone };
    struct EditResult
    {
        EditOutcome outcome = EditOutcome::NothingSelected;
        QString path; // the work's path after the edit
    };

    WorkFiler(Prompter &prompter, Launcher &launcher, const QString &programFolder, const QString &baseFolder);

    // Called with true just before the data-entry program starts and with false when it
    // has ended (the main window hides itself meanwhile).
    void setModuleHook(std::function<void(bool running)> hook) { m_hook = std::move(hook); }

    QString entryProgram() const;

    // "Добавить": the path the new work was filed under, empty when nothing was filed.
    QString addWork();
    // "Импорт": the file dialog, then importFile for each chosen file. The results in
    // the dialog's order; empty when cancelled. A file that cannot be read is reported
    // and the import goes on with the next one.
    QList<ImportResult> importWorks();
    ImportResult importFile(const QString &file);
    // The closing message of an import: works filed, passed over as already in the base,
    // and the files that were no work file or could not be read or written, by name.
    static QString importReport(const QStringList &files, const QList<ImportResult> &results);
    // "Изменить" on the first of paths.
    EditResult editWork(const QStringList &paths, MoveTarget rule);
    // "Удалить" after its question; true when the question was answered Yes.
    bool deleteWorks(const QStringList &paths);

    static QString nothingSelectedText();
    static QString cannotWriteText();
    // A new work that could not be filed: the target that failed and where the work is kept.
    static QString addFailedText(const QString &target, const QString &kept);
    static QString deleteQuestionText();
    static QString importFilter();

private:
    void runEntry(const QString &argument);

    Prompter &m_prompter;
    Launcher &m_launcher;
    QString m_programFolder;
    QString m_baseFolder;
    std::function<void(bool)> m_hook;
};

} // namespace lumo
