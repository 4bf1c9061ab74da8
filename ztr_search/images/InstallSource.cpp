/*
 * Finds where a disc's installer can be run from. discSerials reads the catalogue's serials for a
 * disc name through the shared qryztr query, and findInstaller tries the drives in the order
 * given, then the images in the remembered folders. A drive or image is matched by its volume
 * serial, and a match yields the installer's local path and the root used as its working folder.
 * An image that matches but cannot serve leaves a reason in whyNotFromImage for the caller.
 */
#include "ztr_search/images/InstallSource.h"

#include "platform/database/Database.h"
#include "platform/drives/Drives.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/images/DiscImage.h"
#include "platform/images/ImageMounts.h"
#include "ztr_search/catalogue/CatalogueConnection.h"

namespace {

const QString unknownSerial = QStringLiteral("01234567");

} // namespace

QStringList discSerials(CatalogueConnection& catalogue, const QString& discName)
{
    platform::Query& query = *catalogue.qryztr;
    query.close();
    query.clearSql();
    query.addSql(QStringLiteral("select numer_seryjny from t_plyty where nazwa_plyty=?"));
    query.addBindValue(discName);
    query.open();
    QStringList serials;
    for (; !query.eof(); query.next())
        serials << query.field(0).asString().toUpper();
    query.close();
    return serials;
}

InstallerSearch findInstaller(const platform::DriveMap& drives, const QString& letters, const QString& installPath,
    const QStringList& serials, const QStringList& imageFolders)
{
    QStringList known = serials;
    // If only the unknown serial was stored, `known` ends empty: any drive holding the file is
    // accepted, and images are never searched.
    known.removeAll(unknownSerial);
    for (const QChar letter : letters) {
        const std::optional<platform::DriveMap::FoundFile> found = drives.firstFileOnDrives(letter, { installPath });
        if (!found)
            continue;
        const QString root = QString(letter) + QStringLiteral(":\\");
        if (!known.isEmpty()) {
            const std::optional<quint32> serial = platform::volumeSerial(drives, root);
            // A drive whose serial cannot be read still counts; only a readable serial that
            // matches none is skipped.
            if (serial && !known.contains(platform::serialText(*serial)))
                continue;
        }
        // The root is empty when the drive map cannot resolve the drive letter.
        return { InstallerFound { found->localPath, drives.resolve(root).value_or(QString()) }, {} };
    }
    // Without a known serial no image can be matched, so the search ends with nothing found and no
    // reason given.
    if (known.isEmpty())
        return {};

    InstallerSearch result;
    for (const QString& folder : imageFolders) {
        for (const QString& file : platform::DiscImage::imagesInFolder(folder)) {
            std::optional<qint64> offset;
            try {
                const platform::DiscImage image(file);
                if (!known.contains(platform::serialText(image.serial())))
                    continue;
                offset = image.mountOffset();
            } catch (const platform::ImageError&) {
                continue;
            }
            // A raw-sector image is skipped with its reason recorded and the search goes on; the
            // reason from a later image replaces it.
            if (!offset) {
                result.whyNotFromImage = QStringLiteral("Obraz tej płyty, %1, ma surowe sektory płyty CD, a takiego "
                                                        "obrazu system nie zamontuje.")
                                             .arg(file);
                continue;
            }
            QString mountPoint;
            try {
                mountPoint = platform::imageMounter().mountReadOnly(file, *offset);
            } catch (const platform::ImageMountError& error) {
                result.whyNotFromImage
                    = QStringLiteral("Obraz tej płyty, %1, nie dał się zamontować: %2.").arg(file, error.message());
                // A failed mount ends the whole search at once, unlike the other image failures.
                return result;
            }
            // The mount point becomes a one-drive map, CD-ROM drive D, so the same lookup as for
            // real drives applies.
            const platform::DriveMap image({ { QChar(u'D'), platform::DriveType::CdRom, mountPoint } });
            if (const std::optional<platform::DriveMap::FoundFile> installer
                = image.firstFileOnDrives(QStringLiteral("D"), { installPath })) {
                return { InstallerFound { installer->localPath, mountPoint }, {} };
            }
            result.whyNotFromImage
                = QStringLiteral("Na obrazie tej płyty, %1, nie ma pliku %2.").arg(file, installPath);
        }
    }
    return result;
}
