#pragma once

#include "viewer/sheetview.h"

#include <QWidget>

class QLineEdit;

namespace lumo {

struct Services;

// Read-only fields in group boxes, filled from the "data" lines of one file: the common
// form of the school and district windows.
class TfrmViewSheet : public QWidget
{
    Q_OBJECT
public:
    using SheetFn = QList<SheetGroup> (*)(const Lines &data);

    // Reads the file named by the argument and fills the fields. Throws IoError.
    void LoadFile(const QString &path);
    // The text of the field with that object name; empty when there is none.
    QString fieldText(const QString &objectName) const;

protected:
    TfrmViewSheet(const QString &caption, const QString &objectName, SheetFn sheet, QWidget *parent);

private:
    SheetFn m_sheet;
    QList<QLineEdit *> m_fields;
};

} // namespace lumo
