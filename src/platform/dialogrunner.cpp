/*
 * Picks who runs a modal dialog and passes that run's result back unchanged.
 */
#include "platform/dialogrunner.h"

#include "platform/services.h"

#include <QDialog>

namespace lumo {

int runDialog(const Services &services, QDialog &dialog)
{
    return services.dialogs ? services.dialogs->run(dialog) : dialog.exec();
}

} // namespace lumo
