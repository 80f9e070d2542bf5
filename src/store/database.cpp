#include "store/database.h"

#include "store/workfile.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {

QString TempFolder()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

QString TempWorkFile()
{
    return TempFolder() + QStringLiteral("LumoDataFile.ldx");
}

QString GroupFolder(const QString &baseFolder, int group)
{
    QString b = baseFolder;
    if (!b.endsWith(QLatin1Char('/')))
        b += QLatin1Char('/');
    return b + QString::number(group) + QLatin1Char('/');
}

std::optional<int> GroupOfWork(const QString &workPath)
{
    if (!QFileInfo(workPath).isFile())
        return std::nullopt;
    const WorkReader reader(workPath);
    if (!reader.hasW())
        return std::nullopt;
    const QByteArray line = reader.field("group");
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

} // namespace lumo
