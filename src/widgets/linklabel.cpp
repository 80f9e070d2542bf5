/*
 * Turns a plain label into a link that reports mouse and keyboard activation through the same
 * clicked() signal. It opens nothing itself; the receiver decides what happens.
 */
#include "widgets/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lumo {

LinkLabel::LinkLabel(const QString &text, const QColor &colour, QWidget *parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    // Text that looks like markup is shown as it stands.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The release comes to the label that was pressed even if the pointer has moved away, so
    // dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        // Not passed on, so Enter does not also press a dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace lumo
