// The controls the catalogue's windows place at fixed positions, made the same way in each window,
// and the frame of its fixed-size dialogs.
#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// A label at `left`, `top`, as wide and high as its text.
QLabel* placedLabel(const QString& text, QWidget* parent, int left, int top);
// A button with its hint. Enter in a field of the window presses no button, as on a plain form;
// Enter on the button itself presses it.
QPushButton* placedButton(const QString& text, const QString& hint, QWidget* parent, QRect geometry);

// A lowered line along the top edge of `geometry`, as a window draws under its menu.
QFrame* placedTopLine(QWidget* parent, QRect geometry);

// A window without a Cancel button stays open on Esc, with all that was typed in it; its own
// button and the close box close it.
void keepOpenOnEscape(QDialog* window);

// A single border with only the system menu: no minimise or maximise button.
constexpr Qt::WindowFlags fixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
