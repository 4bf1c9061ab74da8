#include "platform/drives/VolumeSerial.h"

#include "platform/drives/Drives.h"
#include "platform/files/ReadableFile.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr qint64 firstIsoDescriptor = 16;
// A disc has a handful of volume descriptors; a longer run is no disc worth reading on.
constexpr int mostIsoDescriptors = 64;
constexpr unsigned char isoTerminator = 255;
constexpr unsigned char isoSupplementary = 2;
constexpr qint64 bootSectorSize = 512;
// Where a UDF disc says that it is one, and where its anchor stands.
constexpr qint64 lastExtendedAreaSector = 31;
constexpr qint64 udfAnchorSector = 256;
// A volume descriptor sequence holds a handful of descriptors, each in a sector of its own.
constexpr qint64 mostUdfDescriptors = 64;

using BootSector = std::array<unsigned char, bootSectorSize>;

// A medium opened for reading at given offsets: a regular file or a block device, never a FIFO or
// a terminal that could block.
class Medium {
public:
    explicit Medium(const QString& path)
        : file_(path)
    {
    }

    bool isOpen() const { return file_.isRegular() || file_.isBlockDevice(); }

    // Fills `buffer` from `offset`; false unless every byte was read.
    template <std::size_t size> bool read(qint64 offset, std::array<unsigned char, size>& buffer) const
    {
        return file_.read(offset, buffer.data(), qint64(size));
    }

private:
    ReadableFile file_;
};

quint32 littleEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

unsigned littleEndian16(const unsigned char* bytes)
{
    return unsigned(bytes[0]) | unsigned(bytes[1]) << 8;
}

// A sector's bytes summed in four interleaved lanes with 8-bit wrap-around.
std::array<unsigned char, 4> laneSums(const DiscSector& sector)
{
    std::array<unsigned char, 4> lanes {};
    for (std::size_t byte = 0; byte < sector.size(); ++byte)
        lanes[byte % 4] = static_cast<unsigned char>(lanes[byte % 4] + sector[byte]);
    return lanes;
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\0'))
        --end;
    text.truncate(end);
    return text;
}

QString bigEndianUcs2(const unsigned char* bytes, std::size_t size)
{
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(bytes[i] << 8 | bytes[i + 1]));
    return text;
}

// A UDF "dstring" field: a compression id (8 for one byte a character, 16 for two), the
// characters, and the length used in its last byte.
QString udfString(const unsigned char* field, std::size_t size)
{
    const std::size_t used = std::min<std::size_t>(field[size - 1], size - 1);
    if (used < 1)
        return {};
    if (field[0] == 8)
        return QString::fromLatin1(reinterpret_cast<const char*>(field + 1), static_cast<qsizetype>(used - 1));
    if (field[0] == 16)
        return bigEndianUcs2(field + 1, used - 1);
    return {};
}

// A UDF descriptor whose tag names `identifier` and whose tag checksum holds.
bool isUdfDescriptor(const DiscSector& sector, unsigned identifier)
{
    unsigned char sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 4)
            sum = static_cast<unsigned char>(sum + sector[i]);
    return littleEndian16(sector.data()) == identifier && sector[4] == sum;
}

bool marksUdf(const DiscSectorReader& read)
{
    DiscSector sector {};
    for (qint64 i = firstIsoDescriptor; i <= lastExtendedAreaSector; ++i)
        if (read(i, sector) && std::memcmp(sector.data() + 1, "BEA01", 5) == 0)
            return true;
    return false;
}

// The File Set Descriptor's sector summed in lanes, lane 3 the most significant: found through
// the anchor, the main descriptor sequence's partition and logical volume, and the partition.
std::optional<DiscVolume> udfVolume(const DiscSectorReader& read)
{
    enum : unsigned { primaryTag = 1, anchorTag = 2, partitionTag = 5, logicalVolumeTag = 6, terminatorTag = 8 };
    enum : unsigned { fileSetTag = 256 };
    DiscSector sector {};
    if (!read(udfAnchorSector, sector) || !isUdfDescriptor(sector, anchorTag))
        return std::nullopt;
    const qint64 sequenceStart = littleEndian32(&sector[20]);
    const qint64 sequenceSectors = std::min<qint64>(littleEndian32(&sector[16]) / discSectorSize, mostUdfDescriptors);
    std::optional<qint64> partitionStart;
    qint64 fileSetBlock = 0;
    QString label;
    for (qint64 i = 0; i < sequenceSectors; ++i) {
        if (!read(sequenceStart + i, sector) || isUdfDescriptor(sector, terminatorTag))
            break;
        if (isUdfDescriptor(sector, primaryTag) && label.isEmpty())
            label = udfString(&sector[24], 32);
        else if (isUdfDescriptor(sector, partitionTag) && !partitionStart)
            partitionStart = littleEndian32(&sector[188]);
        else if (isUdfDescriptor(sector, logicalVolumeTag)) {
            // The logical volume's name is the one shown; the primary's stands in without it.
            if (const QString name = udfString(&sector[84], 128); !name.isEmpty())
                label = name;
            fileSetBlock = littleEndian32(&sector[252]);
        }
    }
    if (!partitionStart || !read(*partitionStart + fileSetBlock, sector) || !isUdfDescriptor(sector, fileSetTag))
        return std::nullopt;
    const std::array<unsigned char, 4> lanes = laneSums(sector);
    return DiscVolume { quint32(lanes[3]) << 24 | quint32(lanes[2]) << 16 | quint32(lanes[1]) << 8 | quint32(lanes[0]),
        withoutTrailingBlanks(label) };
}

bool isJoliet(const DiscSector& descriptor)
{
    return descriptor[0] == isoSupplementary && descriptor[88] == 0x25 && descriptor[89] == 0x2F
        && (descriptor[90] == 0x40 || descriptor[90] == 0x43 || descriptor[90] == 0x45);
}

// The descriptor of the highest type before the set terminator, its bytes summed in lanes, lane 0
// the most significant. The label is the Joliet one when that descriptor is Joliet's.
std::optional<DiscVolume> isoVolume(const DiscSectorReader& read)
{
    DiscSector sector {};
    DiscSector chosen {};
    QString primaryLabel;
    int chosenType = -1;
    for (int i = 0; i < mostIsoDescriptors; ++i) {
        if (!read(firstIsoDescriptor + i, sector))
            return std::nullopt;
        if (std::memcmp(sector.data() + 1, "CD001", 5) != 0)
            return std::nullopt;
        if (sector[0] == isoTerminator) {
            if (chosenType < 0)
                return std::nullopt;
            const std::array<unsigned char, 4> lanes = laneSums(chosen);
            const QString label = isJoliet(chosen) ? bigEndianUcs2(&chosen[40], 32) : primaryLabel;
            return DiscVolume { quint32(lanes[0]) << 24 | quint32(lanes[1]) << 16 | quint32(lanes[2]) << 8
                    | quint32(lanes[3]),
                withoutTrailingBlanks(label) };
        }
        if (sector[0] == 1 && primaryLabel.isNull())
            primaryLabel = QString::fromLatin1(reinterpret_cast<const char*>(&sector[40]), 32);
        if (sector[0] > chosenType) {
            chosenType = sector[0];
            chosen = sector;
        }
    }
    return std::nullopt;
}

// The serial in the extended boot record of a FAT boot sector. FAT32 is told apart by its
// 16-bit sectors-per-FAT field being 0.
std::optional<quint32> fatSerial(const Medium& medium)
{
    BootSector boot {};
    if (!medium.read(0, boot))
        return std::nullopt;
    const bool jump = boot[0] == 0xE9 || boot[0] == 0xEB;
    const unsigned bytesPerSector = littleEndian16(&boot[0x0B]);
    const unsigned sectorsPerCluster = boot[0x0D];
    const unsigned reservedSectors = littleEndian16(&boot[0x0E]);
    const unsigned fatCount = boot[0x10];
    const bool sectorSizeValid
        = bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 || bytesPerSector == 4096;
    const bool clusterValid = sectorsPerCluster != 0 && (sectorsPerCluster & (sectorsPerCluster - 1)) == 0;
    if (!jump || !sectorSizeValid || !clusterValid || reservedSectors == 0 || fatCount == 0)
        return std::nullopt;
    const bool fat32 = littleEndian16(&boot[0x16]) == 0;
    const std::size_t signature = fat32 ? 0x42 : 0x26;
    // Only an extended boot record carries a serial.
    if (boot[signature] != 0x29 && boot[signature] != 0x28)
        return std::nullopt;
    return littleEndian32(&boot[signature + 1]);
}

} // namespace

QString serialText(quint32 serial)
{
    return QStringLiteral("%1").arg(serial, 8, 16, QChar(u'0')).toUpper();
}

std::optional<DiscVolume> discVolume(const DiscSectorReader& read)
{
    // A UDF bridge disc carries both; the platform reads it as UDF.
    if (marksUdf(read))
        if (std::optional<DiscVolume> volume = udfVolume(read))
            return volume;
    return isoVolume(read);
}

std::optional<quint32> volumeSerialOfMedium(const QString& medium)
{
    const Medium opened(medium);
    if (!opened.isOpen())
        return std::nullopt;
    const std::optional<DiscVolume> disc = discVolume(
        [&opened](qint64 sector, DiscSector& bytes) { return opened.read(sector * discSectorSize, bytes); });
    if (disc)
        return disc->serial;
    return fatSerial(opened);
}

std::optional<quint32> volumeSerial(const DriveMap& drives, const QString& path)
{
    if (path.size() < 3 || path[1] != u':' || path[2] != u'\\')
        return std::nullopt;
    const std::optional<Drive> drive = drives.drive(path[0]);
    if (!drive)
        return std::nullopt;
    QString medium = drive->medium;
    if (medium.isEmpty() && !drive->root.isEmpty()) {
        const QString canonical = QFileInfo(drive->root).canonicalFilePath();
        const QString folder = canonical.isEmpty() ? drive->root : canonical;
        medium = DriveMap::mediumOfMountSource(DriveMap::mountSourceOf(folder, DriveMap::systemMountInfo()));
    }
    if (medium.isEmpty())
        return std::nullopt;
    return volumeSerialOfMedium(medium);
}

} // namespace platform
