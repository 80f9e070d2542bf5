/*
 * Extends a combo box so that the closed field and the drop-down rows are painted by the same
 * delegate code, and so that the end of a choice is reported by one signal. Three paths lead to
 * closedUp(): closing the list, a key and the wheel. A change of index made by the program does
 * not raise it.
 */
#include "widgets/groupchooser.h"

#include "widgets/groupitemdelegate.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

namespace lumo {

GroupChooser::GroupChooser(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new GroupItemDelegate(this));
}

void GroupChooser::hidePopup()
{
    // Read before the base call, which hides the list; without it a call with no list open would
    // report a close too.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    // A click on an entry closes the list before the combo box takes the new entry:
    // report the close once the click has been handled.
    if (wasOpen)
        QTimer::singleShot(0, this, &GroupChooser::closedUp);
}

QSize GroupChooser::sizeHint() const
{
    const QSize base = QComboBox::sizeHint();
    return QSize(base.width(), qMax(base.height(), QFontMetrics(font()).height() + 8));
}

QSize GroupChooser::minimumSizeHint() const
{
    // The caption column plus 60 pixels, whatever the entries hold: a long description is elided
    // rather than widening the window.
    return QSize(GroupItemDelegate::sampleWidth(font()) + 60, sizeHint().height());
}

void GroupChooser::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Index -1 leaves the field blank. The column is counted from 0, the widget's edge, not from
    // the field's left, so a frame margin does not shift the silver line.
    if (currentIndex() >= 0)
        GroupItemDelegate::drawEntry(p, field, 0, currentText(), font(), palette().text().color());
}

void GroupChooser::keyPressEvent(QKeyEvent *event)
{
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    // While the list is open the key is not reported here, because hidePopup() reports when it
    // closes.
    if (currentIndex() != before && !view()->isVisible())
        emit closedUp();
}

void GroupChooser::wheelEvent(QWheelEvent *event)
{
    const int before = currentIndex();
    QComboBox::wheelEvent(event);
    if (currentIndex() != before)
        emit closedUp();
}

} // namespace lumo
