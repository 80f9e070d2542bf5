#pragma once

#include <QPixmap>
#include <QWidget>

namespace lumo {

// A fixed-height strip painted with the banner picture; its children sit on top.
class BannerPanel : public QWidget
{
    Q_OBJECT
public:
    BannerPanel(int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace lumo
