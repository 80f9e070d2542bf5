#include "widgets/phoneedit.h"

#include "school/phonemask.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace lumo {
namespace {

bool hasMaskShape(const QString &text)
{
    if (text.size() != kEmptyPhone.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar mask = kEmptyPhone.at(i);
        if (mask == QLatin1Char('_') ? !(text.at(i).isDigit() || text.at(i) == mask) : text.at(i) != mask)
            return false;
    }
    return true;
}

// Focus that moves because another window or a pop-up took over is not the user
// leaving the field.
bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

PhoneEdit::PhoneEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(kPhoneInputMask);
    m_entryText = displayText();
}

QString PhoneEdit::storedText() const
{
    return phoneState(displayText()) == PhoneState::Empty ? QString() : displayText();
}

void PhoneEdit::setStoredText(const QString &text)
{
    clear();
    if (hasMaskShape(text)) {
        // setText() would close up the blanks of an empty area code.
        for (int i = 0; i < text.size(); ++i) {
            if (kEmptyPhone.at(i) == QLatin1Char('_') && text.at(i).isDigit()) {
                setSelection(i, 1);
                insert(QString(text.at(i)));
            }
        }
    } else if (!text.isEmpty()) {
        setText(text);
    }
    setCursorPosition(0);
    setModified(false);
    m_entryText = displayText();
}

bool PhoneEdit::refusesToLeave() const
{
    return isModified() && phoneState(displayText()) == PhoneState::Incomplete;
}

void PhoneEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_refocusing && !isWindowSwitch(event->reason()))
        m_entryText = displayText();
    QLineEdit::focusInEvent(event);
}

void PhoneEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_refocusing || isWindowSwitch(event->reason()) || !refusesToLeave())
        return;
    // Taking the focus back inside the focus change itself would confuse it.
    m_refocusing = true;
    m_dropPending = false;
    QTimer::singleShot(0, this, [this] {
        if (m_dropPending) {
            m_dropPending = false;
            m_refocusing = false;
            return;
        }
        if (isVisible() && isEnabled() && refusesToLeave()) {
            setFocus(Qt::OtherFocusReason);
            m_refocusing = false;
            emit incompleteLeft();
            m_complainedAt.start();
        }
        m_refocusing = false;
    });
}

bool PhoneEdit::claimComplaint()
{
    if (m_refocusing)
        m_dropPending = true;
    // The message box of the refusal has just closed: the click that left the field
    // arrives now, and its save must not say the same again.
    return m_complainedAt.isValid() && m_complainedAt.elapsed() < 500;
}

void PhoneEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && (isModified() || displayText() != m_entryText)) {
        const QString entry = m_entryText;
        setStoredText(entry);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace lumo
