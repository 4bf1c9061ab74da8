// Kavrino: the turtle console, with an optional program file to run. The windows and everything
// they do live in kavrino_lib.
#include "kavrino/Program.h"
#include "platform/Application.h"
#include "platform/system/FontConfigurationPreload.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    platform::preloadFontConfiguration();
    QApplication qtApplication(argc, argv);
    platform::Application application;
    // "Kavrino program.txt" runs the program once the window is up.
    const QStringList arguments = QCoreApplication::arguments();
    kavrino::startProgram(application, arguments.size() > 1 ? arguments.at(1) : QString());
    return application.run();
}
