#include "ztr_search/controls/LineList.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(qsizetype count, LineList::LineSource line)
    {
        beginResetModel();
        count_ = count;
        line_ = std::move(line);
        endResetModel();
    }
    QString line(qsizetype index) const { return index >= 0 && index < count_ ? line_(index) : QString(); }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(count_);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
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

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const int& height, QObject* parent)
        : QStyledItemDelegate(parent)
        , height_(height)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), height_ };
    }

private:
    const int& height_;
};

} // namespace

LineList::LineList(QWidget* parent)
    : QListView(parent)
    , model_(new LineModel(this))
{
    setModel(model_);
    setItemDelegate(new FixedHeightDelegate(itemHeight_, this));
    // Uniform sizes let the view lay out a long list without measuring every line.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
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
    reportedDuringPress_ = false;
    QListView::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags LineList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // As in a plain list box, the user cannot take the selection away: a click beside the lines,
    // or Ctrl with a click on the selected one, leaves it where it is.
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void LineList::setItemHeight(int pixels)
{
    itemHeight_ = pixels;
    doItemsLayout();
}

void LineList::setLines(const QStringList& lines)
{
    setLines(lines.size(), [lines](qsizetype index) { return lines.at(index); });
}

void LineList::setLines(qsizetype count, LineSource line)
{
    model_->setLines(count, std::move(line));
    // A new list starts at its first line, as a list box emptied and filled again does; the view
    // would otherwise keep the old list's place, which may be far down a list just as long.
    scrollToTop();
}

QStringList LineList::lines() const
{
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
    if (index < 0 || index >= model_->rowCount()) {
        clearSelection();
        return;
    }
    setCurrentIndex(model_->index(index));
}
