#pragma once

#include "platform/cdburner.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumo {

// One file for the disc and where it stands there.
struct CdFile
{
    QString path;
    QString discPath; // empty: its bare name at the disc's root
};

// Hands the files to the recorder and starts the write; true when writing was started.
// Entries that name no file (a folder among them) are passed over. reason gets the
// recorder's explanation when the start itself failed, for cdFailureMessage (platform/cdburner.h).
bool WriteToCD(CdBurner *burner, const QStringList &files, QString *reason = nullptr);
bool WriteToCD(CdBurner *burner, const QList<CdFile> &files, QString *reason = nullptr);

} // namespace lumo
