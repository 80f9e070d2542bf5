#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace lumo {

// The "&OK" and cancel buttons at the right of a dialog's bottom row: OK is the
// default button, cancel rejects the dialog. The caller connects OK.
struct OkCancelRow
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};

OkCancelRow makeOkCancelRow(QDialog *dialog, const QString &cancelText);

} // namespace lumo
