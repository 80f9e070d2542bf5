#pragma once

#include <QByteArray>
#include <QString>

namespace lumo {

inline const QString kSchoolFileName = QStringLiteral("info.ldx");

// The school information file that belongs to a work file: info.ldx in the folder above
// the work file's folder.
QString schoolFileForWork(const QString &workPath);

// Line 0 of "data" when the file exists and its level is exactly "s"; else empty.
QByteArray SchoolCaption(const QString &workPath);
// Data line 17 under the same checks, when "data" has more than 17 lines; else empty.
QByteArray SchoolCity(const QString &workPath);

} // namespace lumo
