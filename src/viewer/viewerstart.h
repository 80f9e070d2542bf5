#pragma once

#include <QString>
#include <QStringList>

namespace lumo {

enum class ViewerWindow { Folder, Work, School, District, None };

struct ViewerStart
{
    ViewerWindow window = ViewerWindow::Folder;
    // The file to show, or for the folder window the folder to list (ending with "/").
    QString path;
    // The level line of a file whose level the viewer cannot show.
    QByteArray unknownLevel;
};

// Which window the arguments (without the program name) ask for. A file whose "level"
// is w, s or d opens its window; a file of another level opens none; anything else
// lists a folder: the argument when it is a folder, else the viewer's own folder.
// Throws IoError when an existing file cannot be read.
ViewerStart chooseViewerStart(const QStringList &arguments, const QString &programFolder);

} // namespace lumo
