// Two keys as desktop programs take them, which Qt's widgets on Linux do not: Alt with a
// character key is a command key, never typing, so a mnemonic nobody answers leaves a field's
// text alone; and F10 opens a window's menu bar, the keyboard's way into it.
#pragma once

namespace platform {

// For the whole application, once; the Application does it as it is made.
void useKeyboardConventions();

} // namespace platform
