#pragma once

#include <QComboBox>

namespace lumo {

// The age-group chooser cb_group: entries drawn by GroupItemDelegate, the closed box
// showing caption and description too. closedUp() fires when the drop-down closes,
// whether or not the choice changed, and when the choice is changed by key or wheel.
class GroupChooser : public QComboBox
{
    Q_OBJECT
public:
    explicit GroupChooser(QWidget *parent = nullptr);

    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void closedUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace lumo
