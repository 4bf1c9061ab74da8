/*
 * A list view of fixed-height lines whose text is read on demand from a function, so a list of
 * hundreds of thousands of lines costs only what is painted. LineModel holds the count and the
 * function, and resets the view on each setLines. LineList lays the rows out itself in steps of
 * itemHeight_, with scroll bars that count lines, not pixels, and maps pixels to lines through
 * lineAt and firstShownLine. lineClicked fires on each change of the current line, by mouse or
 * key, and on a click on the line already current.
 */
#include "ztr_search/controls/LineList.h"

#include <QAbstractListModel>
#include <QCursor>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

// Keeps no lines, only their count and the function that makes them, so every data call reads its
// line again.
class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Inside a reset, so the view drops every index into the old list before the count changes.
    void setLines(qsizetype count, LineList::LineSource line)
    {
        beginResetModel();
        count_ = count;
        line_ = std::move(line);
        endResetModel();
    }
    // Out of range, a negative index too, gives an empty text without calling the source.
    QString line(qsizetype index) const { return index >= 0 && index < count_ ? line_(index) : QString(); }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(count_);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display and edit roles carry the line; other roles get an empty QVariant, so
        // the delegate uses its defaults.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // Painting cannot report a failure; reading the line in a handler reports it.
        try {
            return line(index.row());
        } catch (...) {
            return QString();
        }
    }

private:
    qsizetype count_ = 0;
    LineList::LineSource line_;
};

LineList::LineList(QWidget* parent)
    : QListView(parent)
    , model_(new LineModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // A reset leaves no current line, and that is not a click.
        if (!current.isValid())
            return;
        // Marks this press as reported, so the clicked signal at its release does not report it a
        // second time.
        reportedDuringPress_ = true;
        emit lineClicked();
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click on the line that is already current changes nothing the selection model reports.
        if (index.isValid() && !reportedDuringPress_)
            emit lineClicked();
    });
}

void LineList::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base class handles the press, because that is where the current line
    // changes and currentChanged may set the flag again.
    reportedDuringPress_ = false;
    QAbstractItemView::mousePressEvent(event);
}

void LineList::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseMoveEvent(event);
}

void LineList::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void LineList::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
}

void LineList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void LineList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
}

void LineList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void LineList::doItemsLayout()
{
    QAbstractItemView::doItemsLayout();
}

QSize LineList::viewportSizeHint() const
{
    return QAbstractItemView::viewportSizeHint();
}

QItemSelectionModel::SelectionFlags LineList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // As in a plain list box, the user cannot take the selection away: a click beside the lines,
    // or Ctrl with a click on the selected one, leaves it where it is.
    const QItemSelectionModel::SelectionFlags command = QAbstractItemView::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void LineList::setItemHeight(int pixels)
{
    // At least one pixel, since lineAt and wholeLinesShown divide by it. The scroll range depends
    // on it, hence updateGeometries.
    itemHeight_ = std::max(1, pixels);
    updateGeometries();
    viewport()->update();
}

void LineList::setLines(const QStringList& lines)
{
    // The lambda holds its own copy of the list, so the source outlives the caller's list.
    setLines(lines.size(), [lines](qsizetype index) { return lines.at(index); });
}

void LineList::setLines(qsizetype count, LineSource line)
{
    model_->setLines(count, std::move(line));
    // The scroll bar follows the new list at once, so that keys pressed before the next paint
    // already move within it.
    updateGeometries();
    // A new list starts at its first line, as a list box emptied and filled again does; the view
    // would otherwise keep the old list's place, which may be far down a list just as long.
    scrollToTop();
}

QStringList LineList::lines() const
{
    // Each line comes through the source, with nothing caught, so a source that throws passes the
    // failure on here, unlike in painting.
    QStringList all;
    all.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        all << line(i);
    return all;
}

qsizetype LineList::count() const
{
    return model_->rowCount();
}

QString LineList::line(qsizetype index) const
{
    return model_->line(index);
}

int LineList::itemIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LineList::setItemIndex(int index)
{
    // Out of range clears the selection but leaves the current index as it is.
    if (index < 0 || index >= model_->rowCount()) {
        clearSelection();
        return;
    }
    setCurrentIndex(model_->index(index));
}

int LineList::firstShownLine() const
{
    // The scroll bar's value is the index of the top line, since updateGeometries makes its range
    // and steps count lines.
    return verticalScrollBar()->value();
}

int LineList::wholeLinesShown() const
{
    // Whole lines only. E.g. a 100-pixel viewport at 16 pixels a line shows 6, and a viewport
    // shorter than one line still counts 1.
    return std::max(1, viewport()->height() / itemHeight_);
}

qsizetype LineList::lineAt(int y) const
{
    // Rounded down, also above the view.
    const int offset = y >= 0 ? y / itemHeight_ : -((itemHeight_ - 1 - y) / itemHeight_);
    // E.g. at 16 pixels a line, y 20 is one line below the top, and y -1 gives -((15+1)/16) = -1,
    // where plain division would give 0.
    return qsizetype(firstShownLine()) + offset;
}

QRect LineList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    // Lines above the top get a negative y; the rectangle is as wide as the viewport, since
    // nothing scrolls sideways.
    return { 0, (index.row() - firstShownLine()) * itemHeight_, viewport()->width(), itemHeight_ };
}

QModelIndex LineList::indexAt(const QPoint& point) const
{
    // A point beside or above the viewport, or below the last line, names no line, so
    // selectionCommand makes a click there change nothing.
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0)
        return {};
    const qsizetype line = lineAt(point.y());
    return line < count() ? model_->index(static_cast<int>(line)) : QModelIndex();
}

void LineList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int line = index.row();
    const int shown = wholeLinesShown();
    int top = firstShownLine();
    switch (hint) {
    case EnsureVisible:
        if (line < top)
            top = line;
        else if (line >= top + shown)
            top = line - shown + 1;
        break;
    case PositionAtTop: top = line; break;
    case PositionAtBottom: top = line - shown + 1; break;
    case PositionAtCenter: top = line - shown / 2; break;
    }
    verticalScrollBar()->setValue(top);
}

QModelIndex LineList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers /*modifiers*/)
{
    const int lines = static_cast<int>(count());
    if (lines == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current line, any key moves to the first one.
    if (!current.isValid())
        return model_->index(0);
    // A page keeps one line of the last in sight, as a list box's does.
    const int page = std::max(1, wholeLinesShown() - 1);
    int line = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: --line; break;
    case MoveDown:
    case MoveNext: ++line; break;
    case MovePageUp: line -= page; break;
    case MovePageDown: line += page; break;
    case MoveHome: line = 0; break;
    case MoveEnd: line = lines - 1; break;
    // Left and right keep the line: the list has a single column.
    case MoveLeft:
    case MoveRight: break;
    }
    return model_->index(std::clamp(line, 0, lines - 1));
}

int LineList::verticalOffset() const
{
    // In pixels, as QAbstractItemView expects, though the view scrolls a whole line at a time.
    return firstShownLine() * itemHeight_;
}

void LineList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The lines the rectangle covers, clipped to the list. A rectangle wholly beside the viewport
    // selects nothing, and the command is then applied to the empty selection.
    const QRect area = rect.normalized();
    const qsizetype first = std::max<qsizetype>(0, lineAt(area.top()));
    const qsizetype last = std::min(count() - 1, lineAt(area.bottom()));
    QItemSelection selection;
    if (area.right() >= 0 && area.left() < viewport()->width() && first <= last)
        selection.select(model_->index(static_cast<int>(first)), model_->index(static_cast<int>(last)));
    selectionModel()->select(selection, command);
}

QRegion LineList::visualRegionForSelection(const QItemSelection& selection) const
{
    const int firstShown = firstShownLine();
    // One past the whole lines shown, so a line only partly in view at the bottom is repainted
    // too.
    const int lastShown = firstShown + wholeLinesShown();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), firstShown);
        const int bottom = std::min(range.bottom(), lastShown);
        if (top <= bottom)
            region += QRect(0, (top - firstShown) * itemHeight_, viewport()->width(), (bottom - top + 1) * itemHeight_);
    }
    return region;
}

void LineList::updateGeometries()
{
    const int shown = wholeLinesShown();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The range stops where the last line reaches the bottom. E.g. 100 lines with 10 shown gives 0
    // to 90; a list no longer than the view gets 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(count()) - shown));
    // No horizontal scrolling: lines wider than the view are cut at its edge.
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void LineList::scrollContentsBy(int dx, int dy)
{
    // The scroll bars count lines, the view moves by pixels.
    viewport()->scroll(dx, dy * itemHeight_);
}

void LineList::paintEvent(QPaintEvent* event)
{
    // Paints only the lines the exposed rectangle crosses, each read through the model, with the
    // selection, focus and hover states set by hand for this view's own layout.
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    // Focus on the view or on its viewport counts, and only the current line shows it.
    const bool focused = hasFocus() || viewport()->hasFocus();
    // Taken from the cursor at paint time rather than kept from move events.
    const QModelIndex hovered
        = viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
    // Rounded down at both ends, so a line partly in the exposed area is painted whole.
    const qsizetype first = std::max<qsizetype>(0, lineAt(event->rect().top()));
    const qsizetype last = std::min(count() - 1, lineAt(event->rect().bottom()));
    for (qsizetype line = first; line <= last; ++line) {
        const QModelIndex index = model_->index(static_cast<int>(line));
        QStyleOptionViewItem shown = option;
        shown.rect = visualRect(index);
        shown.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
        shown.state.setFlag(QStyle::State_HasFocus, focused && index == current);
        shown.state.setFlag(QStyle::State_MouseOver, index == hovered);
        itemDelegate()->paint(&painter, shown, index);
    }
}
