// Keys as the original platform's controls take them: Enter is the main keyboard's key or the
// keypad's, and on a button that has the focus it presses that button, as Space does. Qt presses
// a focused button on Enter only where it may become a dialog's default, and then Enter in a field
// presses it too. A window or control may also take a key for itself before Qt handles it.
#pragma once

#include <functional>

class QKeyEvent;
class QObject;
class QPushButton;

namespace platform {

// Enter, the main keyboard's or the keypad's, with no Shift, Ctrl or Alt.
bool isEnter(const QKeyEvent& key);

// Shows `take` each key pressed in `watched`, or in a child that leaves the key to it; a key for
// which it returns true goes no further. As long as `watched` lives.
void takeKeys(QObject* watched, std::function<bool(const QKeyEvent&)> take);

// Enter on `button`, while it has the focus, presses it; Enter elsewhere never does.
void enterPressesWhenFocused(QPushButton* button);

} // namespace platform
