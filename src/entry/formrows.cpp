/*
 * Builds the repeated pieces of the record dialogs, a labelled field row and a bold heading. The
 * row's widgets get their parent through the layout they are put into.
 */
#include "entry/formrows.h"

#include <QBoxLayout>
#include <QLabel>

namespace lumo {

void addFieldRow(QBoxLayout *layout, const QString &label, QWidget *field, const QString &example)
{
    // Label, field and example belong together: closer to each other than to the next row.
    auto *row = new QVBoxLayout;
    row->setSpacing(2);
    auto *caption = new QLabel(label);
    // Makes a mnemonic in the label, if there is one, move the focus to the field.
    caption->setBuddy(field);
    row->addWidget(caption);
    row->addWidget(field);
    if (!example.isEmpty()) {
        auto *hint = new QLabel(example);
        QFont f = hint->font();
        // Scales the inherited size, so the hint follows the application font: 10 points become 9.
        f.setPointSizeF(f.pointSizeF() * 0.9);
        hint->setFont(f);
        QPalette pal = hint->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
        hint->setPalette(pal);
        row->addWidget(hint);
    }
    layout->addLayout(row);
    layout->addSpacing(4);
}

QLabel *makeHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.1);
    label->setFont(f);
    return label;
}

} // namespace lumo
