#pragma once

#include "config/config.h"

#include <QString>
#include <QStringList>

namespace lumo {

struct Services;

// "Таблица": asks where to write the table of the files (by default in the user's
// documents folder), then writes it as a workbook or, for a .csv name, as CSV. A
// failure is told in an error box; nothing is written when the dialog is cancelled.
void exportWorkTable(Services &services, const ConfigLines &config, const QString &baseFolder,
                     const QStringList &files);

} // namespace lumo
