// Enter as the original platform reads it: the main keyboard's key or the keypad's, and on a
// button that has the focus it presses that button, as Space does. Qt presses a focused button
// on Enter only where it may become a dialog's default, and then Enter in a field presses it too.
#pragma once

class QKeyEvent;
class QPushButton;

namespace platform {

// Enter, the main keyboard's or the keypad's, with no Shift, Ctrl or Alt.
bool isEnter(const QKeyEvent& key);

// Enter on `button`, while it has the focus, presses it; Enter elsewhere never does.
void enterPressesWhenFocused(QPushButton* button);

} // namespace platform
