#include "ztr_search/controls/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , group_(new QButtonGroup(this))
    , columns_(columns)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_->addButton(button, static_cast<int>(i));
        buttons_ << button;
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
    placeButtons();
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
}

void RadioGroup::placeButtons()
{
    // The items share the space inside the frame, under the caption, in equal columns, as the
    // original control does. How high the caption and the frame's lines are is the style's: at
    // a fixed 16 pixels from the top the buttons ran over the frame's top line.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int rows = std::max(1, static_cast<int>((buttons_.size() + columns_ - 1) / columns_));
    const int columnWidth = (width() - 16) / columns_;
    const int rowHeight = inside.height() / rows;
    const int buttonHeight = std::min(17, rowHeight);
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        const int column = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        buttons_.at(i)->setGeometry(8 + column * columnWidth,
            inside.top() + row * rowHeight + (rowHeight - buttonHeight) / 2, columnWidth - 4, buttonHeight);
    }
}
