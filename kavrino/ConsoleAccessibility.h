// The main window as assistive technology sees it: a Polish name and description for every
// control, each new line of the text screen announced, and the turtle's state told by the canvas.
#pragma once

#include <QString>

class QWidget;
class TForm1;

namespace kavrino {

class Turtle;

void describeMainWindow(TForm1& form);

// Announces a line just added to the text screen; the focus stays where it is.
void announceNewLine(QWidget& textScreen, const QString& line);

// "Żółw: x 412, y 208, kierunek 90, pisak opuszczony"
QString turtleDescription(const Turtle& turtle);

} // namespace kavrino
