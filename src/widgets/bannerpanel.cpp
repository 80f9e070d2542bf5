/*
 * Paints the strip from a cached pixmap, which is drawn again when its size differs from the
 * widget's, so the first paint and each resize rebuild it.
 */
#include "widgets/bannerpanel.h"

#include "widgets/pictures.h"

#include <QPainter>

namespace lumo {

BannerPanel::BannerPanel(int height, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BannerPanel::paintEvent(QPaintEvent *)
{
    if (m_picture.size() != size())
        m_picture = pictures::banner(size());
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace lumo
