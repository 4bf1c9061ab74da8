// The start of the turtle console: the application title and its five windows, created in the
// order the program relies on (the first one is the main window), and the program file named on
// the command line, run once every window is there. Running the loop is the caller's.
#pragma once

#include <QString>

namespace platform {
class Application;
}

namespace kavrino {

// `programFile`: empty when none was named.
void startProgram(platform::Application& application, const QString& programFile = {});

} // namespace kavrino
