#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QString>

namespace lumo {

// A phone number field with the mask "(___)___-__-__". Once the user has changed it,
// it cannot be left while some of the seven required digits are missing (a wholly
// empty mask may be left, so that a number can be removed); Escape brings back the
// value it had when the user entered it.
class PhoneEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PhoneEdit(QWidget *parent = nullptr);

    // The displayed text; the empty mask gives an empty text.
    QString storedText() const;
    // Puts a stored number back through the mask, position by position, so that
    // an empty area code stays where it was; counts as unchanged.
    void setStoredText(const QString &text);

    // A save that found this number incomplete shows the one message about it: a refusal
    // still on its way is dropped. True when the field has just shown its own message.
    bool claimComplaint();

signals:
    // The user tried to leave the field with an incomplete number; the focus stays.
    void incompleteLeft();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool refusesToLeave() const;

    QString m_entryText;
    bool m_refocusing = false;
    bool m_dropPending = false;
    QElapsedTimer m_complainedAt;
};

} // namespace lumo
