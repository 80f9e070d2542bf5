// The data-entry program: one research work is entered and saved as one work file.
#include "widgets/lumoapplication.h"
#include "store/leftovers.h"
#include "config/carrier.h"
#include "config/config.h"
#include "entry/entryconfig.h"
#include "entry/tfrmmain.h"
#include "platform/mountsremovabledrives.h"
#include "platform/qtlauncher.h"
#include "platform/qtprompter.h"
#include "platform/services.h"
#include "platform/xorrisoburner.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Answered before the application object is built, and ends without creating the form.
    if (argc == 2 && std::strcmp(argv[1], "--print-config-groups") == 0)
        return lumo::printModuleConfigGroups(argc, argv);
    lumo::LumoApplication app(argc, argv);
    lumo::installRussianTranslation(app);
    // The objects that services refers to are declared before the window, so they are destroyed
    // after it and outlive its use of them.
    lumo::QtPrompter prompter(QStringLiteral("Люмо — ввод данных"));
    lumo::QtLauncher launcher;
    app.setPrompter(&prompter);
    lumo::Services services{prompter, launcher};
    lumo::XorrisoBurner cdBurner;
    lumo::MountsRemovableDrives removableDrives;
    services.cdBurner = &cdBurner;
    services.removableDrives = &removableDrives;

    lumo::ConfigLines config;
    // The prompter has to exist by now, as it shows why the configuration could not be read.
    try {
        config = lumo::entryConfig();
    } catch (const lumo::Error &e) {
        prompter.error(e.message());
        return 1;
    }
    if (config.isEmpty()) {
        prompter.error(lumo::configMissingMessage());
        return 1;
    }
    const QStringList args = QCoreApplication::arguments();
    // The first argument, or an empty string, goes to the window; further ones are not used here.
    lumo::TfrmMain window(services, config, args.size() > 1 ? args.at(1) : QString());
    window.show();
    const int code = app.exec();
    // Runs once the event loop has ended, while the window object still exists. The early returns
    // above do not reach it.
    lumo::removeFilesLeftForExit();
    return code;
}
