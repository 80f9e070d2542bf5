#pragma once

#include "config/config.h"

#include <QList>
#include <QString>

namespace lumo {

inline const QString kBrowserIndexName = QStringLiteral("index.html");
inline const QString kBrowserWorksName = QStringLiteral("works.js");
inline const QString kBrowserDocumentsFolder = QStringLiteral("documents");

// One work of an export and where it stands, relative to the export's folder.
struct ExportedWork
{
    QString path;
    QString relativePath;
};

// Writes the export's pages for a browser into folder: index.html, works.js (the works'
// fields and texts, UTF-8) and each work's stored documents decoded into
// documents/N/ (N the work's place in the list, from 1), under names made safe. Nothing
// there is loaded from elsewhere, so it opens from a folder, a stick or a disc. Files
// that are no work files are passed over; a damaged document is left out. Throws
// IoError naming the file that cannot be written. Returns the files written, relative
// to folder.
QStringList writeBrowserExport(const QString &folder, const QList<ExportedWork> &works, const ConfigLines &config);

} // namespace lumo
