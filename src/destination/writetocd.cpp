/*
 * Queues files with the recorder and starts the write; the overload taking plain paths gives each
 * an empty disc path and passes them to the other.
 */
#include "destination/writetocd.h"

#include "platform/cdburner.h"

namespace lumo {

bool WriteToCD(CdBurner *burner, const QStringList &files, QString *reason)
{
    QList<CdFile> list;
    for (const QString &path : files)
        list.append({path, QString()});
    return WriteToCD(burner, list, reason);
}

bool WriteToCD(CdBurner *burner, const QList<CdFile> &files, QString *reason)
{
    if (reason)
        reason->clear();
    if (!burner)
        return false;
    for (const CdFile &f : files)
        burner->AddFile(f.path, f.discPath);
    // Counts what the recorder holds, not what was passed in.
    if (burner->fileCount() == 0)
        return false;
    const bool started = burner->StartBurn();
    if (!started && reason)
        *reason = burner->lastError();
    return started;
}

} // namespace lumo
