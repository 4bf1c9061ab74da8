// Small helpers for top-level windows as the programs use them.
#pragma once

#include <QEvent>
#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace platform {

// Makes the window visible and brings it to the front, without waiting for it. Unless the window
// was already the active one, it is also sent formActivationEvent().
void showForm(QWidget* form);

// Tells a window that showForm has just asked for it to become the active window. Whether and when
// the window system grants that varies: without a window manager, or with a modal dialog opened at
// once, the activation may never come. A window that starts work when it becomes active takes this
// event as its activation as well.
QEvent::Type formActivationEvent();

// An edit box the program fills and the user only reads: read-only, passed over by the Tab key,
// and in the colour of a button face.
void makeReadOnlyField(QLineEdit* field);

// Moves the window so that it stands in the centre of the screen it is on.
void centreOnScreen(QWidget* form);

// Calls `then` once from the message loop after `window` has painted itself for the first time,
// by when the window system has mapped and exposed it; not at all once `context` is gone.
void afterFirstPaint(QWidget* window, QObject* context, std::function<void()> then);

} // namespace platform
