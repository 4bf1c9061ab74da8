/*
 * Finds texts that do not fit the widgets that show them, and windows that are not wholly on their
 * screen, and describes each problem as a readable line. textsThatDoNotFit collects the window and
 * its visible children that belong to the same window, then passes each one to the check for its
 * kind. Each check measures the text with the widget's font metrics and asks the widget or its
 * style for the room the text is drawn in. checkRoom then adds a line naming the widget whenever
 * the width or the height falls short. An empty result means every checked text fit.
 */
#include "TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace testing {

namespace {

// The widget as a reader of the report finds it: its kind, its text if it has one, its place.
QString nameOf(const QWidget* widget)
{
    // Labels, buttons and group boxes add their text; other widgets are named by class alone. The
    // position is relative to the parent widget. For example, a QPushButton "OK" at 10,20 in the
    // window "Print" reads as QPushButton "OK" at 10,20 in "Print".
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return QStringLiteral("%1 at %2,%3 in \"%4\"")
        .arg(name)
        .arg(widget->x())
        .arg(widget->y())
        .arg(widget->window()->windowTitle());
}

// The room a text takes in the widget's font, an ampersand that marks a key left out.
QSize textSize(const QWidget* widget, const QString& text, int flags = Qt::TextExpandTabs)
{
    // With the default flags an ampersand is measured as a character. Buttons and group titles
    // pass TextShowMnemonic, so "&Save" is measured as "Save".
    return widget->fontMetrics().size(flags, text);
}

QString tooSmall(const QWidget* widget, const QString& text, QSize needed, QSize room)
{
    return QStringLiteral("%1: \"%2\" needs %3×%4, has %5×%6")
        .arg(nameOf(widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

void checkRoom(QStringList& problems, const QWidget* widget, const QString& text, QSize needed, QSize room)
{
    // Either dimension can fail on its own; needing 80×16 in a room of 78×20 is reported because
    // of the width.
    if (needed.width() > room.width() || needed.height() > room.height())
        problems << tooSmall(widget, text, needed, room);
}

void checkLabel(QStringList& problems, const QLabel* label)
{
    // Word-wrapped labels and rich text are skipped because their drawn size is not a one-line
    // plain measurement; an AutoText label whose text is plain is still checked.
    if (label->text().isEmpty() || label->wordWrap()
        || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text())))
        return;
    const QSize needed = textSize(label, label->text());
    // The room is the contents rectangle less the label's margin on every side; contents of 100×20
    // with margin 2 leave 96×16.
    const QRect room
        = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    checkRoom(problems, label, label->text(), needed, room.size());
    // The text as drawn, in the parent's coordinates, must not reach into a control to its right.
    const QRect drawn(label->mapToParent(room.topLeft()), needed);
    const QWidget* parent = label->parentWidget();
    if (!parent)
        return;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == label || sibling->isWindow() || !sibling->isVisibleTo(parent))
            continue;
        // Only siblings that start further right count, so a control with the same x, such as one
        // directly below, is never reported. drawn uses the measured width, so it can meet a
        // neighbour even when the label's own geometry does not.
        if (sibling->x() > label->x() && sibling->geometry().intersects(drawn))
            problems << QStringLiteral("%1 runs into %2").arg(nameOf(label), nameOf(sibling));
    }
}

void checkButton(QStringList& problems, const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Radio buttons, check boxes and push buttons each have their own contents rectangle in the
    // style; any other QAbstractButton reaches the return and is not checked.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (!qobject_cast<const QPushButton*>(button))
        return;
    QRect room = button->style()->subElementRect(contents, &option, button);
    // The icon's width plus 4 pixels comes off the room; a room 80 pixels wide with a 16-pixel
    // icon leaves 60.
    if (!button->icon().isNull())
        room.setWidth(room.width() - button->iconSize().width() - 4);
    checkRoom(problems, button, button->text(), textSize(button, button->text(), Qt::TextShowMnemonic), room.size());
}

// A group's title within its width, and its controls inside its frame and below its title.
void checkGroup(QStringList& problems, const QGroupBox* group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxContents;
    option.textAlignment = group->alignment();
    // The frame's lines are drawn around the contents, below the title.
    const QRect inside
        = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // Only the part of the title rectangle inside the group counts as room, so a title that
    // reaches past the group's edge is reported.
    if (!group->title().isEmpty())
        checkRoom(problems, group, group->title(), textSize(group, group->title(), Qt::TextShowMnemonic),
            title.intersected(group->rect()).size());
    for (const QObject* child : group->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(group))
            continue;
        // A control fails when any part of it lies outside the contents rectangle or when it
        // overlaps the title.
        if (!inside.contains(control->geometry()) || control->geometry().intersects(title))
            problems << QStringLiteral("%1, %2×%3, crosses the frame or title of %4")
                            .arg(nameOf(control))
                            .arg(control->width())
                            .arg(control->height())
                            .arg(nameOf(group));
    }
}

void checkComboBox(QStringList& problems, const QComboBox* box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // Editable boxes are measured against their line edit: the field's contents less its text
    // margins and 4 pixels, so contents of 120×20 with no margins leave 116×20.
    if (const QLineEdit* field = box->lineEdit()) {
        // Qt's line edit keeps two pixels either side of its text.
        const QMargins margins = field->textMargins();
        const QSize room(field->contentsRect().width() - margins.left() - margins.right() - 2 * 2,
            field->contentsRect().height() - margins.top() - margins.bottom());
        checkRoom(problems, box, text,
            QSize(field->fontMetrics().horizontalAdvance(text), field->fontMetrics().height()), room);
        return;
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = text;
    option.frame = box->hasFrame();
    // Editable boxes have already returned above; here the style's edit-field rectangle is the
    // room.
    option.editable = false;
    const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    checkRoom(problems, box, text, textSize(box, text), room.size());
}

// Every line of a list within the list's width, with the margin the style keeps either side.
void checkListLines(QStringList& problems, const QAbstractItemView* list)
{
    const QAbstractItemModel* model = list->model();
    // Lists without a model are skipped, and so is the list inside a combo box, whose current text
    // checkComboBox checks instead.
    if (!model || qobject_cast<const QComboBox*>(list->parentWidget()) || list->inherits("QComboBoxListView"))
        return;
    // Each side keeps the focus-frame margin plus one pixel. With a focus margin of 2, each side
    // keeps 3, so a 100-pixel text needs 106.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics metrics(list->font());
    // Only the first column of the rows directly under the root index is checked.
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, list->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QSize needed(metrics.horizontalAdvance(text) + 2 * margin, metrics.height());
        const QRect line = list->visualRect(index);
        checkRoom(problems, list, text, needed,
            QSize(list->viewport()->width(), line.height() > 0 ? line.height() : needed.height()));
    }
}

} // namespace

QStringList textsThatDoNotFit(const QWidget* window)
{
    QStringList problems;
    QList<const QWidget*> widgets { window };
    // Widgets of other top-level windows, such as child dialogs, and widgets hidden within this
    // window are left out.
    for (const QWidget* child : window->findChildren<const QWidget*>())
        if (child->window() == window && child->isVisibleTo(window))
            widgets << child;
    for (const QWidget* widget : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabel(problems, label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkButton(problems, button);
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            checkComboBox(problems, box);
        else if (const auto* list = qobject_cast<const QAbstractItemView*>(widget))
            checkListLines(problems, list);
        // This is a separate if rather than part of the chain, so every group box also has its
        // title and its contents' placement checked.
        if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            checkGroup(problems, group);
    }
    return problems;
}

QString windowOffScreen(const QWidget* window)
{
    const QScreen* screen = window->screen();
    // A window on no screen is reported rather than measured.
    if (!screen)
        return QStringLiteral("%1 is on no screen").arg(window->windowTitle());
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Along each axis: within the screen, or from its start when longer than the screen.
    const auto placed = [](int start, int length, int roomStart, int roomLength) {
        return length > roomLength ? start == roomStart
                                   : start >= roomStart && start + length <= roomStart + roomLength;
    };
    // frameGeometry includes the window's decorations, and availableGeometry leaves out reserved
    // areas such as task bars; an empty string means the window is placed correctly.
    if (placed(frame.x(), frame.width(), available.x(), available.width())
        && placed(frame.y(), frame.height(), available.y(), available.height()))
        return {};
    return QStringLiteral("%1 at %2,%3 %4×%5 is not wholly on the screen %6,%7 %8×%9")
        .arg(window->windowTitle())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(available.x())
        .arg(available.y())
        .arg(available.width())
        .arg(available.height());
}

} // namespace testing
