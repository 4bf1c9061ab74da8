// A list box's click notice as the original list box sends it: for every click on a line and
// every press of a key that moves through the lines, even when the selected line stays the same.
// Qt's item views report only a change of selection, so a second click on the chosen line, or
// Down on the last one, would go unheard.
#pragma once

#include <QObject>

class QAbstractItemView;

namespace platform {

class ListClicks : public QObject {
    Q_OBJECT
public:
    // Watches `view`, and lives as long as it does.
    explicit ListClicks(QAbstractItemView* view);

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyMoved();

    QAbstractItemView* view_;
    QObject* viewport_;
    bool pressedOnLine_ = false;
};

} // namespace platform
