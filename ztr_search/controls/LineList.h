// A list of plain text lines, one selectable, every line the same fixed height. A view over a
// model that asks for a line only when it is shown, so that millions of lines fill and scroll
// quickly, whether given whole or made on demand. It keeps nothing for each line: where a line
// stands follows from its index and the height, and the scroll bar counts lines.
//
// It is a QListView to Qt, which gives list views their interface to screen readers and their
// focus and selection events, but it lays itself out: QListView would keep two numbers for every
// line, whatever their height. Each of QListView's functions that reads its own layout is replaced
// here, by one of this list's or by QAbstractItemView's.
#pragma once

#include <QListView>
#include <QStringList>
#include <functional>

class LineModel;

class LineList : public QListView {
    Q_OBJECT
public:
    explicit LineList(QWidget* parent = nullptr);

    void setItemHeight(int pixels);
    int itemHeight() const { return itemHeight_; }

    // Replaces every line at once.
    void setLines(const QStringList& lines);
    // Replaces every line at once with `count` lines that `line` makes when each is shown or read.
    // `line` may throw; a line it cannot make shows empty, and reading it throws again.
    using LineSource = std::function<QString(qsizetype index)>;
    void setLines(qsizetype count, LineSource line);
    QStringList lines() const;
    qsizetype count() const;
    QString line(qsizetype index) const;

    // The selected line's index, or -1. In a one-line selection the current line is the selected one.
    int itemIndex() const;
    void setItemIndex(int index);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Lays out nothing: where a line stands needs no layout.
    void doItemsLayout() override;

signals:
    // The user selected a line, by mouse or keys, or clicked the selected one again.
    void lineClicked();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& /*index*/) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

    // QListView's versions of these make its layout or read it; the list takes the item view's.
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // The line at the top of the view, which is what the scroll bar's value counts.
    int firstShownLine() const;
    // Lines that fit whole in the view; the last may show only in part below them.
    int wholeLinesShown() const;
    // The line at `y` in the view, which may be past the last line or above the first.
    qsizetype lineAt(int y) const;

    LineModel* model_;
    bool reportedDuringPress_ = false;
    int itemHeight_ = 15;
};
