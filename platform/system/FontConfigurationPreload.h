// Fontconfig reads the whole of its configuration, dozens of files, the first time a program
// measures text: longer than a bare Qt window takes to start. A program that starts the preload
// first thing in main has it read on a thread of its own while Qt connects to the display and
// loads its plugins; Application::createForm waits for it before making a window, which measures
// text at once.
#pragma once

namespace platform {

void preloadFontConfiguration();

// Returns once the preload has finished; at once when none was started.
void waitForFontConfiguration();

} // namespace platform
