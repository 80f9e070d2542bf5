/*
 * Lays out one entry string as two columns, for the rows of a list and for any caller of the
 * static drawEntry(). The column border depends on the font alone, through sampleWidth(), so it
 * falls at the same x in rows that share a font. sizeHint() repeats the offsets used for drawing
 * and has to change together with them.
 */
#include "widgets/groupitemdelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace lumo {
namespace {
const QColor kSilver(192, 192, 192);
}

void GroupItemDelegate::split(const QString &entry, QString &caption, QString &description)
{
    // "a;b;c" gives the caption "a" and the description "b;c".
    const qsizetype i = entry.indexOf(QLatin1Char(';'));
    caption = i < 0 ? entry : entry.left(i);
    description = i < 0 ? QString() : entry.mid(i + 1);
}

int GroupItemDelegate::sampleWidth(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("n возрастная группа"));
}

void GroupItemDelegate::drawEntry(QPainter &p, const QRect &rect, int left, const QString &entry, const QFont &font,
                                  const QColor &text)
{
    QString caption, description;
    split(entry, caption, description);
    const int w = sampleWidth(font);
    const QFontMetrics fm(font);
    // The painter belongs to the caller and goes on to other drawing, so font and pen are put back
    // at the end.
    p.save();
    p.setFont(font);
    p.setPen(text);
    // With left and rect.left() 0 and a sample width of 120, the caption starts at 5 and is 124
    // wide, the line is at 131 and the description starts at 135. If rect.left() is 3, the caption
    // starts at 8 but still ends at the same x.
    const QRect capRect(rect.left() + 5, rect.top(), qMax(0, left + w + 11 - rect.left() - 7), rect.height());
    p.drawText(capRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(caption, Qt::ElideRight, capRect.width()));
    p.setPen(kSilver);
    p.drawLine(left + w + 11, rect.top(), left + w + 11, rect.bottom());
    const QRect descRect(left + w + 15, rect.top(), qMax(0, rect.right() - (left + w + 15)), rect.height());
    p.drawText(descRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(description, Qt::ElideRight, descRect.width()));
    p.restore();
}

void GroupItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    drawEntry(*painter, option.rect, option.rect.left(), index.data(Qt::DisplayRole).toString(), option.font,
              selected ? option.palette.highlightedText().color() : option.palette.text().color());
}

QSize GroupItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QString caption, description;
    split(index.data(Qt::DisplayRole).toString(), caption, description);
    const QFontMetrics fm(option.font);
    // A description 100 wide after a 120 sample gives 243: it starts at 135 and has 107 pixels, so
    // it is not elided at this width.
    const int width = sampleWidth(option.font) + 15 + fm.horizontalAdvance(description) + 8;
    return QSize(width, qMax(16, fm.height()));
}

} // namespace lumo
