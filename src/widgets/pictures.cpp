/*
 * Draws the program's artwork in code at the size asked for. Each picture function makes a new
 * pixmap, paints it from back to front and returns it; nothing is cached here, so a caller that
 * repaints often should keep the result. The banner is opaque, while the others start transparent
 * and let the background show through. The bulb is shared by the logo and the start picture, and
 * the about picture contains the logo.
 */
#include "widgets/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace lumo::pictures {

namespace {

QPixmap transparent(const QSize &size)
{
    QPixmap pm(size);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn on part
    // of it.
    pm.fill(Qt::transparent);
    return pm;
}

// Draws glow, glass and base in that order, all scaled by r, the radius of the glass. The glow
// reaches 2.2 r from the centre and the base 1.4 r below it, so the caller has to leave that much
// room. Pen and brush are left changed: set both again before drawing more.
void drawBulb(QPainter &p, const QPointF &centre, qreal r)
{
    QRadialGradient glow(centre, r * 2.2);
    glow.setColorAt(0, QColor(255, 230, 120, 150));
    // Same colour with zero opacity, so the glow fades out without a visible rim.
    glow.setColorAt(1, QColor(255, 230, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, r * 2.2, r * 2.2);

    // The gradient's centre is moved up and to the left, which puts the highlight there and makes
    // the glass look round.
    QRadialGradient glass(centre - QPointF(r * 0.3, r * 0.3), r * 1.2);
    glass.setColorAt(0, QColor(255, 252, 220));
    glass.setColorAt(1, QColor(255, 200, 40));
    p.setBrush(glass);
    p.setPen(QPen(QColor(200, 140, 0), r * 0.06));
    p.drawEllipse(centre, r, r);

    // With r = 100 the base runs from 85 to 140 below the centre. It starts above the lower edge
    // of the glass, at 100, and covers it, so no gap shows between them.
    const QRectF base(centre.x() - r * 0.42, centre.y() + r * 0.85, r * 0.84, r * 0.55);
    p.setBrush(QColor(120, 130, 150));
    p.setPen(QPen(QColor(80, 90, 110), r * 0.05));
    p.drawRoundedRect(base, r * 0.12, r * 0.12);
    p.setPen(QPen(QColor(200, 205, 215), r * 0.06));
    p.drawLine(QPointF(base.left() + r * 0.08, base.top() + base.height() / 3),
               QPointF(base.right() - r * 0.08, base.top() + base.height() / 3));
    p.drawLine(QPointF(base.left() + r * 0.08, base.top() + 2 * base.height() / 3),
               QPointF(base.right() - r * 0.08, base.top() + 2 * base.height() / 3));
}

} // namespace

// Needs a size with some area, since an empty pixmap cannot be painted on. No transparent fill is
// needed, because the gradient covers the whole picture.
QPixmap banner(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0, 60, 160));
    g.setColorAt(0.55, QColor(0, 102, 255));
    g.setColorAt(1, QColor(60, 160, 255));
    p.fillRect(pm.rect(), g);
    p.setBrush(Qt::NoBrush);
    // Rings around a point right of the middle, growing wider, thicker and fainter: at height 100
    // the radii go from 60 to 285, the pens from 2 to 7 and the opacity from 28 down to 13. Even
    // the smallest is taller than the strip, so arcs are seen rather than circles.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 28 - i * 3), 2 + i));
        const qreal r = size.height() * (0.6 + i * 0.45);
        p.drawEllipse(QPointF(size.width() * 0.82, size.height() * 0.5), r, r);
    }
    return pm;
}

QPixmap logo(int side)
{
    QPixmap pm = transparent(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    QRadialGradient disc(QPointF(s * 0.4, s * 0.35), s * 0.7);
    disc.setColorAt(0, QColor(255, 255, 255));
    disc.setColorAt(1, QColor(200, 225, 255));
    p.setPen(QPen(QColor(255, 255, 255), s * 0.04));
    p.setBrush(disc);
    // At side 100 the disc spans 4 to 96 and its pen, 4 wide, adds 2 on either side, so the
    // outline is not cut off.
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    drawBulb(p, QPointF(s * 0.5, s * 0.4), s * 0.22);
    // Three rays: the light of research.
    p.setPen(QPen(QColor(0, 102, 255), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    // At side 100 the middle ray runs from (50, 13) up to (50, 6) and the left one from (28, 18)
    // to (20, 12); qAbs(i) lowers the outer two to follow the curve of the bulb.
    for (int i = -1; i <= 1; ++i) {
        const QPointF from(s * 0.5 + i * s * 0.22, s * 0.13 + qAbs(i) * s * 0.05);
        const QPointF to(s * 0.5 + i * s * 0.3, s * 0.06 + qAbs(i) * s * 0.06);
        p.drawLine(from, to);
    }
    return pm;
}

// Books and flask take x from the width and y from the height, so they stretch with the picture;
// the background circle and the bulb take their radii from the width and stay round.
QPixmap startIllustration(const QSize &size)
{
    QPixmap pm = transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QRadialGradient back(QPointF(w * 0.5, h * 0.45), w * 0.55);
    back.setColorAt(0, QColor(225, 238, 255));
    back.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawEllipse(QPointF(w * 0.5, h * 0.45), w * 0.55, w * 0.55);

    // A stack of books.
    const QColor books[] = {QColor(0, 102, 255), QColor(255, 150, 0), QColor(40, 170, 90)};
    // Stacked from the bottom up: at height 200 the tops are at 156, 138 and 120 and a book is 17
    // high, which leaves 1 between them.
    for (int i = 0; i < 3; ++i) {
        const QRectF r(w * (0.12 + i * 0.03), h * (0.78 - i * 0.09), w * 0.62, h * 0.085);
        p.setBrush(books[i]);
        p.setPen(QPen(books[i].darker(140), 1.5));
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(QColor(250, 250, 245));
        p.setPen(Qt::NoPen);
        // The pale strip near the right end stands for the pages.
        p.drawRect(QRectF(r.right() - w * 0.05, r.top() + 3, w * 0.04, r.height() - 6));
    }

    // A flask on the books.
    QPainterPath flask;
    const qreal fx = w * 0.3;
    // Bottom of the flask, equal to the top of the highest book: 0.78 - 2 * 0.09 = 0.6. Move both
    // together.
    const qreal fy = h * 0.6;
    flask.moveTo(fx - w * 0.03, fy - h * 0.26);
    flask.lineTo(fx + w * 0.03, fy - h * 0.26);
    flask.lineTo(fx + w * 0.03, fy - h * 0.15);
    flask.lineTo(fx + w * 0.12, fy);
    flask.lineTo(fx - w * 0.12, fy);
    flask.lineTo(fx - w * 0.03, fy - h * 0.15);
    flask.closeSubpath();
    p.setBrush(QColor(235, 245, 255, 220));
    p.setPen(QPen(QColor(70, 110, 170), 2));
    p.drawPath(flask);
    QPainterPath liquid;
    // At this height the flask's wall is about 0.087 w from its axis, so 0.085 keeps the liquid
    // just inside.
    liquid.moveTo(fx - w * 0.085, fy - h * 0.055);
    liquid.lineTo(fx + w * 0.085, fy - h * 0.055);
    liquid.lineTo(fx + w * 0.115, fy - 2);
    liquid.lineTo(fx - w * 0.115, fy - 2);
    liquid.closeSubpath();
    p.setBrush(QColor(0, 160, 230, 180));
    p.setPen(Qt::NoPen);
    p.drawPath(liquid);

    drawBulb(p, QPointF(w * 0.64, h * 0.3), w * 0.13);
    return pm;
}

QPixmap aboutIllustration(const QSize &size)
{
    QPixmap pm = transparent(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF sheet(w * 0.12, h * 0.2, w * 0.76, h * 0.75);
    p.setBrush(QColor(250, 252, 255));
    p.setPen(QPen(QColor(150, 170, 200), 1.5));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(QPen(QColor(170, 190, 220), 2));
    // Lines of text at 45 to 85 percent of the sheet's height; the second and fourth are 14 pixels
    // shorter, like uneven lines.
    for (int i = 0; i < 5; ++i) {
        const qreal y = sheet.top() + sheet.height() * (0.45 + i * 0.1);
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.right() - 8 - (i % 2) * 14, y));
    }
    const int side = int(qMin(w, h) * 0.55);
    // Drawn last, over the top edge of the sheet: at 200 by 200 the logo is 110 wide, starts at x
    // 45 and reaches down to 110, while the sheet begins at 40.
    p.drawPixmap(QPointF((w - side) / 2.0, 0), logo(side));
    return pm;
}

} // namespace lumo::pictures
