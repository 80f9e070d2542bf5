// The read-only viewer: one work, a school or district file, or the works of a folder.
#include "config/carrier.h"
#include "config/config.h"
#include "platform/qtlauncher.h"
#include "platform/qtprompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/tempfolder.h"
#include "viewer/tfrmviewcd.h"
#include "viewer/tfrmviewchild.h"
#include "viewer/tfrmviewdistrict.h"
#include "viewer/tfrmviewschool.h"
#include "widgets/lumoapplication.h"
#include "store/leftovers.h"
#include "viewer/viewerstart.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <memory>

// Chooses one window from the arguments, loads its content and only then shows it and enters the
// event loop. A start that fails returns 1 without showing a window.
int main(int argc, char **argv)
{
    // Answered before the application object exists, and only when the switch is the sole
    // argument.
    if (argc == 2 && std::strcmp(argv[1], "--print-config-groups") == 0)
        return lumo::printModuleConfigGroups(argc, argv);

    lumo::LumoApplication app(argc, argv);
    lumo::installRussianTranslation(app);
    // Locals are destroyed in reverse order: the window, declared last, goes before the services
    // it was given and before the application, which must outlive every widget.
    lumo::QtPrompter prompter(QStringLiteral("Люмо — просмотр"));
    lumo::QtLauncher launcher;
    lumo::Services services{prompter, launcher};
    app.setPrompter(&prompter);

    const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    std::unique_ptr<QWidget> window;
    try {
        const lumo::ViewerStart start = lumo::chooseViewerStart(app.arguments().mid(1), programFolder);
        switch (start.window) {
        case lumo::ViewerWindow::Folder:
            // The window gets this program's own path, so that a double click can start a second
            // viewer on the chosen work.
            window = std::make_unique<lumo::TfrmViewCD>(services, start.path, QCoreApplication::applicationFilePath());
            break;
        // The braces keep the local variable inside its case; C++ forbids jumping past its
        // initialisation to a later label.
        case lumo::ViewerWindow::Work: {
            auto work = std::make_unique<lumo::TfrmViewChild>(services, lumo::TempFolder());
            // A false result ends the program with no further message from here, unlike an Error,
            // which the handler below shows.
            if (!work->LoadFile(start.path))
                return 1;
            window = std::move(work);
            break;
        }
        case lumo::ViewerWindow::School: {
            auto school = std::make_unique<lumo::TfrmViewSchool>();
            school->LoadFile(start.path);
            window = std::move(school);
            break;
        }
        case lumo::ViewerWindow::District: {
            auto district = std::make_unique<lumo::TfrmViewDistrict>();
            district->LoadFile(start.path);
            window = std::move(district);
            break;
        }
        case lumo::ViewerWindow::None:
            // Ending without a word would leave the user guessing whether anything happened.
            prompter.error(QStringLiteral("Неверный формат файла"));
            return 1;
        }
    } catch (const lumo::Error &e) {
        prompter.error(e.message());
        return 1;
    }
    // Each case above has either filled window or returned.
    window->show();
    const int code = app.exec();
    // Runs once the event loop has ended, while the window and the services still exist.
    lumo::removeFilesLeftForExit();
    return code;
}
