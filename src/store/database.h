#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumo {

class WorkReader;

// baseFolder + g + "/".
QString GroupFolder(const QString &baseFolder, int group);
// Line 0 of "group" inside "data" inside "w", as a whole number of at least 1; none
// when the file is not a work file or the line is not such a number.
std::optional<int> GroupOfWork(const QString &workPath);
// A group line (or a group folder's name) as GroupOfWork reads it: digits only, >= 1.
std::optional<int> parseGroupLine(const QByteArray &line);
// folder + "LumoDataFile(N).ldx" for the smallest N >= 1 that does not exist.
QString NextFreeWorkName(const QString &folder);

// Folders directly inside folder (not hidden), each ending with a separator, in listing order.
QStringList ListSubfolders(const QString &folder);
// Files directly inside folder whose names match the mask, in listing order.
QStringList ListFiles(const QString &folder, const QString &mask = QStringLiteral("*.ldx"));
// Matching files of folder and, when recursive, of the folders below it; a subfolder's
// matches stand where the subfolder stands in its parent's listing.
QStringList FindFiles(const QString &folder, const QString &mask, bool recursive);

// Byte-for-byte copy, replacing target; false when it failed (the caller shows
// "Невозможно записать файл").
bool CopyWorkFile(const QString &source, const QString &target);
bool CopyFolderTree(const QString &source, const QString &target, bool stopOnFailure, bool replaceExisting);
void DeleteFolderTree(const QString &folder, bool removeFolderItself);

// False when the file is no work file or the group folder already holds the same work
// (same section, group, first author's three names and theme).
bool IsNewWork(const QString &workPath, const QString &groupFolder);

// The fields a list row and the duplicate test need, read in one pass over the data
// block. A field is none when its tag is missing.
struct WorkHeadline
{
    std::optional<QByteArray> group;
    std::optional<QByteArray> section;
    std::optional<QByteArray> theme;
    std::optional<Lines> a1;

    // Lines 0, 1 and 2 of a1 joined by single blanks; missing lines read as empty.
    QByteArray firstAuthorName() const;
    // The fields of a work already read (the reader found "w").
    static WorkHeadline of(const WorkReader &reader);
};
// None when the file is missing or holds no "w" tag. Throws IoError when it cannot be read.
std::optional<WorkHeadline> readWorkHeadline(const QString &path);

// Name order of every listing: by name, letter case ignored, the same on every file system.
QStringList sortedEntryNames(const QString &folder, bool folders, const QString &mask);

} // namespace lumo
