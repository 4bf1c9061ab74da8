// TZolw, the turtle canvas: a picture control that also carries one turtle (position, heading,
// step length, pen) and knows how to step forward and turn. It does not draw the turtle itself;
// the main window places the turtle pictures.
#pragma once

#include "kavrino/console/Turtle.h"
#include "platform/controls/PictureControl.h"

class TZolw : public platform::PictureControl, public kavrino::Turtle {
    Q_OBJECT
    Q_PROPERTY(int Kat READ Kat WRITE setKat)
    Q_PROPERTY(int Krok READ Krok WRITE setKrok)
    Q_PROPERTY(int X READ X WRITE setX)
    Q_PROPERTY(int Y READ Y WRITE setY)
    Q_PROPERTY(bool Pisak READ Pisak WRITE setPisak)

public:
    explicit TZolw(QWidget* parent = nullptr);

    void StepForward();
};
