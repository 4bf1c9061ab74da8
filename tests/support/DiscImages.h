// Real disc and FAT images for the tests, made by the system's own tools (xorriso, genisoimage,
// mkfs.fat) or, for the raw CD and Nero formats, by a sector writer of the tests' own; and the
// serial a disc image should give, worked out from its bytes apart from the code under test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QTemporaryDir;

namespace testing {

// The path of a system tool, looked for in the sbin folders too; empty when it is missing.
QString systemTool(const QString& name);

// An ISO 9660 image of the folder `tree`, with Joliet when asked; empty when xorriso failed.
QString makeIsoImage(const QString& tree, const QString& image, const QString& volumeName, bool joliet);

// An ISO 9660 image with Rock Ridge names only (no Joliet); empty when xorriso failed.
QString makeRockRidgeImage(const QString& tree, const QString& image, const QString& volumeName);

// A UDF bridge image (UDF beside ISO 9660 with Joliet), as DVD cover discs are; empty on failure.
QString makeUdfBridgeImage(const QString& tree, const QString& image, const QString& volumeName);

// The 2048-byte sectors of an ISO image as raw 2352-byte CD sectors: sync, header with the
// sector's address, and the user data after it (mode 1) or after a form 1 subheader (mode 2).
// The error-correction bytes stay zero: no reader checks them.
QByteArray rawCdSectors(const QByteArray& isoBytes, int mode);

// A Nero image of one data track of `sectorSize`-byte sectors, described by a DAOX chunk (with a
// pregap of 150 sectors before the track) or by an ETN2 chunk; `mode` is Nero's mode code.
QByteArray neroImage(const QByteArray& track, int sectorSize, int mode, bool dao);

// The serial of a UDF disc: the lane sums of the sector holding its File Set Descriptor (found by
// looking at every sector), lane 3 the most significant.
quint32 udfSerialOfBytes(const QByteArray& image);

// Writes `bytes` to `fileName`; false when that failed.
bool writeFile(const QString& fileName, const QByteArray& bytes);

// A FAT12, FAT16 or FAT32 image with the volume id given in 8 hexadecimal digits; empty on failure.
QString makeFatImage(const QTemporaryDir& dir, int bits, const QString& volumeId);

// The volume descriptor of the highest type before the terminator, its bytes summed into four
// lanes, lane 0 the most significant. `chosenType` receives that descriptor's type.
quint32 isoSerialOfBytes(const QByteArray& image, int* chosenType = nullptr);

QByteArray fileBytes(const QString& fileName);

} // namespace testing
