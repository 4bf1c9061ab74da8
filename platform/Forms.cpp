/*
 * Decides which window owns dialogs and keeps windows on the screen. showForm records the window
 * it brings forward. dialogParent prefers that window while it stays visible and no focus change
 * has come since, and otherwise uses the active window. DialogOwner takes that parent for one
 * dialog and brings it back to the front afterwards. keepOnScreen pulls a window's frame into the
 * screen's available area; centreOnScreen uses it, and an application event filter applies it to
 * each top-level window as it is shown.
 */
#include "platform/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// The window showForm last brought to the front, until the window system next moves the
// activation anywhere: meanwhile it is the one the user is looking at.
QPointer<QWidget>& broughtToFront()
{
    static QPointer<QWidget> last;
    // Connected once, on the first call, so a QGuiApplication must already exist; any change of
    // focus window clears the remembered one.
    static const bool forgottenOnActivation = [] {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [] { last = nullptr; });
        return true;
    }();
    Q_UNUSED(forgottenOnActivation);
    return last;
}

} // namespace

QWidget* dialogParent()
{
    const QPointer<QWidget>& front = broughtToFront();
    // A remembered window that has since been hidden is passed over.
    if (front && front->isVisible())
        return front;
    return QApplication::activeWindow();
}

DialogOwner::DialogOwner()
    : window_(dialogParent())
{
}

DialogOwner::~DialogOwner()
{
    // Nothing is done without an owner, when the owner is hidden, or when it is already active
    // again.
    if (!window_ || !window_->isVisible() || QApplication::activeWindow() == window_)
        return;
    window_->raise();
    window_->activateWindow();
}

void showForm(QWidget* form)
{
    // Read before show() so that the custom activation event below goes only to a form that was
    // not already active.
    const bool wasActive = form->isVisible() && form->isActiveWindow();
    broughtToFront() = form;
    form->show();
    form->raise();
    form->activateWindow();
    if (!wasActive) {
        QEvent activation(formActivationEvent());
        QCoreApplication::sendEvent(form, &activation);
    }
}

QEvent::Type formActivationEvent()
{
    // Registered once; every call returns the same type number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void makeReadOnlyField(QLineEdit* field)
{
    field->setReadOnly(true);
    // Click focus only, so Tab skips the field; its background takes the button colour to show it
    // is not editable.
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = field->palette();
    colours.setBrush(QPalette::Base, colours.button());
    field->setPalette(colours);
}

void centreOnScreen(QWidget* form)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
    keepOnScreen(form);
}

void keepOnScreen(QWidget* form)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen || form->isMaximized() || form->isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = form->frameGeometry();
    const auto within = [](int start, int length, int roomStart, int roomLength) {
        // A window larger than the room starts at the room's edge; otherwise it is clamped. For a
        // frame at x 1900, 400 wide, on a screen from 0 to 1920: clamp(1900, 0, 1520) gives 1520.
        return length > roomLength ? roomStart : std::clamp(start, roomStart, roomStart + roomLength - length);
    };
    const QPoint place(within(frame.x(), frame.width(), available.x(), available.width()),
        within(frame.y(), frame.height(), available.y(), available.height()));
    if (place != frame.topLeft())
        form->move(place);
}

namespace {

class OnScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Before the window system maps it, so that it never shows off the screen first.
        if (event->type() == QEvent::Show && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            // Popups and tooltips place themselves and are left alone.
            if (widget->isWindow() && !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
                keepOnScreen(widget);
        }
        // Always false, so the Show event still reaches the window.
        return false;
    }
};

} // namespace

void keepWindowsOnScreen()
{
    filterApplicationEvents<OnScreenKeeper>();
}

namespace {

// Watches a window for its first paint: the one with the exposure, or the update request after it.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(window)
        , context_(context)
        , then_(std::move(then))
    {
        // Parented to the window, so if the window is destroyed before it paints, the watch is
        // destroyed with it and `then` never runs.
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::UpdateRequest)
            return false;
        // Removed on the first paint or update request, so later paints are not watched.
        watched->removeEventFilter(this);
        // Queued, so that the painting under way finishes first.
        if (context_)
            QTimer::singleShot(0, context_, std::move(then_));
        // Deferred deletion, because this object is still inside its own filter call.
        deleteLater();
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

} // namespace

void afterFirstPaint(QWidget* window, QObject* context, std::function<void()> then)
{
    new FirstPaintWatch(window, context, std::move(then));
}

} // namespace platform
