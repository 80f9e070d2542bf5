/*
 * Builds, writes and reads the school information file, and finds the one that belongs to a work
 * file. Writing composes all lines in memory before saveWholeFile puts them in place. The caption
 * and city lookups go through the checked reader and read the file afresh on each call.
 */
#include "store/schoolfile.h"

#include "store/linereader.h"
#include "store/readfile.h"
#include "store/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {

QByteArray schoolFileBytes(const std::array<QByteArray, kSchoolLineCount> &data)
{
    Lines lines = {"[level]", "s", "[/level]", "[data]"};
    for (const QByteArray &line : data)
        lines.append(line);
    lines.append("[/data]");
    return joinCrLf(lines);
}

void writeSchoolFile(const QString &path, const std::array<QByteArray, kSchoolLineCount> &data)
{
    saveWholeFile(path, schoolFileBytes(data));
}

std::optional<Lines> readSchoolData(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return ReadTag(readLinesAnyBreak(path), "data");
}

std::optional<Lines> readCheckedSchoolData(const QString &path)
{
    // A folder or pipe under the name counts as no file here, whereas readSchoolData passes it on
    // to the reader, which throws.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const Lines file = readLinesAnyBreak(path);
    const std::optional<Lines> level = ReadTag(file, "level");
    if (!level || level->isEmpty() || level->first() != "s")
        return std::nullopt;
    return ReadTag(file, "data");
}

QString schoolFileForWork(const QString &workPath)
{
    // For "/a/b/w.ldx" the inner call gives "/a/b" and the outer "/a", so the result is
    // "/a/info.ldx".
    const QString folderAbove = QFileInfo(QFileInfo(workPath).absolutePath()).absolutePath();
    return QDir(folderAbove).filePath(kSchoolFileName);
}

QByteArray SchoolCaption(const QString &workPath)
{
    return firstLine(readCheckedSchoolData(schoolFileForWork(workPath)));
}

QByteArray SchoolCity(const QString &workPath)
{
    const std::optional<Lines> data = readCheckedSchoolData(schoolFileForWork(workPath));
    return (data && data->size() > SchoolCityLine) ? data->at(SchoolCityLine) : QByteArray();
}

} // namespace lumo
