#include "ztr_search/FormControls.h"

#include <QLabel>
#include <QPushButton>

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
    return result;
}
