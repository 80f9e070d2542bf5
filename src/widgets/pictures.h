#pragma once

#include <QPixmap>
#include <QSize>

namespace lumo::pictures {

// The program draws its own pictures, so that it carries no image files.
QPixmap banner(const QSize &size);          // blue gradient with soft light rings
QPixmap logo(int side);                     // a round lamp-like emblem
QPixmap startIllustration(const QSize &size); // books, a flask and a light bulb
QPixmap aboutIllustration(const QSize &size); // a smaller emblem over a paper sheet

} // namespace lumo::pictures
