/*
 * Tries the launcher first and turns its false result into a message, so callers have nothing to
 * check.
 */
#include "widgets/openaddress.h"

#include "platform/launcher.h"
#include "platform/prompter.h"

namespace lumo {

void openAddress(Launcher &launcher, Prompter &prompter, const QString &url)
{
    if (!launcher.openUrl(url))
        prompter.information(QStringLiteral("Не удалось открыть браузер. Адрес страницы:\n%1").arg(url));
}

} // namespace lumo
