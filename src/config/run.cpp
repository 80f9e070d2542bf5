/*
 * Starts programs, opens documents and shows help through a Launcher. For help, a page in the
 * working directory wins over the built-in one, which must first become a file because the
 * launcher takes a path. Failing to produce that file ends in one message; failing to open a page
 * leads to showOwn or a message with the path.
 */
#include "config/run.h"

#include "config/builtin.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/tempfolder.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {

void RunModule(Launcher &launcher, const QString &path, const QString &argument)
{
    if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        launcher.runAndWait(path, argument);
    else
        launcher.openDocument(path);
}

void OpenHelp(Launcher &launcher, Prompter &prompter, const QString &topic, const std::function<void(const QString &)> &showOwn)
{
    const QString name = QStringLiteral("Help") + topic + QStringLiteral(".html");
    // Help never fails in silence: where no program opens the page, it is shown here.
    const auto open = [&](const QString &path) {
        if (!launcher.openDocument(path)) {
            if (showOwn)
                showOwn(path);
            else
                prompter.information(QStringLiteral("Не найдена программа, которая открывает страницы справки.\n"
                                                    "Справка находится в файле:\n%1")
                                         .arg(QDir::toNativeSeparators(path)));
        }
    };
    if (QFileInfo(name).isFile()) {
        open(QFileInfo(name).absoluteFilePath());
        return;
    }
    const QByteArray page = builtinHelp(topic);
    QString target;
    // target stays empty when TempFolder throws, and the check below then skips the write.
    try {
        target = TempFolder() + name;
    } catch (const IoError &) {
        // No temporary folder: the same as a copy that cannot be written.
    }
    bool written = false;
    // An unknown topic gives an empty page; it is not written, so no blank help file gets opened.
    if (!page.isEmpty() && !target.isEmpty()) {
        try {
            saveWholeFile(target, page);
            written = true;
        } catch (const IoError &) {
        }
    }
    if (!written) {
        prompter.information(QStringLiteral("Отсутствует справка в данной версии программы"));
        return;
    }
    open(target);
}

} // namespace lumo
