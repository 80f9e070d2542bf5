/*
 * Three commands that work on a whole base folder: cmdList prints its works, cmdTable writes them
 * to a table file, and cmdImport files the given work files into it. BASE is made absolute with a
 * closing slash before the library code gets it. The first two need the configuration and stop
 * without one; cmdImport does not load it here. Wrong arguments leave as UsageError, so 0 is
 * returned only when a command has run through.
 */
#include "tool/common.h"

#include "browse/workfiler.h"
#include "browse/worklist.h"
#include "browse/worktable.h"
#include "config/config.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace lumo::tool {
namespace {

// No window here: the outcome of each file is printed instead of a message box.
class QuietPrompter : public Prompter
{
public:
    void information(const QString &) override {}
    void error(const QString &) override {}
    // A question is answered no, and the pickers below return nothing, as if the user had
    // cancelled each one.
    bool question(const QString &) override { return false; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QStringList openFiles(const QString &, const QString &, bool) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
};

// Starts nothing: runAndWait returns at once and both open calls report failure, so an import
// cannot bring up another program through it.
class NoLauncher : public Launcher
{
public:
    void runAndWait(const QString &, const QString &) override {}
    bool openDocument(const QString &) override { return false; }
    bool openUrl(const QString &) override { return false; }
};

// Throws unless BASE is an existing folder. Started in /data, the argument "works" gives
// "/data/works/".
QString baseFolderArg(const QString &arg)
{
    if (!QFileInfo(arg).isDir())
        throw UsageError{QStringLiteral("BASE: no such folder: %1").arg(arg)};
    QString base = QDir(arg).absolutePath();
    // Only a root such as "/" already ends in a slash here; adding one blindly would give "//".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

ConfigLines loadConfig()
{
    const std::optional<ConfigLines> config = LoadConfig();
    // Section 0 to 0 between line breaks is the message's first line, which keeps the error to one
    // line.
    if (!config)
        throw UsageError{configMissingMessage().section(QLatin1Char('\n'), 0, 0)};
    return *config;
}

} // namespace

// Prints one line for each work with five fields parted by tabs: group, section, participant, work
// and path.
int cmdList(QStringList args)
{
    const char *synopsis = "list [--group N] BASE";
    // takeOption removes the option from args, so it must run before expectCount, which then sees
    // BASE alone.
    const QStringList group = takeOption(args, QStringLiteral("--group"));
    expectCount(args, 1, synopsis);
    const int g = group.isEmpty() ? 0 : toInt(group[0], QStringLiteral("--group"));
    // An explicit 0 passes and means the same as leaving the option out.
    if (g < 0)
        throw UsageError{QStringLiteral("--group: not an age group: %1").arg(group[0])};
    const ConfigLines config = loadConfig();
    for (const WorkRow &r : groupListRows(config, baseFolderArg(args[0]), g)) {
        QStringList fields;
        for (const QByteArray &f : {r.group, r.section, r.participant, r.work})
            fields << cp1251::toUnicode(f);
        fields << r.path; // a file name is no cp1251 text: printed as the file system has it
        // A tab or line break inside a field would shift the columns or split the row, so each
        // becomes a blank: "A", tab, "B" prints as "A B".
        for (QString &f : fields)
            for (QChar &c : f)
                if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                    c = QLatin1Char(' ');
        printUtf8Line(fields.join(QLatin1Char('\t')));
    }
    return 0;
}

int cmdTable(QStringList args)
{
    const char *synopsis = "table [--group N] [--csv] BASE OUT";
    const QStringList group = takeOption(args, QStringLiteral("--group"));
    const bool csv = takeFlag(args, QStringLiteral("--csv"));
    expectCount(args, 2, synopsis);
    const int g = group.isEmpty() ? 0 : toInt(group[0], QStringLiteral("--group"));
    if (g < 0)
        throw UsageError{QStringLiteral("--group: not an age group: %1").arg(group[0])};
    const QString base = baseFolderArg(args[0]);
    const QString out = args[1];
    // Flag and name must agree both ways: out.csv without --csv is refused, and so is --csv with
    // out.txt. The test comes before any work is read, so a mismatch writes nothing.
    if (csv != isCsvName(out))
        throw UsageError{csv ? QStringLiteral("table: a CSV file's name ends in .csv: %1").arg(out)
                             : QStringLiteral("table: a .csv name needs --csv: %1").arg(out)};
    // The works of the main list, in its order.
    writeWorkTable(workTableRows(loadConfig(), base, groupListFiles(base, g)), out);
    return 0;
}

// Handles the files one after another and prints a line for each; a file that fails does not stop
// those after it.
int cmdImport(QStringList args)
{
    if (args.size() < 2)
        throw UsageError{QStringLiteral("usage: lumo-tool import BASE FILE...")};
    // Taking BASE off the list leaves only the work files for the loop below.
    const QString base = baseFolderArg(args.takeFirst());
    QuietPrompter prompter;
    NoLauncher launcher;
    WorkFiler filer(prompter, launcher, base, base);
    // Collects only files that could not be read or copied or that threw an Error. Missing files,
    // duplicates, files without a group and files that are no works are printed as skipped but
    // leave the exit code at 0.
    QStringList failed;
    for (const QString &file : args) {
        QString line;
        try {
            const WorkFiler::ImportResult r = filer.importFile(file);
            switch (r.outcome) {
            case WorkFiler::ImportOutcome::Filed: line = QStringLiteral("filed %1").arg(r.path); break;
            case WorkFiler::ImportOutcome::Missing: line = QStringLiteral("skipped %1: no such file").arg(file); break;
            case WorkFiler::ImportOutcome::NotWork: line = QStringLiteral("skipped %1: not a work file").arg(file); break;
            case WorkFiler::ImportOutcome::NoGroup: line = QStringLiteral("skipped %1: no valid age group").arg(file); break;
            case WorkFiler::ImportOutcome::Duplicate: line = QStringLiteral("skipped %1: already in the database").arg(file); break;
            case WorkFiler::ImportOutcome::ReadFailed:
                line = QStringLiteral("skipped %1: cannot read the file").arg(file);
                failed << file;
                break;
            case WorkFiler::ImportOutcome::CopyFailed:
                line = QStringLiteral("skipped %1: cannot write %2").arg(file, r.path);
                failed << file;
                break;
            }
        } catch (const Error &e) {
            // An Error counts against this file alone; an exception of another type ends the whole
            // import.
            line = QStringLiteral("skipped %1: %2").arg(file, e.message());
            failed << file;
        }
        printUtf8Line(line);
    }
    if (!failed.isEmpty()) {
        // Pushes the result lines out before the exception is reported, so they do not turn up
        // after the summary.
        std::fflush(stdout);
        throw UsageError{QStringLiteral("%1 file(s) could not be imported: %2").arg(failed.size()).arg(failed.join(QStringLiteral(", ")))};
    }
    return 0;
}

} // namespace lumo::tool
