#include "store/schoolfile.h"

#include "store/readfile.h"
#include "store/tagged.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {
namespace {
std::optional<Lines> schoolData(const QString &workPath)
{
    const QString path = schoolFileForWork(workPath);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const Lines file = readLinesAnyBreak(path);
    const std::optional<Lines> level = ReadTag(file, "level");
    if (!level || level->isEmpty() || level->first() != "s")
        return std::nullopt;
    return ReadTag(file, "data");
}
} // namespace

QString schoolFileForWork(const QString &workPath)
{
    const QString folderAbove = QFileInfo(QFileInfo(workPath).absolutePath()).absolutePath();
    return QDir(folderAbove).filePath(kSchoolFileName);
}

QByteArray SchoolCaption(const QString &workPath)
{
    return firstLine(schoolData(workPath));
}

QByteArray SchoolCity(const QString &workPath)
{
    const std::optional<Lines> data = schoolData(workPath);
    return (data && data->size() > 17) ? data->at(17) : QByteArray();
}

} // namespace lumo
