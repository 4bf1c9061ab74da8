/*
 * Checks how DriveMap turns DOS drive letters into local folders, and how it turns local paths
 * back into Windows paths. A map can come from a file named by PLATFORM_DRIVE_MAP, from map text,
 * from a list of optical devices plus mount-table text in the kernel's mountinfo format, or from a
 * list of {letter, type, root} entries. The tests then read the map back: letters by type, the
 * type, root and medium of one letter, case-blind lookup of Windows paths on a disc, a search over
 * several drives, and local-to-Windows path mapping. Each test builds its own tree in a
 * QTemporaryDir, and it restores the environment variable or working folder it changes before it
 * returns.
 */
#include "platform/drives/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using platform::DriveMap;
using platform::DriveType;

class TestDrives : public QObject {
    Q_OBJECT
private slots:
    void mapFileDeclaresLettersTypesAndRoots()
    {
        QTemporaryDir dir;
        // Gives E a real folder with a blank in its name, so the map line's root must run to the
        // end of the line and not stop at the blank.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("disc one/ZTR_MENU")));
        const QString mapFile = dir.filePath(QStringLiteral("drives.map"));
        QFile file(mapFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line is a letter, an optional colon, a type word and an optional root: the "F cdrom"
        // line has no colon and still yields F, but with an empty root.
        file.write(QStringLiteral("# a comment\n"
                                  "C: fixed /\n"
                                  "e: cdrom %1/disc one\n"
                                  "F cdrom\n"
                                  "A: cdrom /floppy\n"
                                  "G: tape /nowhere\n"
                                  "H: remote /mnt/net\n")
                       .arg(dir.path())
                       .toUtf8());
        file.close();
        // The variable is set only around current() and removed at once, so no later test reads
        // this map.
        qputenv("PLATFORM_DRIVE_MAP", mapFile.toLocal8Bit());
        const DriveMap drives = DriveMap::current();
        qunsetenv("PLATFORM_DRIVE_MAP");

        // A is never a drive of the programs, and an unknown type is no drive at all.
        QCOMPARE(drives.letters(DriveType::CdRom), QStringLiteral("EF"));
        // The map wrote "C:" and the lookup uses 'c', so letters match in either case.
        QCOMPARE(drives.type(u'c'), DriveType::Fixed);
        QCOMPARE(drives.type(u'G'), DriveType::NoRootDir);
        QCOMPARE(drives.type(u'H'), DriveType::Remote);
        // The root equals the temporary path plus "/disc one" exactly, with no trailing separator.
        QCOMPARE(drives.root(u'E'), dir.path() + QStringLiteral("/disc one"));
        QVERIFY(drives.root(u'F').isEmpty());
    }

    void discoveryGivesOpticalDrivesLettersFromD_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("mountInfo");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("rootOfD");
        QTest::addColumn<QString>("rootOfE");

        // The doubled backslash in the source puts the kernel's "\040" escape into the text; the
        // fields after " - " are the file system type and the mount source.
        const QString sr0Mounted
            = QStringLiteral("36 25 11:0 / /media/cd\\040rom ro,nosuid shared:5 - iso9660 /dev/sr0 ro,utf8\n");
        const QString image = QStringLiteral("40 25 7:1 / /mnt/image rw,relatime shared:9 - udf /dev/loop1 ro\n");
        // An ext4 mount of a hard disc, which gives no optical letter in any row it appears in.
        const QString other = QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        QTest::newRow("no optical drive") << QStringList() << other << QString() << QString() << QString();
        // A listed device with no mount still takes D, but its root stays empty.
        QTest::newRow("empty drive") << QStringList { QStringLiteral("/dev/sr0") } << other << QStringLiteral("D")
                                     << QString() << QString();
        QTest::newRow("mounted disc, octal blank")
            << QStringList { QStringLiteral("/dev/sr0") } << other + sr0Mounted << QStringLiteral("D")
            << QStringLiteral("/media/cd rom") << QString();
        // Listed devices take letters first, in list order: sr0 is D with its mount point, sr1 is
        // E with no root. The udf loop mount belongs to neither device and comes next as F.
        QTest::newRow("drive and image") << QStringList { QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1") }
                                         << image + sr0Mounted << QStringLiteral("DEF")
                                         << QStringLiteral("/media/cd rom") << QString();
        // With no devices, a disc-image mount is the first optical drive and so takes D.
        QTest::newRow("image alone") << QStringList() << image << QStringLiteral("D") << QStringLiteral("/mnt/image")
                                     << QString();
    }
    void discoveryGivesOpticalDrivesLettersFromD()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, mountInfo);
        QFETCH(QString, letters);
        QFETCH(QString, rootOfD);
        QFETCH(QString, rootOfE);
        // Discovery takes the device list and the mounts parsed from the table text. Every row
        // still gets C as a fixed drive, even the row with no optical drive.
        const DriveMap drives = DriveMap::discover(devices, DriveMap::parseDiscMounts(mountInfo));
        QCOMPARE(drives.letters(DriveType::CdRom), letters);
        QCOMPARE(drives.type(u'C'), DriveType::Fixed);
        QCOMPARE(drives.root(u'D'), rootOfD);
        QCOMPARE(drives.root(u'E'), rootOfE);
    }

    // The kernel writes a few bytes of a path as a backslash and three octal digits; anything else
    // after a backslash is the path's own text.
    void mountPointEscapes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("mountPoint");
        QTest::newRow("blank, tab, newline, backslash") << "/m/a\\040b\\011c\\012d\\134e"
                                                        << "/m/a b\tc\nd\\e";
        // Two escaped bytes that are the UTF-8 encoding of one letter decode together, so escaped
        // bytes are gathered before they are turned into text.
        QTest::newRow("escaped bytes of one letter") << "/m/\\303\\263"
                                                     << "/m/ó";
        // From here to the end of the table, any escape that is not exactly three octal digits
        // with a value up to a byte is kept as written: a sign, the digit 8, 511, two digits at
        // the end, a lone final backslash.
        QTest::newRow("negative number") << "/m/\\-12"
                                         << "/m/\\-12";
        QTest::newRow("not octal") << "/m/\\089x"
                                   << "/m/\\089x";
        QTest::newRow("above a byte") << "/m/\\777"
                                      << "/m/\\777";
        QTest::newRow("short at the end") << "/m/\\04"
                                          << "/m/\\04";
        QTest::newRow("plus sign") << "/m/\\+12"
                                   << "/m/\\+12";
        // A letter outside the basic plane is two UTF-16 units in a QString, and it comes through
        // whole after a decoded escape.
        QTest::newRow("letter outside the basic plane") << "/m/\\040𝄞"
                                                        << "/m/ 𝄞";
        QTest::newRow("backslash last") << "/m/\\"
                                        << "/m/\\";
    }
    void mountPointEscapes()
    {
        QFETCH(QString, field);
        QFETCH(QString, mountPoint);
        const auto mounts = DriveMap::parseDiscMounts(
            QStringLiteral("36 25 11:0 / %1 ro shared:5 - iso9660 /dev/sr0 ro\n").arg(field));
        QCOMPARE(mounts.size(), std::size_t(1));
        QCOMPARE(mounts.front().mountPoint, mountPoint);
    }

    void resolvesWindowsPathsIgnoringCase_data()
    {
        QTest::addColumn<QString>("path");
        // "-" means resolve() must give no result, and an empty value means the disc root itself.
        QTest::addColumn<QString>("found"); // relative to the disc; empty: not found
        QTest::newRow("exact") << "D:\\Gry\\Szachy\\Setup.exe"
                               << "Gry/Szachy/Setup.exe";
        QTest::newRow("other case") << "d:\\GRY\\SZACHY\\SETUP.EXE"
                                    << "Gry/Szachy/Setup.exe";
        QTest::newRow("slashes and doubled separators") << "D:/gry//szachy/setup.EXE"
                                                        << "Gry/Szachy/Setup.exe";
        // The bare root resolves to the disc's folder, which matches an empty relative path after
        // cleanPath.
        QTest::newRow("root") << "D:\\"
                              << "";
        QTest::newRow("missing file") << "D:\\GRY\\SZACHY\\INSTALL.EXE"
                                      << "-";
        // ".." at the disc root stays at the root instead of climbing above it.
        QTest::newRow("parent cannot leave the disc") << "D:\\..\\..\\GRY\\SZACHY\\SETUP.EXE"
                                                      << "Gry/Szachy/Setup.exe";
        // Trace: Gry, then "." stays, ".." returns to the root, a further ".." stays at the root,
        // then GRY, Szachy and Setup.exe are matched without regard to case.
        QTest::newRow("dots and parents stay on the disc") << "D:\\Gry\\.\\..\\..\\.\\GRY\\Szachy\\.\\Setup.exe"
                                                           << "Gry/Szachy/Setup.exe";
        // Qt takes a path starting with ":" for one of its resources, which are not on the disc.
        QTest::newRow("colon name is no resource") << "D:\\:\\qt-project.org"
                                                   << "-";
        QTest::newRow("colon name, then parents") << "D:\\:\\..\\Szachy\\Setup.exe"
                                                  << "-";
        // F's root ":/" would be read by Qt as its resource tree, so nothing on F resolves.
        QTest::newRow("colon root") << "F:\\qt-project.org"
                                    << "-";
        // Gry/Out is a link to /etc, outside D's root, so nothing is found through it.
        QTest::newRow("link out of the disc") << "D:\\Gry\\Out\\passwd"
                                              << "-";
        // Gry/Same links to the sibling Szachy inside the disc. The result keeps the link's name,
        // Gry/Same, and not its target.
        QTest::newRow("link within the disc") << "D:\\Gry\\Same\\Setup.exe"
                                              << "Gry/Same/Setup.exe";
        // E is in the map but has an empty root.
        QTest::newRow("drive without disc") << "E:\\GRY"
                                            << "-";
        QTest::newRow("no drive") << "Q:\\GRY"
                                  << "-";
        QTest::newRow("no letter") << "GRY\\SZACHY"
                                   << "-";
    }
    void resolvesWindowsPathsIgnoringCase()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Gry/Szachy")));
        QFile setup(dir.filePath(QStringLiteral("Gry/Szachy/Setup.exe")));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        setup.close();
        QVERIFY(QFile::link(QStringLiteral("/etc"), dir.filePath(QStringLiteral("Gry/Out"))));
        QVERIFY(QFile::link(QStringLiteral("Szachy"), dir.filePath(QStringLiteral("Gry/Same"))));
        // A map built straight from {letter, type, root} entries, with no discovery and no map
        // file.
        const DriveMap drives({ { u'D', DriveType::CdRom, dir.path() }, { u'E', DriveType::CdRom, QString() },
            { u'F', DriveType::CdRom, QStringLiteral(":/") } });
        // A path that climbed out would land in the working folder, which holds the same names.
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.filePath(QStringLiteral("Gry")));
        const std::optional<QString> resolved = drives.resolve(path);
        // The working folder is restored before any check runs, so a failing check cannot leave it
        // changed.
        QDir::setCurrent(previousFolder);
        if (found == u"-") {
            QVERIFY(!resolved);
        } else {
            QVERIFY(resolved);
            // Both sides go through cleanPath, because the result may carry doubled or trailing
            // separators; the root row compares the temp path plus "/" with the temp path.
            QCOMPARE(QDir::cleanPath(*resolved), QDir::cleanPath(dir.path() + u'/' + found));
        }
    }

    // Every path on one drive before the next drive; a folder or a missing file is passed over.
    void firstFileOnDrivesTriesEachDriveInTurn()
    {
        QTemporaryDir d, e;
        // E gets menu.ini at its root, while D gets it only under Gry, so the path order and the
        // drive order decide which one is found.
        for (const QString& file :
            { e.filePath(QStringLiteral("menu.ini")), d.filePath(QStringLiteral("Gry/menu.ini")) }) {
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        // setup.exe on D is a folder, so looking for it finds no file.
        QVERIFY(QDir(d.path()).mkpath(QStringLiteral("setup.exe")));
        const DriveMap drives({ { u'D', DriveType::CdRom, d.path() }, { u'E', DriveType::CdRom, e.path() } });

        // Trace: on D, "\MENU.INI" is missing, then "GRY\MENU.INI" matches Gry/menu.ini; D is done
        // before E, so E's root file is never reached.
        const auto found = drives.firstFileOnDrives(
            QStringLiteral("DE"), { QStringLiteral("\\MENU.INI"), QStringLiteral("GRY\\MENU.INI") });
        QVERIFY(found);
        QCOMPARE(found->letter, u'D');
        // The Windows path is the letter and a colon followed by the path exactly as given, so a
        // path with no leading backslash gives "D:GRY…".
        QCOMPARE(found->windowsPath, QStringLiteral("D:GRY\\MENU.INI"));
        QCOMPARE(found->localPath, d.filePath(QStringLiteral("Gry/menu.ini")));

        // With E listed first, E's missing GRY file is skipped, then its root menu.ini is found
        // before D is tried.
        const auto onE = drives.firstFileOnDrives(
            QStringLiteral("ED"), { QStringLiteral("GRY\\MENU.INI"), QStringLiteral("\\menu.ini") });
        QVERIFY(onE);
        QCOMPARE(onE->windowsPath, QStringLiteral("E:\\menu.ini"));
        QVERIFY(!drives.firstFileOnDrives(QStringLiteral("DE"), { QStringLiteral("\\setup.exe") }));
        // An empty letter list searches nothing.
        QVERIFY(!drives.firstFileOnDrives(QString(), { QStringLiteral("\\menu.ini") }));
    }

    void mapLineMayNameTheMedium()
    {
        // A "|" splits a line into root and medium. Both parts keep their blanks and non-ASCII
        // letters, and either part may be absent.
        const DriveMap drives
            = DriveMap::fromMapText(QStringLiteral("D: cdrom /mnt/zintra 5 | /srv/płyty/zintra 5.iso\n"
                                                   "E: cdrom | /dev/sr1\n"
                                                   "F: cdrom /mnt/f\n"
                                                   "G: cdrom\n"));
        QCOMPARE(drives.letters(DriveType::CdRom), QStringLiteral("DEFG"));
        QCOMPARE(drives.root(u'D'), QStringLiteral("/mnt/zintra 5"));
        // drive() ignores letter case and gives a pointer-like result whose medium is empty when
        // the line named none.
        QCOMPARE(drives.drive(u'd')->medium, QStringLiteral("/srv/płyty/zintra 5.iso"));
        QVERIFY(drives.root(u'E').isEmpty());
        QCOMPARE(drives.drive(u'E')->medium, QStringLiteral("/dev/sr1"));
        QCOMPARE(drives.root(u'F'), QStringLiteral("/mnt/f"));
        QVERIFY(drives.drive(u'F')->medium.isEmpty());
        QVERIFY(drives.drive(u'G')->medium.isEmpty());
        // A letter that is not in the map gives an empty result.
        QVERIFY(!drives.drive(u'H'));
    }

    void discoveryKnowsTheMediumOfEachDrive()
    {
        const QString mountInfo = QStringLiteral("36 25 11:0 / /media/cd ro shared:5 - iso9660 /dev/sr0 ro\n"
                                                 "40 25 7:1 / /mnt/image rw shared:9 - iso9660 /dev/loop1 ro\n"
                                                 "41 25 7:2 / /mnt/other rw shared:9 - udf /dev/loop2 ro\n");
        std::vector<platform::DiscMount> mounts = DriveMap::parseDiscMounts(mountInfo);
        QCOMPARE(mounts.size(), std::size_t(3));
        // Setting a mount's medium makes discovery use it in place of the mount source, as for a
        // loop device whose backing file is known.
        mounts[1].medium = QStringLiteral("/home/ala/zintra.iso");
        // Trace: sr0 is mounted and becomes D, sr1 is empty and becomes E, then the two non-device
        // mounts follow in table order as F and G.
        const DriveMap drives = DriveMap::discover({ QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1") }, mounts);
        QCOMPARE(drives.drive(u'D')->medium, QStringLiteral("/dev/sr0"));
        // An empty drive still has its device, so a disc put in later is read.
        QCOMPARE(drives.drive(u'E')->medium, QStringLiteral("/dev/sr1"));
        QCOMPARE(drives.drive(u'F')->medium, QStringLiteral("/home/ala/zintra.iso"));
        QCOMPARE(drives.drive(u'G')->medium, QStringLiteral("/dev/loop2"));
        // C, the fixed drive that discovery adds, has no medium.
        QVERIFY(drives.drive(u'C')->medium.isEmpty());
    }

    void loopDeviceIsReadThroughItsBackingFile()
    {
        QTemporaryDir sys;
        // Stands in for the sysfs block tree that the second argument points to: loop7's backing
        // file is read from loop7/loop/backing_file.
        QVERIFY(QDir(sys.path()).mkpath(QStringLiteral("loop7/loop")));
        QFile backing(sys.filePath(QStringLiteral("loop7/loop/backing_file")));
        QVERIFY(backing.open(QIODevice::WriteOnly));
        backing.write("/home/ala/p\xc5\x82yta 7.iso\n");
        backing.close();
        // The file's trailing newline is dropped and its bytes are read as UTF-8.
        QCOMPARE(DriveMap::mediumOfMountSource(QStringLiteral("/dev/loop7"), sys.path()),
            QStringLiteral("/home/ala/płyta 7.iso"));
        // A loop device without a backing file, and any other source, read from themselves.
        QCOMPARE(DriveMap::mediumOfMountSource(QStringLiteral("/dev/loop8"), sys.path()), QStringLiteral("/dev/loop8"));
        QCOMPARE(DriveMap::mediumOfMountSource(QStringLiteral("/dev/sr0"), sys.path()), QStringLiteral("/dev/sr0"));
    }

    void mountSourceOfAFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("source");
        QTest::newRow("below the root") << "/home/ala"
                                        << "/dev/sda1";
        QTest::newRow("mount point itself") << "/media/cd rom"
                                            << "/dev/sr0";
        // Both the root mount and the sr0 mount hold this folder; the longer mount point wins, and
        // a trailing slash in the folder does not stop the match.
        QTest::newRow("below a mount, longest wins") << "/media/cd rom/ztr_menu/"
                                                     << "/dev/sr0";
        // "/media/cd rom" is a prefix of this folder, but not at a "/" boundary, so the next
        // longest holder, the tmpfs at /media, wins.
        QTest::newRow("name that only starts alike") << "/media/cd romek"
                                                     << "tmpfs";
        // Two mounts share /mnt/img, and the later line in the table, loop3, is taken.
        QTest::newRow("later mount on the same point") << "/mnt/img/a"
                                                       << "/dev/loop3";
    }
    void mountSourceOfAFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, source);
        const QString mountInfo = QStringLiteral("22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                                                 "36 22 11:0 / /media/cd\\040rom ro shared:5 - iso9660 /dev/sr0 ro\n"
                                                 "37 22 0:5 / /media rw shared:2 - tmpfs tmpfs rw\n"
                                                 "40 22 7:2 / /mnt/img rw - iso9660 /dev/loop2 ro\n"
                                                 "41 22 7:3 / /mnt/img rw - iso9660 /dev/loop3 ro\n");
        // The mount point is decoded from its escape before the comparison, which is why
        // "/media/cd rom" matches the "\040" in the text.
        QCOMPARE(DriveMap::mountSourceOf(folder, mountInfo), source);
    }

    void windowsPathOfALocalPath_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("windows");
        QTest::newRow("on a disc") << "/media/cd/ztr_menu/ztr_menu.inw"
                                   << "D:\\ztr_menu\\ztr_menu.inw";
        // Both D's and E's roots hold this path; E's deeper root wins, and the rest of the path
        // becomes relative to it.
        QTest::newRow("deeper root wins over its parent") << "/media/cd/inner/x.ini"
                                                          << "E:\\x.ini";
        // F's root ends in a slash and still matches, with no empty component in the result.
        QTest::newRow("root with a trailing slash") << "/srv/f/a/b"
                                                    << "F:\\a\\b";
        QTest::newRow("drive root itself") << "/media/cd"
                                           << "D:\\";
        // "/media/cdrom" begins with D's root text, but not at a component boundary, so the path
        // falls through to C.
        QTest::newRow("name that only starts alike") << "/media/cdrom/x"
                                                     << "C:\\media\\cdrom\\x";
        QTest::newRow("elsewhere is on C") << "/home/ala/menu.ini"
                                           << "C:\\home\\ala\\menu.ini";
        // ".." is cleaned away before the roots are compared, so a/../b.ini lies directly under D.
        QTest::newRow("dots are cleaned") << "/media/cd/a/../b.ini"
                                          << "D:\\b.ini";
    }
    void windowsPathOfALocalPath()
    {
        QFETCH(QString, local);
        QFETCH(QString, windows);
        // G has an empty root and never matches a path.
        const DriveMap drives(
            { { u'C', DriveType::Fixed, QStringLiteral("/") }, { u'D', DriveType::CdRom, QStringLiteral("/media/cd") },
                { u'E', DriveType::CdRom, QStringLiteral("/media/cd/inner") },
                { u'F', DriveType::CdRom, QStringLiteral("/srv/f/") }, { u'G', DriveType::CdRom, QString() } });
        QCOMPARE(drives.windowsPath(local), windows);
        // With no drive at the root file system a path outside every drive is still on C.
        const DriveMap discsOnly({ { u'D', DriveType::CdRom, QStringLiteral("/media/cd") } });
        // Trace: "/home/x" lies under no root, so it gets "C:" with its slashes turned into
        // backslashes.
        QCOMPARE(discsOnly.windowsPath(QStringLiteral("/home/x")), QStringLiteral("C:\\home\\x"));
        // A C that is a disc of its own holds only its own files: the path is on no drive.
        const DriveMap discOnC({ { u'C', DriveType::CdRom, QStringLiteral("/media/c") } });
        // With no match, the local path comes back unchanged.
        QCOMPARE(discOnC.windowsPath(QStringLiteral("/home/x")), QStringLiteral("/home/x"));
        QCOMPARE(discOnC.windowsPath(QStringLiteral("/media/c/x")), QStringLiteral("C:\\x"));
    }

    // A symbolic link on either side: a file is on the drive it really lies on, and keeps the
    // names it was chosen by where the link leads to no other drive.
    void windowsPathFollowsSymbolicLinks_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("onTheDisc");
        QTest::addColumn<QString>("rest");
        QTest::newRow("chosen through a link to the disc")
            << "discs/game"
            << "cdlink/INSTALL/SETUP.EXE" << true << "INSTALL\\SETUP.EXE";
        QTest::newRow("the drive's root is a link") << "cdlink"
                                                    << "discs/game/INSTALL/SETUP.EXE" << true << "INSTALL\\SETUP.EXE";
        QTest::newRow("through the link that is the root")
            << "cdlink"
            << "cdlink/INSTALL/SETUP.EXE" << true << "INSTALL\\SETUP.EXE";
        QTest::newRow("a link on the hard disc stays as chosen") << "discs/game"
                                                                 << "hdlink/notes.txt" << false << "hdlink\\notes.txt";
    }
    void windowsPathFollowsSymbolicLinks()
    {
        QFETCH(QString, root);
        QFETCH(QString, chosen);
        QFETCH(bool, onTheDisc);
        QFETCH(QString, rest);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(folder.mkpath(QStringLiteral("discs/game/INSTALL")));
        QVERIFY(folder.mkpath(QStringLiteral("home/docs")));
        QFile setup(dir.filePath(QStringLiteral("discs/game/INSTALL/SETUP.EXE")));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        QFile notes(dir.filePath(QStringLiteral("home/docs/notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("discs/game")), dir.filePath(QStringLiteral("cdlink"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("home/docs")), dir.filePath(QStringLiteral("hdlink"))));
        const DriveMap drives(
            { { u'C', DriveType::Fixed, QStringLiteral("/") }, { u'D', DriveType::CdRom, dir.filePath(root) } });
        // C's root is "/", so the expected C path is the temporary folder without its leading
        // slash, with backslashes. For example, /tmp/x gives "C:\tmp\x\hdlink\notes.txt".
        QString testFolderOnC = dir.path().mid(1) + u'/';
        const QString expected = onTheDisc ? QStringLiteral("D:\\") + rest
                                           : QStringLiteral("C:\\") + testFolderOnC.replace(u'/', u'\\') + rest;
        QCOMPARE(drives.windowsPath(dir.filePath(chosen)), expected);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
