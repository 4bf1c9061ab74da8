#include "ztr_search/FormControls.h"

#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

namespace {

// Enter presses the button that has the focus, as Space does. Qt leaves that to buttons that
// may become the window's default, which these are not, so that Enter in a field presses none.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)))
            return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

// A lowered line along the top edge of its area, shadow over highlight; Qt's own line frames
// draw in the middle of their height.
class TopLine : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width() - 1, 1);
    }
};

// Swallows the Esc that a dialog would take for its Cancel button.
class EscapeKeepsOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    }
};

} // namespace

QLabel* placedLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* result = new QLabel(text, parent);
    result->move(left, top);
    result->adjustSize();
    return result;
}

QPushButton* placedButton(const QString& text, const QString& hint, QWidget* parent, QRect geometry)
{
    auto* result = new QPushButton(text, parent);
    result->setGeometry(geometry);
    result->setToolTip(hint);
    result->setAutoDefault(false);
    result->installEventFilter(new EnterPressesButton(result));
    return result;
}

QFrame* placedTopLine(QWidget* parent, QRect geometry)
{
    auto* result = new TopLine(parent);
    result->setGeometry(geometry);
    return result;
}

void keepOpenOnEscape(QDialog* window)
{
    window->installEventFilter(new EscapeKeepsOpen(window));
}
