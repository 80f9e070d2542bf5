#include "viewer/tfrmviewsheet.h"

#include "viewer/plaintooltip.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumo {

TfrmViewSheet::TfrmViewSheet(const QString &caption, const QString &objectName, SheetFn sheet, QWidget *parent)
    : QWidget(parent), m_sheet(sheet)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *top = new QVBoxLayout(this);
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
            form->addRow(field.label, edit);
            m_fields.append(edit);
        }
        top->addWidget(box);
    }
    top->addStretch();
}

void TfrmViewSheet::LoadFile(const QString &path)
{
    const Lines data = ReadSheetData(path);
    for (const SheetGroup &group : m_sheet(data)) {
        for (const SheetField &field : group.fields) {
            for (QLineEdit *edit : m_fields) {
                if (edit->objectName() == field.objectName) {
                    edit->setText(field.value);
                    edit->setToolTip(plainToolTip(field.value));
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
