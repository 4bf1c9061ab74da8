// Disc images read without mounting: real images made here in every kind the reader takes, with a
// Windows-1250 menu and Polish names, and images damaged in the ways a shelf of downloads has them.
#include "platform/drives/Drives.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/files/TextFile.h"
#include "platform/images/DiscImage.h"
#include "support/DiscImages.h"
#include "support/FilePermissionsApply.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using platform::DiscImage;
using platform::ImageError;

namespace {

// "Szachy – gra dla dwóch" in Windows-1250, as the cover discs' menus are written.
const QByteArray menuBytes = QByteArray("nazwa={Szachy}\r\nopis={Gra dla dw\xf3"
                                        "ch \x96 \xb3"
                                        "atwa}\r\n");
// The menu's path as the cover disc's programs name it: backslashes and lower case, while the ISO
// 9660 tree stores upper-case names such as "ZTR_MENU.INW;1".
const QString menuPath = QStringLiteral("\\ztr_menu\\ztr_menu.inw");

// A cover disc's tree: the menu, a Polish name deeper down, and enough files in the root that its
// directory spans more than one sector.
QString makeTree(const QTemporaryDir& dir)
{
    const QString tree = dir.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/ztr_menu/data"));
    QDir().mkpath(tree + QStringLiteral("/Gry/Żółw"));
    testing::writeFile(tree + QStringLiteral("/ztr_menu/ztr_menu.inw"), menuBytes);
    testing::writeFile(tree + QStringLiteral("/ztr_menu/data/menu.ini"), "[Execute]\r\n");
    testing::writeFile(tree + QStringLiteral("/Gry/Żółw/Instaluj.txt"), "żółw");
    // Eighty files, PLIK000.TXT to PLIK079.TXT, whose records do not fit in one 2048-byte sector,
    // so lookups in the root must cross a sector end.
    for (int i = 0; i < 80; ++i)
        testing::writeFile(tree + QStringLiteral("/PLIK%1.TXT").arg(i, 3, 10, QChar(u'0')), QByteArray::number(i));
    return tree;
}

// The image kinds made here; every raw and Nero kind wraps the bytes of one Joliet ISO, so
// logicalBytes is always that ISO.
enum class Kind {
    Iso,
    IsoJoliet,
    RockRidge,
    UdfBridge,
    BinCueMode1,
    BinCueMode2,
    RawMode1,
    RawMode2,
    NeroDao,
    NeroTao
};

struct Made {
    QString image;
    QByteArray logicalBytes; // the 2048-byte sectors the serial is summed from
};

// Builds the tree, has the tool for the kind make an ISO, then wraps the ISO's bytes into the
// container the kind needs. Returns an empty Made when the tool fails and an empty image path when
// writing the final file fails, so callers check image first.
Made makeImage(const QTemporaryDir& dir, Kind kind, const QString& label)
{
    const QString tree = makeTree(dir);
    const QString iso = dir.filePath(QStringLiteral("disc.iso"));
    QString made;
    switch (kind) {
    case Kind::Iso: made = testing::makeIsoImage(tree, iso, label, false); break;
    case Kind::RockRidge: made = testing::makeRockRidgeImage(tree, iso, label); break;
    case Kind::UdfBridge: made = testing::makeUdfBridgeImage(tree, iso, label); break;
    // The Joliet ISO serves IsoJoliet and every raw and Nero kind, so their Polish names survive.
    default: made = testing::makeIsoImage(tree, iso, label, true); break;
    }
    if (made.isEmpty())
        return {};
    const QByteArray bytes = testing::fileBytes(iso);
    const auto write = [&](const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        return testing::writeFile(path, content) ? path : QString();
    };
    switch (kind) {
    case Kind::BinCueMode1:
    case Kind::BinCueMode2: {
        // The raw sectors are built in mode 1 or mode 2, and the sheet's TRACK line names the same
        // mode.
        const bool one = kind == Kind::BinCueMode1;
        // Written on the original platform: the sheet names the file in another case.
        write(QStringLiteral("Zintra.bin"), testing::rawCdSectors(bytes, one ? 1 : 2));
        // Only the sheet's path is returned, so the reader must reach Zintra.bin through a sheet
        // that calls it ZINTRA.BIN.
        return { write(QStringLiteral("Zintra.cue"),
                     QByteArray("FILE \"ZINTRA.BIN\" BINARY\r\n  TRACK 01 ") + (one ? "MODE1/2352" : "MODE2/2352")
                         + "\r\n    INDEX 01 00:00:00\r\n"),
            bytes };
    }
    case Kind::RawMode1: return { write(QStringLiteral("Zintra.bin"), testing::rawCdSectors(bytes, 1)), bytes };
    case Kind::RawMode2: return { write(QStringLiteral("Zintra.img"), testing::rawCdSectors(bytes, 2)), bytes };
    // Disc-at-once wraps raw 2352-byte mode 1 sectors; track-at-once wraps the plain 2048-byte
    // sectors.
    case Kind::NeroDao:
        return { write(
                     QStringLiteral("Zintra.nrg"), testing::neroImage(testing::rawCdSectors(bytes, 1), 2352, 5, true)),
            bytes };
    case Kind::NeroTao:
        return { write(QStringLiteral("Zintra.nrg"), testing::neroImage(bytes, 2048, 0, false)), bytes };
    default: return { iso, bytes };
    }
}

// Opens the image and reads the menu under a 64 MiB bound, returning the ImageError's message, or
// an empty string when nothing throws.
QString reasonOf(const QString& image)
{
    try {
        const DiscImage disc(image);
        disc.firstFile({ menuPath }, 64 * 1024 * 1024);
    } catch (const ImageError& error) {
        return error.message();
    }
    return {};
}

// Little-endian and big-endian copies of a 32-bit value, as ISO 9660 records keep them.
void writeBothEndian(QByteArray& bytes, qsizetype at, quint32 value)
{
    // For 0x12345678 at offset 0 the bytes become 78 56 34 12 12 34 56 78: the low byte goes to
    // both ends, the high byte to the middle.
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
        bytes[at + 7 - i] = static_cast<char>(value >> (8 * i));
    }
}

// The offset of the directory record named `name` in the directory at `extent`, of some sectors.
qsizetype recordOf(const QByteArray& iso, quint32 extent, const QByteArray& name)
{
    // The scan stops after 16 sectors or at the image's end, whichever comes first, so a bad
    // extent cannot run it past the data.
    const qsizetype start = qsizetype(extent) * 2048;
    for (qsizetype at = start; at < std::min(start + 16 * 2048, iso.size());) {
        const int length = static_cast<unsigned char>(iso[at]);
        // Records never cross a sector end, so a zero length byte means the rest of that sector is
        // padding; from offset 2100 the scan jumps to 4096.
        if (length == 0) {
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        // Byte 32 holds the name's length and the name starts at 33, so only an exact name
        // matches: "ZTR_MENU" does not match "ZTR_MENU.INW;1".
        if (iso.mid(at + 33, static_cast<unsigned char>(iso[at + 32])) == name)
            return at;
        at += length;
    }
    return -1;
}

// Reads the little-endian copy of the record's extent, the sector where its directory or file data
// begins.
quint32 extentOf(const QByteArray& iso, qsizetype record)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(static_cast<unsigned char>(iso[record + 2 + i])) << (8 * i);
    return value;
}

} // namespace

class TestDiscImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // makeImage depends on both tools, so their absence stops the run here rather than in
        // every test.
        QVERIFY2(
            !testing::systemTool(QStringLiteral("xorriso")).isEmpty(), "xorriso is needed: scripts/install-deps.sh");
        QVERIFY2(!testing::systemTool(QStringLiteral("genisoimage")).isEmpty(),
            "genisoimage is needed: scripts/install-deps.sh");
    }

    // First, so that no image has been read before it looks: a program that never reads one
    // never loads the file system reader either.
    void theFileSystemReaderComesWithTheFirstFilesRead()
    {
        // True once libarchive.so appears among the process's mapped files.
        const auto readerLoaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libarchive.so");
        };
        QVERIFY(!readerLoaded());
        QTemporaryDir dir;
        const DiscImage disc(makeImage(dir, Kind::IsoJoliet, QStringLiteral("Zintra")).image);
        // Constructing the DiscImage alone must not load the library; the first firstFile call
        // must.
        QVERIFY(!readerLoaded());
        // The lower-case name still finds the upper-case PLIK079.TXT.
        QCOMPARE(disc.firstFile({ QStringLiteral("\\plik079.txt") }, 1024)->bytes, QByteArray("79"));
        QVERIFY(readerLoaded());
    }

    void everyKindGivesLabelSerialAndFiles_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("polishNames");
        QTest::addColumn<bool>("udf");
        // The Joliet label holds 16 characters; the primary one 32.
        QTest::newRow("ISO 9660") << Kind::Iso << "ZINTRA_2001_09"
                                  << "ZINTRA_2001_09" << false << false;
        // The Joliet label keeps the first 16 characters, "Zintra wrzesień " with a trailing
        // space, which is dropped in the label shown.
        QTest::newRow("ISO 9660, Joliet") << Kind::IsoJoliet << "Zintra wrzesień 2001"
                                          << "Zintra wrzesień" << true << false;
        QTest::newRow("ISO 9660, Rock Ridge") << Kind::RockRidge << "ZINTRA"
                                              << "ZINTRA" << false << false;
        QTest::newRow("UDF bridge") << Kind::UdfBridge << "Zintra DVD"
                                    << "Zintra DVD" << true << true;
        QTest::newRow("BIN/CUE mode 1") << Kind::BinCueMode1 << "Zintra 5"
                                        << "Zintra 5" << true << false;
        QTest::newRow("BIN/CUE mode 2") << Kind::BinCueMode2 << "Zintra 6"
                                        << "Zintra 6" << true << false;
        QTest::newRow("BIN without a sheet") << Kind::RawMode1 << "Zintra 7"
                                             << "Zintra 7" << true << false;
        QTest::newRow("IMG mode 2 form 1") << Kind::RawMode2 << "Zintra 8"
                                           << "Zintra 8" << true << false;
        QTest::newRow("NRG, disc at once") << Kind::NeroDao << "Zintra 9"
                                           << "Zintra 9" << true << false;
        QTest::newRow("NRG, track at once") << Kind::NeroTao << "Zintra 10"
                                            << "Zintra 10" << true << false;
    }
    void everyKindGivesLabelSerialAndFiles()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QFETCH(bool, polishNames);
        QFETCH(bool, udf);
        QTemporaryDir dir;
        const Made made = makeImage(dir, kind, label);
        QVERIFY(!made.image.isEmpty());

        const DiscImage disc(made.image);
        QCOMPARE(disc.label(), shown);
        // The UDF bridge's serial is the UDF sum; every other kind uses the ISO 9660 sum. Zero is
        // ruled out so a reader returning zero cannot pass by accident.
        const quint32 expected
            = udf ? testing::udfSerialOfBytes(made.logicalBytes) : testing::isoSerialOfBytes(made.logicalBytes);
        QVERIFY(expected != 0);
        QCOMPARE(disc.serial(), expected);

        // The first existing one of the names asked, in the order asked, whatever the case or drive.
        const std::optional<platform::ImageFileFound> menu = disc.firstFile(
            { QStringLiteral("D:\\ZTR_MENU\\ZTR_MENU.INI"), QStringLiteral("d:\\Ztr_Menu\\ZTR_MENU.inw"),
                QStringLiteral("\\ztr_menu\\data\\menu.ini") },
            1024);
        QVERIFY(menu);
        // The .INI name is missing, the .inw name exists, so index 1 is returned; the third name
        // also exists but is never reached.
        QCOMPARE(menu->index, 1);
        QCOMPARE(menu->bytes, menuBytes);
        QVERIFY(platform::decodeText(menu->bytes).contains(QStringLiteral("dwóch – łatwa")));
        QCOMPARE(
            disc.firstFile({ QStringLiteral("\\ZTR_MENU\\DATA\\MENU.INI") }, 1024)->bytes, QByteArray("[Execute]\r\n"));
        // The last file in a root of many sectors.
        QCOMPARE(disc.firstFile({ QStringLiteral("\\plik079.txt") }, 1024)->bytes, QByteArray("79"));
        // A missing file and a name that is a directory both give nullopt rather than an error.
        QCOMPARE(disc.firstFile({ QStringLiteral("\\ztr_menu\\brak.inw"), QStringLiteral("\\ztr_menu") }, 1024),
            std::nullopt);
        if (polishNames)
            QCOMPARE(disc.firstFile({ QStringLiteral("\\GRY\\ŻÓŁW\\INSTALUJ.TXT") }, 1024)->bytes, QByteArray("żółw"));
        // A file larger than the caller takes is refused, not read.
        QVERIFY_THROWS_EXCEPTION(ImageError, disc.firstFile({ menuPath }, 10));
    }

    // The add-disc window reads a drive's serial from its medium with the same code: an image
    // given as a drive's medium, the way a loop-mounted image is found, gives the same serial.
    void driveWithTheImageGivesTheSameSerial_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("ISO 9660, Joliet") << Kind::IsoJoliet;
        QTest::newRow("UDF bridge") << Kind::UdfBridge;
    }
    void driveWithTheImageGivesTheSameSerial()
    {
        QFETCH(Kind, kind);
        QTemporaryDir dir;
        const Made made = makeImage(dir, kind, QStringLiteral("Zintra"));
        QVERIFY(!made.image.isEmpty());
        // Drive D is given as a CD-ROM whose folder is the tree and whose medium is the image, so
        // volumeSerial must reach the image from a path on D.
        const platform::DriveMap drives = platform::DriveMap::fromMapText(
            QStringLiteral("D: cdrom %1 | %2\n").arg(dir.filePath(QStringLiteral("tree")), made.image));
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("D:\\ztr_menu\\ztr_menu.inw")),
            std::optional<quint32>(DiscImage(made.image).serial()));
    }

    // A UDF disc made by hand, so that the sum and its lane order are fixed: the anchor at 256
    // leads to a sequence at 260 with a partition at 300, and the logical volume puts the file set
    // at block 2 of it. A "BEA01" in the ISO area makes it UDF even beside an ISO 9660 volume.
    void udfSerialIsTheFileSetDescriptorsSum()
    {
        // Builds a sector with a descriptor tag: identifier in bytes 0-1, version 2 in byte 2,
        // location in bytes 12-15, and in byte 4 the byte sum of bytes 0-15 without byte 4. For
        // the file set tag that sum is 0x00 + 0x01 + 0x02 + 0x02 = 5.
        const auto tagged = [](unsigned identifier, quint32 location) {
            QByteArray sector(2048, '\0');
            sector[0] = static_cast<char>(identifier & 0xFF);
            sector[1] = static_cast<char>(identifier >> 8);
            sector[2] = 2;
            for (int i = 0; i < 4; ++i)
                sector[12 + i] = static_cast<char>(location >> (8 * i));
            unsigned char sum = 0;
            for (int i = 0; i < 16; ++i)
                if (i != 4)
                    sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(sector[i]));
            sector[4] = static_cast<char>(sum);
            return sector;
        };
        const auto put32 = [](QByteArray& sector, int at, quint32 value) {
            for (int i = 0; i < 4; ++i)
                sector[at + i] = static_cast<char>(value >> (8 * i));
        };
        // Four hundred sectors reach past the file set at sector 302.
        QByteArray image(400 * 2048, '\0');
        const auto place
            = [&image](qsizetype sector, const QByteArray& bytes) { image.replace(sector * 2048, 2048, bytes); };
        // An ISO 9660 side: the primary descriptor at sector 16 with the label "ISOSIDE" at offset
        // 40, the set terminator at 17, and at 18 the "BEA01" that marks UDF.
        QByteArray primary(2048, '\0');
        primary[0] = 1;
        primary.replace(1, 5, "CD001");
        primary.replace(40, 6, "ISOSIDE");
        place(16, primary);
        QByteArray terminator(2048, '\0');
        terminator[0] = static_cast<char>(255);
        terminator.replace(1, 5, "CD001");
        place(17, terminator);
        QByteArray extended(2048, '\0');
        extended.replace(1, 5, "BEA01");
        place(18, extended);
        // The anchor sits at 256 and points to a main sequence of four sectors at 260, length at
        // offset 16 and location at 20.
        QByteArray anchor = tagged(2, 256);
        put32(anchor, 16, 4 * 2048);
        put32(anchor, 20, 260);
        place(256, anchor);
        // The partition descriptor at 261 puts the partition's start at sector 300.
        QByteArray partition = tagged(5, 261);
        put32(partition, 188, 300);
        place(261, partition);
        // The volume's identifier is a string at 84: byte 8 first, the nine letters after it, and
        // the count 10 in its last byte; block 2 of the partition, sector 302, holds the file set.
        QByteArray volume = tagged(6, 262);
        volume[84] = 8;
        volume.replace(85, 9, "ZINTRADVD");
        volume[84 + 127] = 10;
        put32(volume, 252, 2);
        place(262, volume);
        // The terminating descriptor at 263 ends the sequence.
        place(263, tagged(8, 263));
        QByteArray fileSet = tagged(256, 2);
        // Byte 2047 falls in lane 2047 % 4 = 3, so this 0x40 ends up in the serial's top byte.
        fileSet[2047] = 0x40;
        place(302, fileSet);

        // Lanes of the file set descriptor: 0: 00+02, 1: 01, 2: 02+02, 3: 00+40, checksum in lane 0.
        QByteArray tag = fileSet.left(16);
        unsigned char lanes[4] = { 0, 0, 0, 0 };
        // Each byte is added into lane i % 4, wrapping at 256; lane 3 becomes the top byte of the
        // serial and lane 0 the bottom.
        for (int i = 0; i < 2048; ++i)
            lanes[i % 4] = static_cast<unsigned char>(lanes[i % 4] + static_cast<unsigned char>(fileSet[i]));
        const quint32 expected = quint32(lanes[3]) << 24 | quint32(lanes[2]) << 16 | quint32(lanes[1]) << 8 | lanes[0];
        // With 0x40 in the top byte, a reader that joined the lanes in the other order would put
        // it in the bottom byte and fail.
        QCOMPARE(expected & 0xFF000000u, 0x40000000u);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("udf.iso"));
        QVERIFY(testing::writeFile(file, image));
        QCOMPARE(platform::volumeSerialOfMedium(file), std::optional<quint32>(expected));
        const DiscImage disc(file);
        QCOMPARE(disc.serial(), expected);
        QCOMPARE(disc.label(), QStringLiteral("ZINTRADVD"));

        // Without "BEA01" the same bytes are read as the ISO 9660 disc they also are.
        image.replace(18 * 2048 + 1, 5, "XXXXX");
        QVERIFY(testing::writeFile(file, image));
        QCOMPARE(platform::volumeSerialOfMedium(file), std::optional<quint32>(testing::isoSerialOfBytes(image)));
        QCOMPARE(DiscImage(file).label(), QStringLiteral("ISOSIDE"));
    }

    void badImagesGiveAReason_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "empty"
                               << "pusty";
        QTest::newRow("missing") << "missing"
                                 << "nie można otworzyć";
        QTest::newRow("not an image") << "text"
                                      << "to nie jest obraz płyty";
        // 20000 bytes end before sector 16 at 32768, so no volume descriptor is found at all.
        QTest::newRow("cut in the system area") << "cut:20000"
                                                << "to nie jest obraz płyty";
        // 34000 bytes cut sector 16, which runs from 32768 to 34816, so the descriptor is
        // incomplete.
        QTest::newRow("cut in the descriptors") << "cut:34000"
                                                << "opisu woluminu";
        // 40960 bytes are 20 whole sectors: the descriptors are read, but the directories and
        // files lie past the cut.
        QTest::newRow("cut before the files") << "cut:40960"
                                              << "uszkodzony";
        QTest::newRow("directory holding itself") << "loop"
                                                  << "uszkodzony";
        QTest::newRow("file record read without end") << "endless"
                                                      << "powtarza się bez końca";
        QTest::newRow("directory of absurd size") << "hugedir"
                                                  << "uszkodzony";
        QTest::newRow("file of absurd size") << "hugefile"
                                             << "uszkodzony";
        QTest::newRow("FIFO") << "fifo"
                              << "zwykły plik";
        QTest::newRow("device") << "device"
                                << "zwykły plik";
        QTest::newRow("folder") << "folder"
                                << "zwykły plik";
        QTest::newRow("unreadable") << "unreadable"
                                    << "nie można otworzyć";
        QTest::newRow("Nero without its chunks") << "nero"
                                                 << "Nero";
        QTest::newRow("sheet naming no file") << "sheet"
                                              << "nie ma pliku";
        QTest::newRow("sheet with audio only") << "audio"
                                               << "ścieżki z danymi";
        QTest::newRow("sheet with a time past any disc") << "time"
                                                         << "niemożliwe miejsce";
    }
    void badImagesGiveAReason()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const Made made = makeImage(dir, Kind::Iso, QStringLiteral("ZINTRA"));
        QVERIFY(!made.image.isEmpty());
        QByteArray iso = made.logicalBytes;
        QString image = dir.filePath(QStringLiteral("bad.iso"));
        // The root's record lies at offset 156 of the primary descriptor in sector 16; its extent
        // is the root directory's sector.
        const quint32 root = extentOf(iso, 16 * 2048 + 156);
        const qsizetype menuDir = recordOf(iso, root, "ZTR_MENU");
        QVERIFY(menuDir > 0);

        if (damage == u"empty")
            QVERIFY(testing::writeFile(image, {}));
        else if (damage == u"text")
            QVERIFY(testing::writeFile(image, menuBytes.repeated(3000)));
        else if (damage.startsWith(u"cut:"))
            QVERIFY(testing::writeFile(image, iso.left(damage.mid(4).toInt())));
        else if (damage == u"loop") {
            // ZTR_MENU's record points back at the root: the tree never ends.
            writeBothEndian(iso, menuDir + 2, root);
            QVERIFY(testing::writeFile(image, iso));
        } else if (damage == u"endless") {
            // A record of the longest length for a file at sector 0: libarchive gives it as the
            // next entry again and again.
            const qsizetype menu = recordOf(iso, extentOf(iso, menuDir), "ZTR_MENU.INW;1");
            QVERIFY(menu > 0);
            // A record of the longest length, 255 bytes, whose extent is left at zero, with volume
            // sequence number 1 in both byte orders and the one-letter name "A".
            QByteArray record(255, '\0');
            record[0] = static_cast<char>(record.size());
            writeBothEndian(record, 10, 6912);
            record[28] = record[31] = 1;
            record[32] = 1;
            record[33] = 'A';
            iso.replace(menu, record.size(), record);
            QVERIFY(testing::writeFile(image, iso));
        } else if (damage == u"hugedir") {
            // The directory's data length is set close to 4 GiB.
            writeBothEndian(iso, menuDir + 10, 0xFFFFF800u);
            QVERIFY(testing::writeFile(image, iso));
        } else if (damage == u"hugefile") {
            const qsizetype menu = recordOf(iso, extentOf(iso, menuDir), "ZTR_MENU.INW;1");
            QVERIFY(menu > 0);
            // The file's data length is set to 0x7FFFFFFF bytes, far past the image.
            writeBothEndian(iso, menu + 10, 0x7FFFFFFFu);
            QVERIFY(testing::writeFile(image, iso));
        } else if (damage == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(image).constData(), 0600), 0);
        else if (damage == u"device")
            image = QStringLiteral("/dev/zero");
        else if (damage == u"folder")
            image = dir.path();
        else if (damage == u"unreadable") {
            QVERIFY(testing::writeFile(image, iso));
            // The owner may only write, so opening it for reading fails.
            QVERIFY(QFile::setPermissions(image, QFileDevice::WriteOwner));
        } else if (damage == u"nero") {
            image = dir.filePath(QStringLiteral("bad.nrg"));
            // A valid ISO followed by "NER5" and eight 0xFF bytes: the Nero footer is found but
            // leads to no chunks.
            QVERIFY(testing::writeFile(image, iso + "NER5" + QByteArray(8, '\xff')));
        } else if (damage == u"sheet") {
            image = dir.filePath(QStringLiteral("bad.cue"));
            // The sheet names brak.bin, which is never made.
            QVERIFY(testing::writeFile(image, "FILE \"brak.bin\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"));
        } else if (damage == u"audio") {
            image = dir.filePath(QStringLiteral("bad.cue"));
            // The sheet points at a real file but holds only an audio track.
            QVERIFY(testing::writeFile(image, "FILE \"bad.iso\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"));
        } else if (damage == u"time") {
            image = dir.filePath(QStringLiteral("bad.cue"));
            // An index time whose minutes no disc could reach.
            QVERIFY(testing::writeFile(
                image, "FILE \"bad.iso\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 7777777777777777:00:00\n"));
        }

        const testing::FilePermissionsApply permissions;
        const QString given = reasonOf(image);
        QVERIFY2(given.contains(reason), qPrintable(given));
    }

    void foldersAreSearchedWithTheirSubfolders()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("2001/09"));
        // One image of each extension at depths zero to two, with a text file that must be left
        // out.
        for (const char* name : { "a.ISO", "2001/b.nrg", "2001/09/c.bin", "2001/09/c.cue", "2001/09/d.img", "e.txt" })
            QVERIFY(testing::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
        // A link back up would loop for ever were links followed.
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("2001/09/up"))));
        QStringList expected;
        // The list is in path order; c.bin is left out because c.cue lists it, e.txt is not an
        // image, and the extension test ignores case, so a.ISO counts.
        for (const char* name : { "2001/09/c.cue", "2001/09/d.img", "2001/b.nrg", "a.ISO" })
            expected << dir.filePath(QString::fromLatin1(name));
        QCOMPARE(DiscImage::imagesInFolder(dir.path()), expected);
    }
};

QTEST_GUILESS_MAIN(TestDiscImage)
#include "tst_disc_image.moc"
