// The 32-bit serial number of a volume, read from the raw bytes of its medium (a device or an
// image file) the way the original platform computes it for UDF and ISO 9660 discs and FAT file
// systems, so that a disc keeps its serial on either system; and a disc's label as that platform
// shows it. It mounts nothing and knows no other file system.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

namespace platform {

class DriveMap;

constexpr qint64 discSectorSize = 2048;
using DiscSector = std::array<unsigned char, discSectorSize>;
// Reads the 2048 user-data bytes of a disc's logical sector; false when it cannot.
using DiscSectorReader = std::function<bool(qint64 sector, DiscSector& bytes)>;

struct DiscVolume {
    quint32 serial;
    QString label; // blanks at the end dropped
};

// The volume of a disc, UDF or ISO 9660, from the user data of its sectors: the one code for drives,
// image files and the raw sectors of CD images. Nothing when the disc holds neither.
std::optional<DiscVolume> discVolume(const DiscSectorReader& read);

// A serial as the programs show and keep it: eight upper-case hexadecimal digits.
QString serialText(quint32 serial);

// The serial of the UDF, ISO 9660 or FAT volume on `medium`; nothing when it cannot be read or holds
// neither. Only regular files and block devices are read.
std::optional<quint32> volumeSerialOfMedium(const QString& medium);

// The serial of the volume on the drive root that `path` starts with ("D:\"): read from the
// drive's medium, or, for a drive with a root folder only, from the medium of the mount that
// holds that folder.
std::optional<quint32> volumeSerial(const DriveMap& drives, const QString& path);

} // namespace platform
