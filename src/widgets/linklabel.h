#pragma once

#include <QColor>
#include <QLabel>

namespace lumo {

// The one way to make a link label: underlined, coloured, hand cursor, clicked on release
// of the left button over it, or with Enter or Space once Tab has reached it.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, const QColor &colour = QColor(0, 102, 255), QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace lumo
