// The original's editable drop-down box selects all its text whenever it gets the focus, when its
// window opens as much as by Tab, so that the first key typed replaces a prompt such as
// "Wybierz". A click into the text still puts the caret where it was clicked.
#pragma once

class QComboBox;

namespace platform {

void selectWholeTextOnFocus(QComboBox* box);

} // namespace platform
