// Small helpers for top-level windows as the programs use them.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QObject;

namespace platform {

// Makes the window visible and brings it to the front, without waiting for it. Unless the window
// was already the active one, it is also sent formActivationEvent().
void showForm(QWidget* form);

// The window a dialog opened now belongs to: the active window, or the one showForm has just
// brought to the front while the window system has not yet activated it.
QWidget* dialogParent();

// For the life of a modal dialog: the window it stands over (dialogParent()), which gets the
// activation back when the dialog closes, as an owner window does. A window shown just before the
// dialog opened never had it: the window system would otherwise give it to the one behind.
class DialogOwner {
public:
    DialogOwner();
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
};

// Tells a window that showForm has just asked for it to become the active window. Whether and when
// the window system grants that varies: without a window manager, or with a modal dialog opened at
// once, the activation may never come. A window that starts work when it becomes active takes this
// event as its activation as well.
QEvent::Type formActivationEvent();

// An edit box the program fills and the user only reads: read-only, passed over by the Tab key,
// and in the colour of a button face.
void makeReadOnlyField(QLineEdit* field);

// Moves the window so that it stands in the centre of the screen it is on; one larger than the
// screen stands at its top-left corner.
void centreOnScreen(QWidget* form);

// Moves the window, where it would stand partly off the screen it is on, the least way that puts
// it wholly on it; a window larger than the screen goes to the screen's top-left corner. The
// layouts' places were chosen for a larger screen than a small or scaled one offers.
void keepOnScreen(QWidget* form);

// Installs a `Filter` made for the running application as its event filter, once for each
// application: the filter goes with the application it was made for, so a later one (each test's)
// gets one of its own.
template <typename Filter> void filterApplicationEvents()
{
    static QPointer<Filter> filter;
    if (filter)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

// From now on every window of the application is kept on its screen (keepOnScreen) as it is shown.
void keepWindowsOnScreen();

// Calls `then` once from the message loop after `window` has painted itself for the first time,
// by when the window system has mapped and exposed it; not at all once `context` is gone.
void afterFirstPaint(QWidget* window, QObject* context, std::function<void()> then);

} // namespace platform
