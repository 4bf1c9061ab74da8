#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace platform {

namespace {

// An installed face standing in for one of the layouts' faces, sized and narrowed so that a text
// takes the width and height it took in the original face: the layouts place their controls by
// those.
struct StandIn {
    QString family;
    // The stand-in's character height for each pixel of the original's.
    double height = 1.0;
    // Its width in percent of its own (QFont::setStretch).
    int stretch = 100;
    bool bold = false;
};

QList<StandIn> standIns(const QString& face)
{
    // Measured against the original's letters: MS Sans Serif's 8 points average 5.75 pixels a
    // letter over "A-Za-z", where Liberation Sans at the same height averages 6.4 and DejaVu Sans
    // 6.8; narrowed, they take the widths the fixed boxes were laid out for.
    if (face.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        return { { QStringLiteral("Liberation Sans"), 1.0, 90 }, { QStringLiteral("DejaVu Sans"), 1.0, 85 } };
    // Fixedsys is a heavy bitmap face in cells 8 pixels wide and 15 high. Installed bitmap faces
    // come in one size to Qt (Terminus: 12 pixels, whatever is asked), so the text screen would
    // not grow with the screen's scale; a scalable heavy monospaced face at 13 pixels fills the same
    // cells at every scale.
    if (face.compare(u"Fixedsys", Qt::CaseInsensitive) == 0)
        return { { QStringLiteral("DejaVu Sans Mono"), 13.0 / 16, 100, true },
            { QStringLiteral("Liberation Mono"), 13.0 / 16, 100, true } };
    // Liberation Serif is Times New Roman's metrics.
    if (face.compare(u"Times New Roman", Qt::CaseInsensitive) == 0)
        return { { QStringLiteral("Liberation Serif") }, { QStringLiteral("DejaVu Serif"), 1.0, 88 } };
    return { { face } };
}

// The first installed stand-in for `face`. A font is given that one face rather than the list: Qt
// works out the fallback faces of every face in a list when the font is first used, which costs as
// much as loading the font itself, where a single face has them looked up only once a character
// is missing from it.
StandIn installedStandIn(const QString& face)
{
    const QList<StandIn> candidates = standIns(face);
    const QStringList installed = QFontDatabase::families();
    for (const StandIn& candidate : candidates)
        if (installed.contains(candidate.family, Qt::CaseInsensitive))
            return candidate;
    return candidates.first();
}

} // namespace

QStringList substituteFaces(const QString& face)
{
    QStringList faces;
    for (const StandIn& standIn : standIns(face))
        faces << standIn.family;
    return faces;
}

QFont fontWithPixelHeight(const QString& face, int pixels)
{
    const StandIn standIn = installedStandIn(face);
    QFont font;
    font.setFamily(standIn.family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * standIn.height))));
    if (standIn.stretch != 100)
        font.setStretch(standIn.stretch);
    if (standIn.bold)
        font.setBold(true);
    return font;
}

QFont withOwnWidth(QFont font)
{
    if (!(font.resolveMask() & QFont::StretchResolved))
        font.setStretch(QFont::AnyStretch);
    return font;
}

int pixelsForPoints(int points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont fontWithPoints(const QString& face, int points)
{
    return fontWithPixelHeight(face, pixelsForPoints(points));
}

QFont defaultWindowFont()
{
    return fontWithPoints(QStringLiteral("MS Sans Serif"), 8);
}

} // namespace platform
