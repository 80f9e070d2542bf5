#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace lumo {

// The brief information the work information window shows, one item per line (joined
// with "\n"); none when the file is no work file. baseFolder holds comments.ldx.
std::optional<QString> workInfoText(const QString &baseFolder, const QString &workFile,
                                    const QLocale &locale = QLocale::system());

} // namespace lumo
