/*
 * Shows the data of one file in read-only fields, laid out by a function that the derived class
 * supplies. The constructor calls that function with no lines, just to learn the groups and
 * labels, and builds the fields; LoadFile calls it again with the file's lines and copies the
 * values over by object name.
 */
#include "viewer/tfrmviewsheet.h"

#include "viewer/plaintooltip.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumo {

TfrmViewSheet::TfrmViewSheet(const QString &caption, const QString &objectName, SheetFn sheet, QWidget *parent)
    : QWidget(parent), m_sheet(sheet)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *top = new QVBoxLayout(this);
    QList<QLabel *> labels;
    // The sheet function must return all its groups and fields even for empty data, because fields
    // are created only here.
    for (const SheetGroup &group : m_sheet(Lines())) {
        auto *box = new QGroupBox(group.title, this);
        auto *form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const SheetField &field : group.fields) {
            auto *edit = new QLineEdit(box);
            edit->setObjectName(field.objectName);
            edit->setReadOnly(true);
            edit->setMinimumWidth(340);
            auto *label = new QLabel(field.label, box);
            label->setBuddy(edit);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            labels.append(label);
            form->addRow(label, edit);
            m_fields.append(edit);
        }
        top->addWidget(box);
    }
    top->addStretch();
    // One label column through all the boxes, so the fields line up.
    int width = 0;
    for (QLabel *label : labels)
        width = qMax(width, label->sizeHint().width());
    for (QLabel *label : labels)
        label->setMinimumWidth(width);
}

void TfrmViewSheet::LoadFile(const QString &path)
{
    const Lines data = readSheetData(path);
    for (const SheetGroup &group : m_sheet(data)) {
        for (const SheetField &field : group.fields) {
            // Fields are matched by object name and not by position, so names must be unique
            // within a sheet; a name without a field here is passed over.
            for (QLineEdit *edit : m_fields) {
                if (edit->objectName() == field.objectName) {
                    edit->setText(field.value);
                    edit->setToolTip(plainToolTip(field.value));
                    // Shows the beginning of a long value, since setText leaves the cursor at the
                    // end.
                    edit->setCursorPosition(0);
                }
            }
        }
    }
}

QString TfrmViewSheet::fieldText(const QString &objectName) const
{
    for (const QLineEdit *edit : m_fields)
        if (edit->objectName() == objectName)
            return edit->text();
    return {};
}

} // namespace lumo
