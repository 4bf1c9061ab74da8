#include "platform/controls/ListClicks.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace platform {

namespace {

bool movesThroughLines(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

} // namespace

ListClicks::ListClicks(QAbstractItemView* view)
    : QObject(view)
    , view_(view)
    , viewport_(view->viewport())
{
    view->installEventFilter(this);
    viewport_->installEventFilter(this);
}

bool ListClicks::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, never called: the view may be half destroyed when its last events arrive.
    if (watched == viewport_) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            pressedOnLine_ = press->button() == Qt::LeftButton && view_->indexAt(press->position().toPoint()).isValid();
        } else if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pressedOnLine_) {
            pressedOnLine_ = false;
            // After the view has handled the release, so that the click sees the line selected.
            QTimer::singleShot(0, this, &ListClicks::Click);
        }
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (movesThroughLines(key->key())
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && view_->model()
            && view_->model()->rowCount(view_->rootIndex()) > 0)
            QTimer::singleShot(0, this, &ListClicks::keyMoved);
    }
    return false;
}

void ListClicks::keyMoved()
{
    // A key that cannot move (Down on the last line, or on the one line a list has) still selects
    // the line the keyboard is on, as the original list box does.
    QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        current = view_->model()->index(0, 0, view_->rootIndex());
    if (view_->selectionModel() && !view_->selectionModel()->isSelected(current))
        view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    emit Click();
}

} // namespace platform
