/*
 * Makes Enter press a focused button through an event filter owned by that button; isEnter decides
 * which key events count as Enter.
 */
#include "platform/EnterKey.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)))
            return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

} // namespace

bool isEnter(const QKeyEvent& key)
{
    // The keypad modifier is masked off so keypad Enter counts; Shift, Ctrl or Alt rejects it.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void enterPressesWhenFocused(QPushButton* button)
{
    // Without autoDefault the button never becomes a dialog's default.
    button->setAutoDefault(false);
    button->installEventFilter(new EnterPressesButton(button));
}

} // namespace platform
