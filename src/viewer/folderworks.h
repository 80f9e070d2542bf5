#pragma once

#include "config/config.h"

#include <QList>
#include <QString>

namespace lumo {

// One row of the folder window: what a person reads about one work of the folder.
struct FolderWork
{
    QString file;
    QString group;   // first line of "group"
    QString section; // "(code) caption"
    QString author;  // lines 0 to 2 of a1 joined by blanks
    QString theme;
};

// The works lying directly in the folder (files "*.ldx" holding a "w" tag), in listing
// order. A file that cannot be read is left out like any file that is no work.
QList<FolderWork> listFolderWorks(const QString &folder, const ConfigLines &config);

} // namespace lumo
