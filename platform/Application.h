// The application object: its title and help file, the windows it creates in order (the first
// is the main window), the message loop and the request to terminate. One per program.
#pragma once

#include "platform/system/FontConfigurationPreload.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The title on the task bar and the caption of message boxes.
    static void setTitle(const QString& title);
    static QString title();

    static void setHelpFile(const QString& fileName);
    static QString helpFile();

    // Creates a window of type Form; the first window created becomes the main window. Windows,
    // message boxes and dialogs start in the default window font.
    template <typename Form> void createForm(Form*& instance)
    {
        prepareForWindows();
        instance = new Form();
        adopt(instance);
    }

    // Runs `work` in run(), once the main window is on the screen and before the program takes any
    // input, so that what the first sight of the main window can do without does not delay it.
    // The works run in the order they were asked for, after the windows createForm made.
    void onceShown(std::function<void()> work) { pendingWork_.push_back(std::move(work)); }

    // Creates a window of type Form once the main window is on the screen (see onceShown).
    template <typename Form> void createFormOnceShown(Form*& instance)
    {
        onceShown([this, &instance] { createForm(instance); });
    }

    QWidget* mainForm() const;

    // Shows the main window, does the work left for then, and runs the message loop until
    // the application terminates.
    int run();

    // Closes every window and ends the message loop once the running handler has returned.
    static void terminate();

private:
    void prepareForWindows();
    void adopt(QWidget* form);
    void doPendingWork();

    std::vector<QWidget*> forms_;
    std::vector<std::function<void()>> pendingWork_;
};

} // namespace platform
