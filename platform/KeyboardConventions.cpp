#include "platform/KeyboardConventions.h"

#include "platform/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

namespace platform {

namespace {

// Alt with a character, as it reaches a field once no shortcut took it. AltGr, which types a
// layout's third-level characters (the Polish ones among them), is reported as a modifier of its
// own and types as before.
bool isUnansweredAltCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        && !key.text().isEmpty() && key.text().front().isPrint();
}

// Line edits, text boxes, editable combo boxes and spin boxes: whatever takes typed text.
bool takesText(const QObject* receiver)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

QMenuBar* menuBarOf(const QWidget* window)
{
    const auto* main = qobject_cast<const QMainWindow*>(window);
    auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    return bar && bar->isVisible() ? bar : nullptr;
}

bool opensMenuBar(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Opens the first menu that can open, as the mouse would.
bool openFirstMenu(QMenuBar* bar)
{
    for (QAction* menu : bar->actions())
        if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
            bar->setActiveAction(menu);
            return true;
        }
    return false;
}

class KeyboardConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = *static_cast<const QKeyEvent*>(event);
        if (isUnansweredAltCharacter(key))
            return takesText(receiver);
        if (opensMenuBar(key)) {
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            QMenuBar* bar = widget ? menuBarOf(widget->window()) : nullptr;
            return bar && openFirstMenu(bar);
        }
        return false;
    }
};

} // namespace

void useKeyboardConventions()
{
    filterApplicationEvents<KeyboardConventions>();
}

} // namespace platform
