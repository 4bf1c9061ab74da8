// Images of cover discs for the tests of the catalogue's image intake: a tree with a menu file,
// made into an image of a chosen kind by the real tools and the tests' own sector writer.
#pragma once

#include <QByteArray>
#include <QString>

namespace testing {

enum class ImageKind { Iso, IsoJoliet, BinCue, Nero, UdfBridge };

struct CoverDisc {
    QString label; // blank: the label is all blanks
    QString menuFile; // relative to the disc's root, as "ztr_menu/ztr_menu.inw"; empty: no menu
    QByteArray menu;
};

// Makes the image `folder/name` (with its .bin beside a .cue) and returns its path, empty on failure.
QString makeCoverDiscImage(const QString& folder, const QString& name, ImageKind kind, const CoverDisc& disc);

// A braced menu of `count` programs, Windows-1250, with a Polish letter in every description.
QByteArray bracedMenu(const QString& prefix, int count);

} // namespace testing
