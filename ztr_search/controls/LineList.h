// A list of plain text lines, one selectable, every line the same fixed height. A view over a
// model that asks for a line only when it is shown, so that hundreds of thousands of lines fill
// and scroll quickly, whether given whole or made on demand.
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

signals:
    // The user selected a line, by mouse or keys, or clicked the selected one again.
    void lineClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    LineModel* model_;
    bool reportedDuringPress_ = false;
    int itemHeight_ = 15;
};
