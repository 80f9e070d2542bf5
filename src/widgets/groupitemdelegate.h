#pragma once

#include <QStyledItemDelegate>

namespace lumo {

// Draws an age-group entry "caption;description": the caption at the left, a silver
// line and the description in silver in one column behind it.
class GroupItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Splits at the first ";" (no ";": all caption).
    static void split(const QString &entry, QString &caption, QString &description);
    // W: the width of "n возрастная группа" in the font.
    static int sampleWidth(const QFont &font);
    // Paints caption, line and description into rect; x positions count from left.
    static void drawEntry(QPainter &p, const QRect &rect, int left, const QString &entry, const QFont &font,
                          const QColor &text);
};

} // namespace lumo
