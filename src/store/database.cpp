/*
 * Manages the folders and files of the work base: it finds group folders and free file names,
 * lists, copies and deletes files and folder trees, and reads the headline fields that identify a
 * work. The listing, copying and deleting functions share one sorted directory listing, so they
 * meet entries in the same order. Copying reports failure as false, while deleting reports
 * nothing. Works are read through WorkReader, and IsNewWork compares their headlines to recognise
 * one that a group folder already holds.
 */
#include "store/database.h"

#include "store/errors.h"
#include "store/linereader.h"
#include "store/paths.h"
#include "store/readfile.h"
#include "store/savefile.h"
#include "store/workfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lumo {
namespace {

// "*.*" is every file, as the Windows masks have it, also a name without a dot.
QStringList nameFilters(const QString &mask)
{
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        return {QStringLiteral("*")};
    return {mask};
}

// Entries of one folder in name order, letter case ignored (masks too).
QFileInfoList entries(const QString &folder, QDir::Filters filters, const QString &mask = QString())
{
    QDir dir(folder);
    if (!mask.isEmpty())
        dir.setNameFilters(nameFilters(mask));
    dir.setFilter(filters | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryInfoList();
}

// Links to folders do not count, so the recursive functions here never descend through a link and
// cannot leave the tree or run in a circle that way.
bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

bool copyBytes(const QString &source, const QString &target)
{
    QFile in(source);
    if (!openRegularFile(in))
        return false;
    // A failed copy leaves an existing target as it was.
    try {
        SaveFile out(target);
        QByteArray buf(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(buf.data(), buf.size());
            // Returning before commit() gives up the new content, so a read error halfway does not
            // replace the target with a partial file.
            if (got < 0)
                return false;
            if (got == 0)
                break;
            out.write(buf.constData(), got);
        }
        out.commit();
        return true;
    } catch (const IoError &) {
        return false;
    }
}

// A copied program must still run: the run bits of the source go with it.
bool keepRunBits(const QFileInfo &source, const QString &target)
{
    // The bits are added to those the target already has; a source without run bits leaves the
    // target's permissions alone.
    const QFile::Permissions run = source.permissions() & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
    return !run || QFile::setPermissions(target, QFile::permissions(target) | run);
}

// Copies one level and calls itself for real subfolders. Without stopOnFailure the rest is still
// copied after a failure, but the result is false. With replaceExisting off, an entry whose name
// exists in the target counts as done and is not touched. The skipped guard folder does not count
// as an entry.
bool copyTree(const QString &source, const QString &target, bool stopOnFailure, bool replaceExisting,
              const QString &guard, bool nested)
{
    const QString src = withSlash(source);
    const QString dst = withSlash(target);
    if (!QFileInfo(src).isDir() || !QDir().mkpath(dst))
        return false;
    bool metEntry = false;
    bool failed = false;
    for (const QFileInfo &e : entries(src, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        // A target inside the source would be copied into itself without end.
        if (!guard.isEmpty() && e.isDir() && e.canonicalFilePath() == guard)
            continue;
        metEntry = true;
        bool ok;
        if (isRealFolder(e))
            ok = copyTree(src + e.fileName(), dst + e.fileName(), stopOnFailure, replaceExisting, guard, true);
        else if (!replaceExisting && QFileInfo::exists(dst + e.fileName()))
            ok = true;
        else
            ok = copyBytes(e.filePath(), dst + e.fileName()) && keepRunBits(e, dst + e.fileName());
        if (!ok) {
            failed = true;
            if (stopOnFailure)
                break;
        }
    }
    // An empty folder inside the tree has been recreated: that is a success. Only an
    // empty source as a whole reports false.
    return (metEntry || nested) && !failed;
}

void makeRemovable(const QFileInfo &info)
{
    if (info.isSymLink())
        return; // the permissions would be those of whatever the link points to
    // On Unix, removing entries takes write and search permission on the folder that holds them,
    // so a folder also gets the owner's execute bit.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (info.isDir())
        p |= QFile::ExeOwner;
    QFile::setPermissions(info.filePath(), info.permissions() | p);
}

// Works from the inside out, because rmdir removes only empty folders. Each folder is made
// writable before its content is listed and removed. An entry that cannot be removed is passed
// over and the others still go.
void emptyFolder(const QString &folder)
{
    for (const QFileInfo &e : entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        makeRemovable(e);
        if (isRealFolder(e)) {
            emptyFolder(withSlash(e.filePath()));
            QDir().rmdir(e.filePath());
        } else {
            // A link is removed itself; what it points to is left alone.
            QFile::remove(e.filePath());
        }
    }
}

QStringList findFiles(const QString &folder, const QString &mask, bool recursive)
{
    QStringList out;
    const QString f = withSlash(folder);
    const QStringList filters = nameFilters(mask);
    // The listing runs without the mask and names are matched one by one below: a mask such as
    // "*.ldx" given to it would also hide the subfolders that the recursion needs.
    for (const QFileInfo &e : entries(f, QDir::AllEntries | QDir::Hidden)) {
        if (isRealFolder(e)) {
            if (recursive)
                out += findFiles(f + e.fileName(), mask, true);
        } else if (e.isFile() && QDir::match(filters, e.fileName())) {
            out << f + e.fileName();
        }
    }
    return out;
}

} // namespace

QString GroupFolder(const QString &baseFolder, int group)
{
    return withSlash(baseFolder) + QString::number(group) + QLatin1Char('/');
}

std::optional<int> GroupOfWork(const QString &workPath)
{
    if (!QFileInfo(workPath).isFile())
        return std::nullopt;
    const WorkReader reader(workPath);
    if (!reader.hasW())
        return std::nullopt;
    return parseGroupLine(reader.field("group"));
}

std::optional<int> parseGroupLine(const QByteArray &line)
{
    // Digits only: "+2", " 2" or "2.0" would file a work where no list looks for it.
    if (line.isEmpty() || line.size() > 9)
        return std::nullopt;
    for (char c : line)
        if (c < '0' || c > '9')
            return std::nullopt;
    const int g = line.toInt();
    if (g < 1)
        return std::nullopt;
    return g;
}

// Takes the lowest free number, so gaps are filled: with 1 and 3 present the answer is 2. The file
// is not created here, and a second call gives the same path until it exists.
QString NextFreeWorkName(const QString &folder)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString path = f + QStringLiteral("LumoDataFile(%1).ldx").arg(n);
        if (!QFileInfo::exists(path))
            return path;
    }
}

// The mask applies to files only and is ignored for folders. Hidden files are listed, hidden
// folders are not.
QStringList sortedEntryNames(const QString &folder, bool folders, const QString &mask)
{
    QStringList names;
    if (folders) {
        for (const QFileInfo &e : entries(folder, QDir::Dirs))
            names << e.fileName();
    } else {
        for (const QFileInfo &e : entries(folder, QDir::Files | QDir::Hidden, mask))
            names << e.fileName();
    }
    return names;
}

QStringList ListSubfolders(const QString &folder)
{
    const QString f = withSlash(folder);
    QStringList out;
    for (const QString &name : sortedEntryNames(f, true, QString()))
        out << f + name + QLatin1Char('/');
    return out;
}

QStringList ListFiles(const QString &folder, const QString &mask)
{
    const QString f = withSlash(folder);
    QStringList out;
    for (const QString &name : sortedEntryNames(f, false, mask))
        out << f + name;
    return out;
}

QStringList FindFiles(const QString &folder, const QString &mask, bool recursive)
{
    return findFiles(folder, mask, recursive);
}

bool CopyWorkFile(const QString &source, const QString &target)
{
    return copyBytes(source, target);
}

bool CopyFolderTree(const QString &source, const QString &target, bool stopOnFailure, bool replaceExisting)
{
    QString guard;
    if (QFileInfo(source).isDir()) {
        // The target must exist before its canonical path is taken, which is empty for a missing
        // folder. Copying /a to /a/b makes /a/b the guard, and copyTree skips that entry when it
        // lists /a.
        QDir().mkpath(withSlash(target));
        guard = QFileInfo(target).canonicalFilePath();
    }
    return copyTree(source, target, stopOnFailure, replaceExisting, guard, false);
}

void DeleteFolderTree(const QString &folder, bool removeFolderItself)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    makeRemovable(info);
    emptyFolder(withSlash(folder));
    if (removeFolderItself) {
        // rmdir does not take a link, so a link to a folder is removed as a file.
        if (info.isSymLink())
            QFile::remove(info.absoluteFilePath());
        else
            QDir().rmdir(info.absoluteFilePath());
    }
}

// Always three parts joined by two blanks, with missing lines left empty: a single line "X" gives
// "X" and two blanks. Names with different parts missing therefore stay distinct when IsNewWork
// compares them.
QByteArray WorkHeadline::firstAuthorName() const
{
    QByteArray parts[3];
    if (a1)
        for (int i = 0; i < 3 && i < a1->size(); ++i)
            parts[i] = a1->at(i);
    return parts[0] + ' ' + parts[1] + ' ' + parts[2];
}

std::optional<WorkHeadline> readWorkHeadline(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const WorkReader reader(path);
    if (!reader.hasW())
        return std::nullopt;
    return WorkHeadline::of(reader);
}

// Works on a reader that is already open, so a caller that has one need not read the file again
// for the headline.
WorkHeadline WorkHeadline::of(const WorkReader &reader)
{
    WorkHeadline h;
    h.group = reader.value("group");
    h.section = reader.value("section");
    h.theme = reader.value("theme");
    h.a1 = reader.lines("a1");
    return h;
}

// A work is known when section, group, first author and theme all equal those of one file in the
// folder, byte for byte; letter case counts, and a missing field equals an empty one. A work
// without a readable headline is not new. The check belongs before the work is stored: a file
// already inside groupFolder would match itself.
bool IsNewWork(const QString &workPath, const QString &groupFolder)
{
    const std::optional<WorkHeadline> work = readWorkHeadline(workPath);
    if (!work)
        return false;
    const auto identity = [](const WorkHeadline &h) {
        return QList<QByteArray>{h.section.value_or(QByteArray()), h.group.value_or(QByteArray()),
                                 h.firstAuthorName(), h.theme.value_or(QByteArray())};
    };
    const QList<QByteArray> mine = identity(*work);
    for (const QString &other : ListFiles(groupFolder, QStringLiteral("*.ldx"))) {
        const std::optional<WorkHeadline> h = readWorkHeadline(other);
        // Files in the folder that yield no headline are passed over and cannot make a work count
        // as known.
        if (h && identity(*h) == mine)
            return false;
    }
    return true;
}

} // namespace lumo
