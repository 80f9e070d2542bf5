/*
 * Turns the first command-line argument into the window to open and the path it shows.
 */
#include "viewer/viewerstart.h"
#include "store/paths.h"

#include "store/tagged.h"

#include <QFileInfo>

namespace lumo {

ViewerStart chooseViewerStart(const QStringList &arguments, const QString &programFolder)
{
    ViewerStart start;
    // Without arguments value(0) is an empty string, which leads to the folder window.
    const QString argument = arguments.value(0);
    const QFileInfo info(argument);
    if (!argument.isEmpty() && info.isFile()) {
        // A file for which no level is read falls through to the end; as it is not a folder,
        // programFolder is listed.
        const std::optional<Lines> level = ReadTag(argument, "level");
        if (level) {
            const QByteArray code = firstLine(level);
            start.path = argument;
            if (code == "w")
                start.window = ViewerWindow::Work;
            else if (code == "s")
                start.window = ViewerWindow::School;
            else if (code == "d")
                start.window = ViewerWindow::District;
            else {
                start.window = ViewerWindow::None;
                start.unknownLevel = code;
            }
            return start;
        }
    }
    start.window = ViewerWindow::Folder;
    start.path = withSlash(!argument.isEmpty() && info.isDir() ? info.absoluteFilePath() : programFolder);
    return start;
}

} // namespace lumo
