#pragma once

#include "store/workwriter.h"

#include <QString>
#include <QStringList>

namespace lumo {

class TfrmProgress;

// How one write of a work file ended.
struct WriteOutcome
{
    bool ok = false;
    QString error;       // the failure's own text when it did not succeed
    QStringList skipped; // rows whose document was missing or empty
};

// Writes the work file on a worker thread while the progress window is shown modally
// with the writer's texts; returns when the writer has ended and the window is closed.
WriteOutcome WriteWithProgress(TfrmProgress &progress, const QString &target, const WorkRecord &record);

} // namespace lumo
