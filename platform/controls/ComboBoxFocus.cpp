/*
 * Attaches a filter object, parented to the combo box so that it is destroyed with it. On each
 * focus-in not caused by a mouse click, the filter selects the line edit's whole text, and it
 * always lets the event go on.
 */
#include "platform/controls/ComboBoxFocus.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace platform {

namespace {

class WholeTextOnFocus : public QObject {
public:
    explicit WholeTextOnFocus(QComboBox* box)
        : QObject(box)
        , box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && box_->lineEdit()
            && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            box_->lineEdit()->selectAll();
        return false;
    }

private:
    QComboBox* box_;
};

} // namespace

void selectWholeTextOnFocus(QComboBox* box)
{
    new WholeTextOnFocus(box);
}

} // namespace platform
