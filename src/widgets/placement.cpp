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
    if (area.isValid())
        dialog->move(area.center() - dialog->rect().center());
}

} // namespace lumo
