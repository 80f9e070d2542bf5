#include "destination/writetocd.h"

#include "platform/cdburner.h"

namespace lumo {

bool WriteToCD(CdBurner *burner, const QStringList &files)
{
    if (!burner)
        return false;
    for (const QString &path : files)
        burner->AddFile(path);
    if (burner->fileCount() == 0)
        return false;
    return burner->StartBurn();
}

QString cdFailureMessage(const CdBurner *burner)
{
    QString text = QStringLiteral("Ошибка при записи диска");
    const QString reason = burner ? burner->lastError() : QString();
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

} // namespace lumo
