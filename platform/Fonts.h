// The font faces the programs were laid out in do not exist on Linux. This is the one place that
// says which installed face stands in for each, and at what height and width: chosen by measuring,
// so that texts take the room they took in the original face.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A font of the first installed face that stands in for the named one, for a character height of
// `pixels` in the named face (the em height, as a negative font height gives it).
QFont fontWithPixelHeight(const QString& face, int pixels);

// A font of the named face at `points` points on a 96 dots-per-inch screen.
QFont fontWithPoints(const QString& face, int points);

// The character height in pixels of `points` points on a 96 dots-per-inch screen.
int pixelsForPoints(int points);

// The default window font: "MS Sans Serif", 8 points.
QFont defaultWindowFont();

// `font` with a width of its own: a font that names no width takes its window's, and the window
// font is narrowed to the original face's widths (see fontWithPixelHeight). A font the user
// chose is drawn as chosen.
QFont withOwnWidth(QFont font);

// The installed faces tried, in order, for `face`.
QStringList substituteFaces(const QString& face);

} // namespace platform
