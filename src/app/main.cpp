#include "app/lumoapplication.h"
#include "platform/qtlauncher.h"
#include "platform/qtprompter.h"
#include "platform/services.h"

#include <QLabel>

int main(int argc, char **argv)
{
    lumo::LumoApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Люмо"));
    lumo::installRussianTranslation(app);
    lumo::QtPrompter prompter;
    lumo::QtLauncher launcher;
    app.setPrompter(&prompter);
    lumo::Services services{prompter, launcher};
    QLabel placeholder(QStringLiteral("Люмо"));
    placeholder.show();
    return app.exec();
}
