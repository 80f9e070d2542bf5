#include "tool/common.h"

#include "config/config.h"
#include "form/formpage.h"

namespace lumo::tool {

int cmdForm(QStringList args)
{
    expectCount(args, 1, "form OUT.html");
    // The page carries what a written module would: the working directory's configuration.
    if (!LoadConfig())
        throw UsageError{configMissingMessage()};
    writeFormPage(args[0]);
    return 0;
}

} // namespace lumo::tool
