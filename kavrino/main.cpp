// Kavrino: the turtle console. The windows and everything they do live in kavrino_lib.
#include "kavrino/Program.h"
#include "platform/Application.h"
#include "platform/system/FontConfigurationPreload.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    platform::preloadFontConfiguration();
    QApplication qtApplication(argc, argv);
    platform::Application application;
    kavrino::startProgram(application);
    return application.run();
}
