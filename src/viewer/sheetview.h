#pragma once

#include "store/tagged.h"

#include <QList>
#include <QString>

namespace lumo {

// One read-only field of the school or district window.
struct SheetField
{
    QString objectName;
    QString label;
    QString value;
};

struct SheetGroup
{
    QString title;
    QList<SheetField> fields;
};

// The fields of a school information file from its "data" lines; lines the file does not
// have show as empty fields.
QList<SheetGroup> schoolSheet(const Lines &data);
// The same for a district office's file.
QList<SheetGroup> districtSheet(const Lines &data);

// The "data" lines of a file; empty when it has none. Throws IoError.
Lines readSheetData(const QString &path);

} // namespace lumo
