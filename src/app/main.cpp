#include "widgets/lumoapplication.h"
#include "widgets/tfrmprogress.h"
#include "app/tfrmschoolmain.h"
#include "config/datafolder.h"
#include "platform/docxwordprocessorfactory.h"
#include "platform/mountsremovabledrives.h"
#include "platform/qthtmlprinter.h"
#include "platform/qtlauncher.h"
#include "platform/qtprompter.h"
#include "platform/services.h"
#include "platform/xorrisoburner.h"

#include <QMetaObject>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    lumo::LumoApplication app(argc, argv);
    // No display name: X11 would append it to every caption ("О программе — Люмо").
    lumo::installRussianTranslation(app);
    lumo::QtPrompter prompter;
    lumo::QtLauncher launcher;
    app.setPrompter(&prompter);
    // Exported documents are the user's to keep: the documents folder, not a temporary one.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    lumo::DocxWordProcessorFactory wordProcessors(
        launcher, prompter, documents.isEmpty() ? QString() : documents + QStringLiteral("/Люмо/"));
    lumo::QtHtmlPrinter htmlPrinter;
    lumo::Services services{prompter, launcher};
    services.wordProcessors = &wordProcessors;
    services.htmlPrinter = &htmlPrinter;
    lumo::XorrisoBurner cdBurner;
    lumo::MountsRemovableDrives removableDrives;
    services.cdBurner = &cdBurner;
    services.removableDrives = &removableDrives;

    lumo::MainWindowContext context;
    context.programFolder = lumo::chooseProgramFolder(QCoreApplication::applicationDirPath());
    // Installed: config.txt and templates.ldx are looked for there after the working directory.
    if (context.programFolder == lumo::userDataFolder())
        lumo::setDataFallbackFolder(context.programFolder);
    // Queued, so that it also holds when the end is decided before the loop runs.
    context.endProgram = [&app] { QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection); };

    lumo::TfrmSchoolMain main(services, context);
    if (main.hasEnded())
        return 1;
    // Kept for the whole run; the data-entry program reports into its own copy.
    lumo::TfrmProgress progress(&main);
    main.show();
    return app.exec();
}
