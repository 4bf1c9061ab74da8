/*
 * Builds and inspects disc images for tests. External tools all go through one runner, raw CD and
 * Nero containers are assembled byte by byte, and the expected serials are computed straight from
 * image bytes held in memory. Each builder returns its output (a path, or the bytes), and each
 * path-returning builder gives an empty string on failure.
 */
#include "support/DiscImages.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtDebug>

namespace testing {

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    // An empty program is what systemTool gives for a missing tool, so this fails without starting
    // anything.
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, arguments);
    // A process that never started, ran longer than 60 seconds, crashed or exited non-zero counts
    // as a failure, and its stderr is logged together with the command.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace

QString systemTool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    // The sbin folders are tried only when PATH has no such tool.
    return path.isEmpty()
        ? QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") })
        : path;
}

QString makeIsoImage(const QString& tree, const QString& image, const QString& volumeName, bool joliet)
{
    // xorriso runs in its mkisofs emulation, so these are mkisofs options.
    QStringList arguments { QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-V"), volumeName };
    if (joliet)
        arguments << QStringLiteral("-J");
    arguments << QStringLiteral("-o") << image << tree;
    return run(systemTool(QStringLiteral("xorriso")), arguments) ? image : QString();
}

QString makeRockRidgeImage(const QString& tree, const QString& image, const QString& volumeName)
{
    return run(systemTool(QStringLiteral("xorriso")),
               { QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-R"), QStringLiteral("-V"),
                   volumeName, QStringLiteral("-o"), image, tree })
        ? image
        : QString();
}

QString makeUdfBridgeImage(const QString& tree, const QString& image, const QString& volumeName)
{
    return run(systemTool(QStringLiteral("genisoimage")),
               { QStringLiteral("-quiet"), QStringLiteral("-udf"), QStringLiteral("-J"), QStringLiteral("-V"),
                   volumeName, QStringLiteral("-o"), image, tree })
        ? image
        : QString();
}

QByteArray rawCdSectors(const QByteArray& isoBytes, int mode)
{
    // Packs a value below 100 into two BCD digits, so 42 becomes 0x42.
    const auto bcd = [](int value) { return static_cast<char>((value / 10) << 4 | (value % 10)); };
    QByteArray raw;
    raw.reserve(isoBytes.size() / 2048 * 2352);
    for (qsizetype sector = 0; sector * 2048 < isoBytes.size(); ++sector) {
        QByteArray frame(2352, '\0');
        // Ten 0xFF bytes between a zero byte 0 and a zero byte 11 form the CD sync pattern.
        frame.replace(1, 10, QByteArray(10, '\xff'));
        // Addresses skip the 150-sector (two-second) gap, so sector 0 reads 00:02:00. Sector 1000
        // is address 1150, which at 75 frames a second gives minute 0, second 15, frame 25.
        const qsizetype address = sector + 150;
        frame[12] = bcd(static_cast<int>(address / 75 / 60));
        frame[13] = bcd(static_cast<int>(address / 75 % 60));
        frame[14] = bcd(static_cast<int>(address % 75));
        frame[15] = static_cast<char>(mode);
        // Mode 1 data follows the 16-byte sync and header. Mode 2 leaves 8 more bytes of
        // subheader, which stay zero here.
        const qsizetype data = mode == 1 ? 16 : 24;
        // A short last sector is padded with zeros to 2048 bytes.
        frame.replace(data, 2048, isoBytes.mid(sector * 2048, 2048).leftJustified(2048, '\0'));
        raw += frame;
    }
    return raw;
}

namespace {

QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out;
    // Writes the most significant byte first, so (0x0102, 4) gives 00 00 01 02. Bits above `bytes`
    // bytes are dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

QByteArray neroImage(const QByteArray& track, int sectorSize, int mode, bool dao)
{
    // A DAO image starts with 150 zeroed sectors before the track.
    const qsizetype pregap = dao ? 150 * sectorSize : 0;
    QByteArray image = QByteArray(pregap, '\0') + track;
    // The footer's offset is where the chunks begin, right after the data.
    const quint64 footer = static_cast<quint64>(image.size());
    QByteArray chunks;
    if (dao) {
        QByteArray data = bigEndian(22 + 42, 4) + QByteArray(13, '\0') + QByteArray(1, '\0') + bigEndian(0, 2)
            + bigEndian(1, 1) + bigEndian(1, 1);
        data += QByteArray(12, '\0') + bigEndian(sectorSize, 2) + bigEndian(mode, 1) + QByteArray(3, '\0')
            + bigEndian(0, 8) + bigEndian(pregap, 8) + bigEndian(image.size(), 8);
        // Each chunk is a four-letter id, then its body length as 4 big-endian bytes, then the
        // body.
        chunks += "DAOX" + bigEndian(data.size(), 4) + data;
    } else {
        const QByteArray data
            = bigEndian(0, 8) + bigEndian(track.size(), 8) + bigEndian(mode, 4) + bigEndian(0, 4) + bigEndian(0, 8);
        chunks += "ETN2" + bigEndian(data.size(), 4) + data;
    }
    // A chunk no reader needs, as real images carry, to be passed over.
    chunks += "SINF" + bigEndian(4, 4) + bigEndian(1, 4);
    chunks += "END!" + bigEndian(0, 4);
    // The last 12 bytes are "NER5" and the 8-byte offset of the first chunk.
    return image + chunks + "NER5" + bigEndian(footer, 8);
}

quint32 udfSerialOfBytes(const QByteArray& image)
{
    // Sectors before 257 are skipped. A later sector counts only if its tag identifier (the first
    // two bytes, little-endian) is 256 and the tag checksum, the byte sum of tag bytes 0 to 15
    // without byte 4, equals byte 4.
    for (qsizetype offset = 257 * 2048; offset + 2048 <= image.size(); offset += 2048) {
        const auto* sector = reinterpret_cast<const unsigned char*>(image.constData() + offset);
        unsigned char checksum = 0;
        for (int i = 0; i < 16; ++i)
            if (i != 4)
                checksum = static_cast<unsigned char>(checksum + sector[i]);
        if ((sector[0] | sector[1] << 8) != 256 || checksum != sector[4])
            continue;
        unsigned lanes[4] = { 0, 0, 0, 0 };
        // Byte i is added into lane i mod 4, and each lane is kept mod 256.
        for (int i = 0; i < 2048; ++i)
            lanes[i % 4] = (lanes[i % 4] + sector[i]) % 256;
        return lanes[3] << 24 | lanes[2] << 16 | lanes[1] << 8 | lanes[0];
    }
    // An image with no such sector gives 0.
    return 0;
}

bool writeFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    // Opening WriteOnly truncates an existing file. Success needs every byte written and the flush
    // to succeed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString makeFatImage(const QTemporaryDir& dir, int bits, const QString& volumeId)
{
    const QString image = dir.filePath(QStringLiteral("fat%1-%2.img").arg(bits).arg(volumeId));
    // The size in kilobytes passed to mkfs.fat: 1440 for FAT12, 20480 for FAT16 and 40960 for any
    // other bits.
    const QString kilobytes = bits == 12 ? QStringLiteral("1440")
        : bits == 16                     ? QStringLiteral("20480")
                                         : QStringLiteral("40960");
    // -C makes mkfs.fat create the image file itself, and -i sets the volume id.
    const bool made = run(systemTool(QStringLiteral("mkfs.fat")),
        { QStringLiteral("-C"), QStringLiteral("-F"), QString::number(bits), QStringLiteral("-i"), volumeId, image,
            kilobytes });
    return made ? image : QString();
}

quint32 isoSerialOfBytes(const QByteArray& image, int* chosenType)
{
    QByteArray chosen;
    int highest = -1;
    // The scan stops at the terminator or at the end of the bytes. A later descriptor replaces the
    // chosen one only with a strictly higher type, so the first of equal types is kept.
    for (qsizetype offset = 16 * 2048; offset + 2048 <= image.size(); offset += 2048) {
        const QByteArray sector = image.mid(offset, 2048);
        const int type = static_cast<unsigned char>(sector[0]);
        if (type == 255)
            break;
        if (type > highest) {
            highest = type;
            chosen = sector;
        }
    }
    unsigned lanes[4] = { 0, 0, 0, 0 };
    for (qsizetype i = 0; i < chosen.size(); ++i)
        lanes[i % 4] = (lanes[i % 4] + static_cast<unsigned char>(chosen[i])) % 256;
    // With no descriptor the lanes stay zero, the serial is 0, and chosenType gets -1.
    if (chosenType)
        *chosenType = highest;
    return lanes[0] << 24 | lanes[1] << 16 | lanes[2] << 8 | lanes[3];
}

QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty, just like an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testing
