#include "kavrino/Zolw.h"

TZolw::TZolw(QWidget* parent)
    : platform::PictureControl(parent)
{
    setX(width() / 2);
    setY(height() / 2);
}

void TZolw::StepForward()
{
    // Only the line's own pixels need painting again.
    const QRect drawn = step(canvas(), size());
    if (!drawn.isNull() && isVisible())
        update(drawn);
}
