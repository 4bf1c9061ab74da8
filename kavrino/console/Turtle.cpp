#include "kavrino/console/Turtle.h"

#include <QImage>
#include <QRgb>

namespace kavrino {

void Turtle::TurnLeft(std::int32_t degrees)
{
    kat_ = wrappingAdd(kat_, degrees);
}

void Turtle::TurnRight(std::int32_t degrees)
{
    kat_ = wrappingSubtract(kat_, degrees);
}

QRect Turtle::step(QImage& bitmap, QSize area)
{
    const StepEnd end = steps_.stepEnd(x_, y_, kat_, krok_);

    QRect drawn;
    if (pisak_) {
        const QPoint from(x_, y_), to(end.x, end.y);
        drawLineExcludingEnd(bitmap, from, to, qRgb(0, 0, 0));
        // Spanned, not normalized: a rectangle from its corners, normalized, leaves out the start
        // of a line going up or left.
        drawn = QRect::span(from, to);
    }
    x_ = end.x;
    y_ = end.y;

    if (x_ > area.width())
        x_ = 0;
    if (y_ > area.height())
        y_ = 0;
    if (x_ < 0)
        x_ = area.width();
    if (y_ < 0)
        y_ = area.height();
    return drawn;
}

} // namespace kavrino
