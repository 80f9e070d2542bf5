#pragma once

class QWidget;

namespace lumo {

// Centres a dialog on the window it belongs to, or on the screen when that window is
// not shown (or it has none), kept inside the screen.
void centreOverOwner(QWidget *dialog);

} // namespace lumo
