/*
 * Checks reading a volume serial number from a medium: an ISO 9660 image gives a sum over the
 * highest-typed descriptor in its descriptor set, and a FAT image gives the serial from its boot
 * sector. Anything else gives no serial. volumeSerial() connects this to DriveMap: a Windows drive
 * root is looked up to its medium or mount, and that is read. Real images come from the helpers in
 * support/DiscImages.h, which need external tools that initTestCase checks once. Except for the
 * hand-made descriptors, the expected ISO serials are computed by testing::isoSerialOfBytes from
 * the image's bytes, not written as fixed numbers.
 */
#include "platform/drives/Drives.h"
#include "platform/drives/VolumeSerial.h"
#include "support/DiscImages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using platform::DriveMap;

namespace {

// A disc image with a small ztr_menu tree; Joliet adds a supplementary descriptor.
QString makeIso(const QTemporaryDir& dir, const QString& name, bool joliet)
{
    // Builds a tree holding ztr_menu/ztr_menu.inw and images it. An empty string comes back if the
    // file cannot be written; the volume label is the name in upper case.
    const QString tree = dir.filePath(name + QStringLiteral("-tree"));
    QDir().mkpath(tree + QStringLiteral("/ztr_menu"));
    QFile file(tree + QStringLiteral("/ztr_menu/ztr_menu.inw"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("nazwa={" + name.toUtf8() + "}\r\n");
    file.close();
    return testing::makeIsoImage(tree, dir.filePath(name + QStringLiteral(".iso")), name.toUpper(), joliet);
}

void write(const QString& fileName, const QByteArray& bytes)
{
    // The file is closed, and its bytes flushed, when the QFile leaves scope at the end of this
    // function.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray descriptor(int type)
{
    // A blank 2048-byte ISO 9660 sector holding only a type byte, the standard identifier "CD001"
    // and version 1; in that standard, type 255 ends the descriptor set.
    QByteArray sector(2048, '\0');
    sector[0] = static_cast<char>(type);
    sector.replace(1, 5, "CD001");
    sector[6] = 1;
    return sector;
}

} // namespace

class TestVolumeSerial : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before every other slot, so a missing tool fails the run before any image is
        // built.
        QVERIFY2(
            !testing::systemTool(QStringLiteral("xorriso")).isEmpty(), "xorriso is needed: scripts/install-deps.sh");
        QVERIFY2(
            !testing::systemTool(QStringLiteral("mkfs.fat")).isEmpty(), "mkfs.fat is needed: scripts/install-deps.sh");
    }

    void isoImageGivesTheSumOfItsHighestDescriptor_data()
    {
        QTest::addColumn<bool>("joliet");
        QTest::addColumn<int>("type");
        QTest::newRow("primary descriptor only") << false << 1;
        QTest::newRow("Joliet descriptor wins") << true << 2;
    }
    void isoImageGivesTheSumOfItsHighestDescriptor()
    {
        QFETCH(bool, joliet);
        QFETCH(int, type);
        QTemporaryDir dir;
        const QString image = makeIso(dir, QStringLiteral("zintra"), joliet);
        QVERIFY(!image.isEmpty());
        int chosenType = -1;
        // chosenType reports which descriptor type the helper summed, so the row's expected type
        // checks that the Joliet descriptor is preferred.
        const quint32 expected = testing::isoSerialOfBytes(testing::fileBytes(image), &chosenType);
        QCOMPARE(chosenType, type);
        QCOMPARE(platform::volumeSerialOfMedium(image), std::optional<quint32>(expected));
    }

    void handMadeDescriptorsGiveAKnownSerial()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        // Type 1, "CD001", version 1: lanes 01+30, 43+31, 44+01, 30.
        write(image, QByteArray(16 * 2048, '\0') + descriptor(1) + descriptor(255));
        QCOMPARE(platform::volumeSerialOfMedium(image), std::optional<quint32>(0x31744530));

        // A higher type counts even when it comes after a lower one, and ties go to the first.
        QByteArray supplementary = descriptor(2);
        // The two type-2 descriptors differ only in their last byte, so the expected value shows
        // which one was chosen.
        supplementary[2047] = 0x10;
        QByteArray second = descriptor(2);
        second[2047] = 0x20;
        write(image, QByteArray(16 * 2048, '\0') + descriptor(1) + supplementary + second + descriptor(255));
        QCOMPARE(platform::volumeSerialOfMedium(image), std::optional<quint32>(0x32744540));

        // A set that never ends, or ends with nothing before its terminator, is no volume.
        write(image, QByteArray(16 * 2048, '\0') + descriptor(1) + QByteArray(2048, 'x'));
        QCOMPARE(platform::volumeSerialOfMedium(image), std::nullopt);
        // Here the terminator comes first, with no descriptor before it.
        write(image, QByteArray(16 * 2048, '\0') + descriptor(255));
        QCOMPARE(platform::volumeSerialOfMedium(image), std::nullopt);
    }

    void fatImageGivesItsBootSectorSerial_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("volumeId");
        QTest::newRow("FAT12") << 12 << "1A2B3C4D";
        QTest::newRow("FAT16") << 16 << "00ABCDEF";
        QTest::newRow("FAT32") << 32 << "89ABCDEF";
    }
    void fatImageGivesItsBootSectorSerial()
    {
        QFETCH(int, bits);
        QFETCH(QString, volumeId);
        QTemporaryDir dir;
        const QString image = testing::makeFatImage(dir, bits, volumeId);
        QVERIFY(!image.isEmpty());
        // The hex label given when the image was made, read as a number, is the expected serial.
        QCOMPARE(platform::volumeSerialOfMedium(image), std::optional<quint32>(volumeId.toUInt(nullptr, 16)));
    }

    void anythingElseHasNoSerial()
    {
        QTemporaryDir dir;
        const QString zeros = dir.filePath(QStringLiteral("zeros.img"));
        write(zeros, QByteArray(64 * 2048, '\0'));
        const QString text = dir.filePath(QStringLiteral("text.txt"));
        write(text, QByteArray("nazwa={Szachy}\r\n").repeated(2000));
        const QString empty = dir.filePath(QStringLiteral("empty.img"));
        write(empty, QByteArray());
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        // mkfifo returns 0 on success; the FIFO is opened by nobody else.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        // A FIFO nobody writes to is passed over, not waited on: were it read, the test would hang.
        for (const QString& medium : { zeros, text, empty, fifo, dir.path(), dir.filePath(QStringLiteral("none.iso")) })
            QVERIFY2(!platform::volumeSerialOfMedium(medium), qPrintable(medium));

        // A FAT boot sector without its extended record carries no serial.
        QTemporaryDir fatDir;
        const QString fat = testing::makeFatImage(fatDir, 12, QStringLiteral("12345678"));
        QVERIFY(!fat.isEmpty());
        QFile image(fat);
        QVERIFY(image.open(QIODevice::ReadWrite));
        // In a FAT12/16 boot sector, the extended boot signature byte sits at offset 0x26; zeroing
        // it removes the record that holds the serial.
        image.seek(0x26);
        image.write(QByteArray(1, '\0'));
        image.close();
        QCOMPARE(platform::volumeSerialOfMedium(fat), std::nullopt);
    }

    void driveGivesTheSerialOfItsMedium()
    {
        QTemporaryDir dir;
        const QString image = makeIso(dir, QStringLiteral("dysk"), true);
        QVERIFY(!image.isEmpty());
        const quint32 expected = testing::isoSerialOfBytes(testing::fileBytes(image));
        const QString fat = testing::makeFatImage(dir, 12, QStringLiteral("0BADF00D"));
        // D has a folder and an ISO medium, E a FAT medium only, F a folder only, and G neither.
        const DriveMap drives = DriveMap::fromMapText(QStringLiteral("C: fixed /\n"
                                                                     "D: cdrom %1 | %2\n"
                                                                     "E: removable | %3\n"
                                                                     "F: cdrom %1\n"
                                                                     "G: cdrom\n")
                                                          .arg(dir.filePath(QStringLiteral("dysk-tree")), image, fat));
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("D:\\ztr_menu\\ztr_menu.inw")),
            std::optional<quint32>(expected));
        // A lowercase letter with a bare root names the same volume as a deeper path on D.
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("d:\\")), std::optional<quint32>(expected));
        // E is read through its FAT medium, even though the map gives it no folder.
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("E:\\SETUP.EXE")), std::optional<quint32>(0x0BADF00D));
        // A drive with a folder only is read through the mount that holds the folder: here a file
        // system that is neither a disc nor FAT.
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("F:\\ztr_menu")), std::nullopt);
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("G:\\")), std::nullopt);
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("Q:\\")), std::nullopt);
        // Only a drive root names a volume.
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("D:")), std::nullopt);
        QCOMPARE(platform::volumeSerial(drives, QStringLiteral("D:ztr_menu")), std::nullopt);
        QCOMPARE(platform::volumeSerial(drives, dir.filePath(QStringLiteral("dysk.iso"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestVolumeSerial)
#include "tst_volume_serial.moc"
