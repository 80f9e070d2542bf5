/*
 * Puts a last catch around event delivery and sets up Russian for Qt. setPrompter() has to be
 * called before a failure can be shown, and the prompter must outlive its use here.
 */
#include "widgets/lumoapplication.h"

#include "platform/guard.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumo {

LumoApplication::LumoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool LumoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        // Handlers run through guarded(): only a failure outside them gets this far.
        if (m_prompter)
            showCurrentFailure(*m_prompter);
    }
    // A failed event is reported to Qt as not handled.
    return false;
}

void installRussianTranslation(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Owned by the application, because an installed translator must stay alive.
    auto *qt = new QTranslator(&app);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // If the file cannot be loaded, Qt's own texts stay untranslated.
    if (qt->load(QStringLiteral("qtbase_ru"), dir))
        app.installTranslator(qt);
}

} // namespace lumo
