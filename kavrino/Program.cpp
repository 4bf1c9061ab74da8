#include "kavrino/Program.h"

#include "kavrino/TurtlePictures.h"
#include "kavrino/Unit1.h"
#include "kavrino/Unit2.h"
#include "kavrino/Unit3.h"
#include "kavrino/Unit4.h"
#include "kavrino/Unit5.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"

#include <QApplication>

namespace kavrino {

void startProgram(platform::Application& application, const QString& programFile)
{
    platform::Application::setTitle(QStringLiteral("Kavrino"));
    application.createForm(Form1);
    // The console is all the user sees at first; its icon and the other windows are made once it
    // is up. Every window carries the turtle.
    application.onceShown([] { QApplication::setWindowIcon(turtleIcon()); });
    application.createFormOnceShown(Form3);
    application.createFormOnceShown(AboutBox);
    application.createFormOnceShown(Form4);
    application.createFormOnceShown(OKBottomDlg);
    // A line of the program may open any of the windows, so it waits for all of them.
    if (!programFile.isEmpty())
        application.onceShown(
            [programFile] { platform::runGuarded([&] { Form1->programs().runFileNamed(programFile); }); });
}

} // namespace kavrino
