/*
 * Rests on one filter object, parented to the watched object so that it lives as long as it. The
 * filter hands each key press to a callback and swallows the key when the callback returns true.
 * enterPressesWhenFocused uses it to click a focused button on Enter.
 */
#include "platform/controls/Keys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

class KeyTaker : public QObject {
public:
    KeyTaker(QObject* watched, std::function<bool(const QKeyEvent&)> take)
        : QObject(watched)
        , take_(std::move(take))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && take_(*static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(const QKeyEvent&)> take_;
};

} // namespace

bool isEnter(const QKeyEvent& key)
{
    // Masking out the keypad flag lets the keypad's Enter count; any other modifier rules it out.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void takeKeys(QObject* watched, std::function<bool(const QKeyEvent&)> take)
{
    new KeyTaker(watched, std::move(take));
}

void enterPressesWhenFocused(QPushButton* button)
{
    // Without auto-default the button never becomes a dialog's default, so the filter below is its
    // only way to be pressed by Enter.
    button->setAutoDefault(false);
    takeKeys(button, [button](const QKeyEvent& key) {
        if (!isEnter(key))
            return false;
        button->click();
        return true;
    });
}

} // namespace platform
