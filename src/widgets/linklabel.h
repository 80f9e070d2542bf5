#pragma once

#include <QColor>
#include <QLabel>

namespace lumo {

// A label acting as a link: underlined, coloured, hand cursor, clicked on release of
// the left button over it.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, const QColor &colour = QColor(0, 102, 255), QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace lumo
