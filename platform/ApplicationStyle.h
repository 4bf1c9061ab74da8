// The programs' style: the desktop's own, except that the icons it would read from image files as
// a widget is made are read only when they are first drawn. A menu bar asks for its overflow arrow
// as it is made, and reading that one picture loads every image format plugin Qt has, a tenth of
// a bare window's start, for an arrow shown only when the menus do not fit. And a text field's
// frame, which Fusion strokes as two smoothed rounded rectangles at every repaint of the field
// (each key typed, each selection), is drawn once for each look and then copied.
#pragma once

#include <QProxyStyle>

namespace platform {

class ApplicationStyle : public QProxyStyle {
public:
    // The style the application would have had otherwise, by its key.
    explicit ApplicationStyle(const QString& baseStyleKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

// Puts ApplicationStyle in place of the application's style, once.
void useApplicationStyle();

} // namespace platform
