// Whether every text a window shows is whole: measured in the font each widget draws it in, against
// the room the style gives it, as a user would see it cut off or run into its neighbour.
#pragma once

#include <QStringList>

class QWidget;

namespace testing {

// One line for each text in `window` that does not fit: labels, buttons, check and radio buttons,
// group titles, the text of drop-down boxes and the lines of lists, as they are now. Labels must
// also end before the next control to their right, and the controls of a group stay inside its
// frame. Hidden widgets are passed over.
QStringList textsThatDoNotFit(const QWidget* window);

// Whether `window`, as it stands, lies within the screen it is on; a window larger than the
// screen stands at the screen's top-left corner. An empty text when it does.
QString windowOffScreen(const QWidget* window);

} // namespace testing
