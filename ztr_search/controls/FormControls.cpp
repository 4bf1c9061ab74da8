#include "ztr_search/controls/FormControls.h"

#include "platform/controls/Keys.h"

#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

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
    platform::enterPressesWhenFocused(result);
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
    // Swallows the Esc that a dialog would take for its Cancel button.
    platform::takeKeys(window, [](const QKeyEvent& key) { return key.matches(QKeySequence::Cancel); });
}
