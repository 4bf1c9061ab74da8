// Where "Instaluj program" finds a program's installer: on the CD-ROM drive that holds the disc, or,
// when no drive does, on an image of the disc in one of the folders that discs were added from as
// images, mounted read-only for the purpose. No widgets; the search window says what it found.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CatalogueConnection;

namespace platform {
class DriveMap;
}

struct InstallerFound {
    QString localPath;
    QString root; // the disc's root: the installer's working folder
};

struct InstallerSearch {
    std::optional<InstallerFound> found;
    // Set when an image of the disc was found but could not serve: why, for the user.
    QString whyNotFromImage;
};

// The serials the catalogue keeps for discs of this name.
QStringList discSerials(CatalogueConnection& catalogue, const QString& discName);

// Looks on the drives `letters` in turn, then in the images of `imageFolders`. A drive whose
// medium has a readable serial other than every one of `serials` holds another disc and is passed
// over, unless the disc's serial is unknown ("01234567"). An image counts when its serial is one
// of `serials`; it is mounted through the platform's image mounter.
InstallerSearch findInstaller(const platform::DriveMap& drives, const QString& letters, const QString& installPath,
    const QStringList& serials, const QStringList& imageFolders);
