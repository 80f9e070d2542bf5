/*
 * Builds the two buttons and their row and returns bare pointers to them. The dialog is the
 * buttons' parent, but the layout has no parent until the caller adds it to the dialog's own
 * layout.
 */
#include "widgets/dialogbuttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace lumo {

OkCancelRow makeOkCancelRow(QDialog *dialog, const QString &cancelText)
{
    OkCancelRow r;
    r.ok = new QPushButton(QStringLiteral("&OK"), dialog);
    r.ok->setObjectName(QStringLiteral("btn_ok"));
    r.ok->setDefault(true);
    r.cancel = new QPushButton(cancelText, dialog);
    r.cancel->setObjectName(QStringLiteral("btn_cancel"));
    // An auto-default button becomes the default while it has the focus, so Enter on it would
    // cancel instead of pressing OK.
    r.cancel->setAutoDefault(false);
    QObject::connect(r.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    return r;
}

} // namespace lumo
