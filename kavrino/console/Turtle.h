// The turtle itself, without a widget: where it stands, where it faces, how far a step goes and
// whether its pen draws. A step draws on whatever bitmap it is given and wraps at the edges of the
// area it is given, so the canvas widget and a test's plain image move the same turtle.
#pragma once

#include "kavrino/TurtleMath.h"

#include <QRect>
#include <QSize>
#include <cstdint>

class QImage;

namespace kavrino {

class Turtle {
public:
    // Heading in degrees: 0 down, 90 right, 180 up, 270 left; never normalised.
    std::int32_t Kat() const { return kat_; }
    void setKat(std::int32_t kat) { kat_ = kat; }
    std::int32_t Krok() const { return krok_; }
    void setKrok(std::int32_t krok) { krok_ = krok; }
    std::int32_t X() const { return x_; }
    void setX(std::int32_t x) { x_ = x; }
    std::int32_t Y() const { return y_; }
    void setY(std::int32_t y) { y_ = y; }
    // Pen down: steps draw.
    bool Pisak() const { return pisak_; }
    void setPisak(bool down) { pisak_ = down; }

    void TurnLeft(std::int32_t degrees);
    void TurnRight(std::int32_t degrees);

    // One step on `bitmap`, leaving by one edge of `area` and coming back by the other; `area` is
    // the canvas's, whatever the size of a loaded bitmap. Returns the pixels that need painting
    // again, or an empty rectangle when the pen is up.
    QRect step(QImage& bitmap, QSize area);

private:
    std::int32_t kat_ = 180;
    std::int32_t krok_ = 10;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool pisak_ = true;
    StepCache steps_;
};

} // namespace kavrino
