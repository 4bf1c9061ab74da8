// The console's windows as assistive technology sees them: a Polish name and description for every
// control, each new line of the text screen announced, and the turtle's state told by the canvas.
// A label whose text changes keeps its text as its name, so that what it shows is what is read.
#pragma once

#include <QString>

class QWidget;
class TAboutBox;
class TForm1;
class TForm3;
class TForm4;
class TOKBottomDlg;

namespace kavrino {

class Turtle;

void describeMainWindow(TForm1& form);
void describeAboutBox(TAboutBox& form);
void describeReference(TForm3& form);
void describeTextEditor(TForm4& form);
void describePrintProgress(TOKBottomDlg& form);

// Announces a line just added to the text screen; the focus stays where it is.
void announceNewLine(QWidget& textScreen, const QString& line);

// "Żółw: x 412, y 208, kierunek 90, pisak opuszczony"
QString turtleDescription(const Turtle& turtle);

} // namespace kavrino
