/*
 * Moves a dialog so that its frame is centred on its owner's visible window, or else on the
 * screen's available area, and then pushes it back inside that area.
 */
#include "widgets/placement.h"

#include <QScreen>
#include <QWidget>

namespace lumo {

void centreOverOwner(QWidget *dialog)
{
    const QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QRect area = over && over->isVisible()
                           ? over->frameGeometry()
                           : (dialog->screen() ? dialog->screen()->availableGeometry() : QRect());
    if (!area.isValid())
        return;
    QRect placed = dialog->frameGeometry();
    placed.moveCenter(area.center());
    // Never past the screen's edge, whatever the owner's place.
    if (const QScreen *screen = dialog->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveRight(qMin(placed.right(), room.right()));
        placed.moveBottom(qMin(placed.bottom(), room.bottom()));
        // Left and top are limited last, so a dialog larger than the screen keeps its top left
        // corner in view and runs over on the right and below.
        placed.moveLeft(qMax(placed.left(), room.left()));
        placed.moveTop(qMax(placed.top(), room.top()));
    }
    dialog->move(placed.topLeft());
}

} // namespace lumo
