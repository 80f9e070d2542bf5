#pragma once

#include "entry/worksave.h"

#include <QString>

namespace lumo {

class TfrmProgress;

// Writes the work file on a worker thread while the progress window is shown modally
// with the writer's texts; returns when the writer has ended and the window is closed.
WriteOutcome writeWithProgress(TfrmProgress &progress, const QString &target, const WorkRecord &record);

} // namespace lumo
