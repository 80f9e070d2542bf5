#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumo {

// "&", "<" and ">" as HTML entities; everything else unchanged.
QByteArray htmlEscape(const QByteArray &text);

// The lines of the print page (cp1251, without line ends) for the works in order. The
// sections window passes its field's text as heading. Values from the files and the
// heading are HTML-escaped. Throws IoError when a work file cannot be read.
Lines printPageLines(const QStringList &workFiles, const std::optional<QByteArray> &heading = std::nullopt);
// The same lines, each ending with CR LF.
QByteArray printPageBytes(const QStringList &workFiles, const std::optional<QByteArray> &heading = std::nullopt);

// TempFolder() + "LumoPrint.html".
QString printPagePath();
// Writes the page there, replacing an earlier one; the path. Throws IoError.
QString writePrintPage(const QStringList &workFiles, const std::optional<QByteArray> &heading = std::nullopt);

} // namespace lumo
