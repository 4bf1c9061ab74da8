/*
 * Keeps all lines in a string list and maps the vertical scroll bar's value straight to the first
 * visible line, one step per line. updateScrollRange has to run whenever the line count, the line
 * height or the viewport size changes, because the range is the line count less the lines that
 * fit. Painting covers only the rows from topIndex to one past those that fit. Every selection
 * change goes through setCurrentRow, which scrolls just enough to bring the chosen line into view.
 */
#include "platform/controls/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace platform {

ListBox::ListBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
}

void ListBox::addItem(const QString& text)
{
    items_.append(text);
    updateScrollRange();
    // Only a line that lands in view needs painting.
    if (count() - 1 < topIndex() + rowsInView() + 1)
        viewport()->update();
}

void ListBox::clear()
{
    items_.clear();
    currentRow_ = -1;
    updateScrollRange();
    viewport()->update();
}

void ListBox::setItemHeight(int pixels)
{
    itemHeight_ = std::max(1, pixels);
    updateScrollRange();
    viewport()->update();
}

void ListBox::setCurrentRow(int row)
{
    // Any row out of range, -1 among them, clears the selection.
    currentRow_ = (row >= 0 && row < count()) ? row : -1;
    if (currentRow_ >= 0) {
        // Scrolls up so the row becomes the top line, or down so it becomes the last whole line in
        // view: with 5 rows in view and top 0, row 7 sets the top to 7 - 5 + 1 = 3.
        if (currentRow_ < topIndex())
            verticalScrollBar()->setValue(currentRow_);
        else if (currentRow_ >= topIndex() + rowsInView())
            verticalScrollBar()->setValue(currentRow_ - rowsInView() + 1);
    }
    viewport()->update();
}

int ListBox::topIndex() const
{
    return verticalScrollBar()->value();
}

int ListBox::rowsInView() const
{
    // Counts whole rows only, and at least one, so paging never steps by zero: a 60-pixel viewport
    // with 13-pixel lines holds 4.
    return std::max(1, viewport()->height() / itemHeight_);
}

void ListBox::updateScrollRange()
{
    const int rows = rowsInView();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(rows);
    // The highest top line is the one whose view ends at the last line: 10 lines with 4 in view
    // give a range of 0 to 6.
    bar->setRange(0, std::max(0, count() - rows));
}

void ListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int top = topIndex();
    // Goes one row past those that fit fully, for the partly visible line at the bottom.
    const int last = std::min(count(), top + rowsInView() + 1);
    const int width = viewport()->width();
    for (int row = top; row < last; ++row) {
        const QRect line(0, (row - top) * itemHeight_, width, itemHeight_);
        const bool selected = row == currentRow_;
        if (selected)
            painter.fillRect(line, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(
            line.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, items_.at(row));
    }
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // A click below the last line selects nothing and leaves the selection as it was.
    const int row = topIndex() + static_cast<int>(event->position().y()) / itemHeight_;
    if (row < count())
        setCurrentRow(row);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // With no selection, the step counts from just above the top line, so Down selects the top
    // line in view.
    const int row = currentRow_ < 0 ? topIndex() - 1 : currentRow_;
    switch (event->key()) {
    case Qt::Key_Up: setCurrentRow(std::max(0, row - 1)); break;
    // On an empty list count() - 1 is -1, which setCurrentRow takes as no selection.
    case Qt::Key_Down: setCurrentRow(std::min(count() - 1, row + 1)); break;
    case Qt::Key_PageUp: setCurrentRow(std::max(0, row - rowsInView())); break;
    case Qt::Key_PageDown: setCurrentRow(std::min(count() - 1, row + rowsInView())); break;
    case Qt::Key_Home: setCurrentRow(0); break;
    case Qt::Key_End: setCurrentRow(count() - 1); break;
    // Other keys go to the base class; the keys handled above stop here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}

} // namespace platform

// Compiled here rather than in one shared object, so that a program links only the parts it uses.
#include "moc_ListBox.cpp"
