// "Instaluj program" for a disc in no drive: the image in a remembered folder, mounted through a
// stand-in of UDisks2 on a private system bus (the real service needs a kernel that mounts ISO 9660,
// which a test machine may not have), and the drive that holds another disc passed over.
#include "../StartedProgram.h"
#include "platform/Application.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/images/DiscImage.h"
#include "platform/images/ImageMounts.h"
#include "support/CoverDiscImages.h"
#include "support/DiscImages.h"
#include "support/PrivateBus.h"
#include "support/RecordingServices.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/formSzukaj.h"
#include "ztr_search/images/ImageDiscs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QLineEdit>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <unistd.h>

using testing::ImageKind;

namespace {

// The one object path LoopSetup answers with and where the file system object is later registered,
// so the service handles a single image at a time.
const QString blockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/loop7");

// What the stand-in was asked.
struct UDisksCalls {
    // Calls are recorded on the service's thread and read on the test thread.
    QMutex mutex;
    QString loopFile; // the file behind the descriptor it was handed
    QVariantMap loopOptions;
    QVariantMap mountOptions;
    // How many times Mount was called; a single install must mount once.
    int mountCalls = 0;
};

// Its slots, exported on the bus, become the methods of UDisks2's Filesystem interface at
// blockPath.
class FilesystemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Filesystem")
public:
    FilesystemObject(UDisksCalls& calls, QString mountPoint)
        : calls_(calls)
        , mountPoint_(std::move(mountPoint))
    {
    }
public slots:
    // Records the options and answers with the folder the test prepared, as UDisks2's Mount
    // answers with the mount point.
    QString Mount(const QVariantMap& options)
    {
        const QMutexLocker lock(&calls_.mutex);
        calls_.mountOptions = options;
        ++calls_.mountCalls;
        return mountPoint_;
    }

private:
    UDisksCalls& calls_;
    QString mountPoint_;
};

// UDisks2's manager: sets up a "loop device" whose file system appears a moment later, as the
// real service probes it, and is mounted on a folder the test prepared.
class ManagerObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Manager")
public:
    ManagerObject(UDisksCalls& calls, QString mountPoint, QDBusConnection bus)
        : calls_(calls)
        , mountPoint_(std::move(mountPoint))
        , bus_(std::move(bus))
    {
    }
public slots:
    // Records which file the descriptor refers to, read through /proc/self/fd, so the test can
    // compare it with the image's canonical path, along with the options.
    QDBusObjectPath LoopSetup(const QDBusUnixFileDescriptor& file, const QVariantMap& options)
    {
        {
            const QMutexLocker lock(&calls_.mutex);
            calls_.loopFile = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.fileDescriptor()));
            calls_.loopOptions = options;
        }
        // The file system appears 300 ms later, so a caller that mounts straight after LoopSetup
        // finds no Filesystem interface and has to wait for it.
        QTimer::singleShot(300, this, [this] {
            auto* filesystem = new FilesystemObject(calls_, mountPoint_);
            // Owned by the manager, so deleting the manager deletes it too.
            filesystem->setParent(this);
            bus_.registerObject(blockPath, filesystem, QDBusConnection::ExportAllSlots);
        });
        return QDBusObjectPath(blockPath);
    }

private:
    UDisksCalls& calls_;
    QString mountPoint_;
    QDBusConnection bus_;
};

// The stand-in on a thread of its own: the program's calls block its own thread while they wait.
class UDisksStandIn {
public:
    // Starts the thread, then connects to the bus and registers the manager and the service name
    // on it, blocking until that is done. The connection and objects live on that thread, so they
    // answer while the program's calls block the test thread.
    UDisksStandIn(const QString& address, const QString& mountPoint)
    {
        thread_.start();
        QMetaObject::invokeMethod(
            &holder_,
            [this, address, mountPoint] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("udisks-stand-in"));
                manager_ = new ManagerObject(calls, mountPoint, bus);
                bus.registerObject(
                    QStringLiteral("/org/freedesktop/UDisks2/Manager"), manager_, QDBusConnection::ExportAllSlots);
                bus.registerService(QStringLiteral("org.freedesktop.UDisks2"));
            },
            Qt::BlockingQueuedConnection);
    }
    // Deletes the objects and drops the connection on their own thread, and only then stops the
    // thread.
    ~UDisksStandIn()
    {
        QMetaObject::invokeMethod(
            &holder_,
            [this] {
                delete manager_;
                QDBusConnection::disconnectFromBus(QStringLiteral("udisks-stand-in"));
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    // Public so the test reads what was asked after the program returns.
    UDisksCalls calls;

private:
    QThread thread_;
    // A bare object that lives on the thread, giving invokeMethod a context there.
    struct Holder : QObject {
    } holder_;
    ManagerObject* manager_ = nullptr;
    // Members are built in declaration order, so holder_ is moved onto thread_ before the
    // constructor body starts the thread and posts to it.
    bool moved_ = (holder_.moveToThread(&thread_), true);
};

} // namespace

// A private system bus serves the whole test case; each test gets a temporary catalogue, scripted
// dialogs and a record of programs the shell was asked to start, so a pressed install can be
// checked without running anything.
class TestInstallFromImage : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::PrivateBus> bus;
    std::unique_ptr<testing::TemporaryCatalogue> computer;
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    std::unique_ptr<testing::RecordingShellStart> shell;
    std::unique_ptr<platform::Application> application;

    QString shelf() const { return computer->path(QStringLiteral("obrazy")); }
    // What the mounted image shows: the disc's tree.
    QString mounted() const { return computer->path(QStringLiteral("media/Zintra 5")); }

    // The disc "Zintra 5" with its program "Gra" at GRY\SETUP.EXE, catalogued with `serial`.
    void start(const QString& serial)
    {
        // A catalogue with one disc and its one program, stored with the given serial.
        computer->create(catalogueSchema());
        computer->execute(QStringLiteral("insert into t_plyty values (1, 'Zintra 5', ?)"), { serial });
        computer->execute(
            QStringLiteral("insert into t_programy values (1, 'Gra', 'Gra logiczna', 'GRY\\SETUP.EXE', '.')"));
        startZintraSearch(application);
        // Return in the title field runs the search; the list shows two lines with the program on
        // the second, which the click selects.
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_Return);
        LineList* list = frmSzukaj->ListBox1;
        QCOMPARE(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    }

    // An image of the disc in the shelf, remembered as a folder discs were added from.
    QString shelveImage(ImageKind kind = ImageKind::IsoJoliet)
    {
        // A BinCue image is named .cue; other kinds are named .iso.
        const QString name = kind == ImageKind::BinCue ? QStringLiteral("zintra5.cue") : QStringLiteral("zintra5.iso");
        const QString image = testing::makeCoverDiscImage(
            shelf(), name, kind, { QStringLiteral("Zintra 5"), QStringLiteral("GRY/SETUP.EXE"), "MZ" });
        // The folder is remembered, so install looks there for the disc's image.
        rememberImageFolders({ shelf() });
        return image;
    }

    void pressInstall() { QTest::mouseClick(frmSzukaj->Button_instaluj, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // Started once, because Qt connects to the system bus once per process.
        bus = std::make_unique<testing::PrivateBus>();
        QVERIFY2(!bus->address().isEmpty(), "dbus-daemon is needed: scripts/install-deps.sh");
        // Before the program's first use of the system bus, which Qt connects to once.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().toUtf8());
    }
    void cleanupTestCase() { bus.reset(); }
    void init()
    {
        computer = std::make_unique<testing::TemporaryCatalogue>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
        shell = std::make_unique<testing::RecordingShellStart>();
        qputenv("XDG_CONFIG_HOME", computer->path(QStringLiteral("config")).toLocal8Bit());
        QDir().mkpath(shelf());
        // The mounted tree uses lower case, while the catalogue stores GRY\SETUP.EXE; the expected
        // start path below is the lower-case file.
        QDir().mkpath(mounted() + QStringLiteral("/gry"));
        QVERIFY(testing::writeFile(mounted() + QStringLiteral("/gry/setup.exe"), "MZ"));
        // C: is fixed at the root and D: is a cdrom entry with nothing after it, unlike the D: and
        // E: entries of driveWithAnotherDiscIsPassedOver that name a folder and a medium.
        computer->mapDrives(QStringLiteral("C: fixed /\nD: cdrom\n"));
    }
    // The program goes first, while the services it used still exist.
    void cleanup()
    {
        application.reset();
        shell.reset();
        dialogs.reset();
        computer.reset();
    }

    void installerStartsFromTheMountedImage()
    {
        const QString image = shelveImage();
        QVERIFY(!image.isEmpty());
        // Lives only for this test, and leaves the bus before cleanup.
        const UDisksStandIn udisks(bus->address(), mounted());
        // The catalogue gets the image's own serial, so the image matches the disc.
        start(platform::serialText(platform::DiscImage(image).serial()));
        pressInstall();
        // No request to insert the disc.
        QCOMPARE(dialogs->messages(), QStringList());
        QCOMPARE(shell->started.size(), 1);
        QCOMPARE(shell->started[0].file, mounted() + QStringLiteral("/gry/setup.exe"));
        QCOMPARE(shell->started[0].directory, mounted());
        // Set up read-only over the image file itself, then mounted read-only once probed.
        QCOMPARE(udisks.calls.loopFile, QFileInfo(image).canonicalFilePath());
        QCOMPARE(udisks.calls.loopOptions.value(QStringLiteral("read-only")).toBool(), true);
        // No offset is passed, since the ISO image holds its sectors from the start of the file.
        QVERIFY(!udisks.calls.loopOptions.contains(QStringLiteral("offset")));
        QCOMPARE(udisks.calls.mountOptions.value(QStringLiteral("options")).toString(), QStringLiteral("ro"));
        QCOMPARE(udisks.calls.mountCalls, 1);
    }

    // "" shelves no image, "iso" shelves an ISO with no UDisks2 on the bus, and "bin" shelves a
    // BinCue image; why is the reason expected after the request.
    void withoutAnImageOrAServiceTheDiscIsAskedFor_data()
    {
        QTest::addColumn<QString>("shelved"); // "", "iso" or "bin"
        QTest::addColumn<QString>("why");
        QTest::newRow("no image of the disc") << ""
                                              << "";
        QTest::newRow("no UDisks2 on the bus") << "iso"
                                               << "nie dał się zamontować: usługa UDisks2";
        QTest::newRow("raw sectors only") << "bin"
                                          << "ma surowe sektory płyty CD";
    }
    void withoutAnImageOrAServiceTheDiscIsAskedFor()
    {
        QFETCH(QString, shelved);
        QFETCH(QString, why);
        // A serial that no shelved image has.
        QString serial = QStringLiteral("0A0B0C0D");
        if (!shelved.isEmpty()) {
            const QString image = shelveImage(shelved == u"bin" ? ImageKind::BinCue : ImageKind::Iso);
            QVERIFY(!image.isEmpty());
            serial = platform::serialText(platform::DiscImage(image).serial());
        }
        start(serial);
        pressInstall();
        QCOMPARE(shell->started.size(), 0);
        QCOMPARE(dialogs->messages().size(), 1);
        const QString message = dialogs->messages().constFirst();
        // Without an image the message is only the request; otherwise the reason follows after
        // "\r".
        if (why.isEmpty())
            QCOMPARE(message, QStringLiteral("Proszę włożyć płytę: Zintra 5"));
        else
            QVERIFY2(message.startsWith(QStringLiteral("Proszę włożyć płytę: Zintra 5\r")) && message.contains(why),
                qPrintable(message));
    }

    // A drive with the install path whose medium has another disc's serial holds another disc.
    void driveWithAnotherDiscIsPassedOver_data()
    {
        // "E" stores E's serial; any other value is stored as the serial itself.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("startedOn");
        QTest::newRow("E holds the disc, D another") << "E"
                                                     << "E";
        QTest::newRow("serial unknown: the first drive") << "01234567"
                                                         << "D";
    }
    void driveWithAnotherDiscIsPassedOver()
    {
        QFETCH(QString, stored);
        QFETCH(QString, startedOn);
        QStringList serials;
        QStringList media;
        for (const QString& letter : { QStringLiteral("D"), QStringLiteral("E") }) {
            const QString folder = computer->path(letter);
            // Each drive gets a medium image with its own label, and hence its own serial, plus a
            // folder holding GRY/SETUP.EXE.
            media << testing::makeCoverDiscImage(computer->path(QString()), letter + QStringLiteral(".iso"),
                ImageKind::Iso, { QStringLiteral("DYSK_") + letter, QStringLiteral("GRY/SETUP.EXE"), "MZ" });
            QVERIFY(!media.constLast().isEmpty());
            serials << platform::serialText(platform::DiscImage(media.constLast()).serial());
            QDir().mkpath(folder + QStringLiteral("/GRY"));
            QVERIFY(testing::writeFile(folder + QStringLiteral("/GRY/SETUP.EXE"), "MZ"));
        }
        computer->mapDrives(
            QStringLiteral("C: fixed /\nD: cdrom @/D | %1\nE: cdrom @/E | %2\n").arg(media[0], media[1]));
        // With E's serial, D has the install path but another disc's serial and is passed over.
        // With a serial neither medium has, the first drive holding the path, D, is used.
        start(stored == u"E" ? serials[1] : stored);
        pressInstall();
        QCOMPARE(dialogs->messages(), QStringList());
        QCOMPARE(shell->started.size(), 1);
        QCOMPARE(shell->started[0].file, computer->path(startedOn + QStringLiteral("/GRY/SETUP.EXE")));
    }

    // Last: the real service keeps the bus's name while it runs. It sets up a read-only loop
    // device over the very image it was handed. Where the kernel mounts ISO 9660 (and udev tells
    // the service of the new device) the installer's folder is there; where not, the service's
    // own reason comes back.
    void realUDisksSetsUpTheImage()
    {
        const QString daemon = QStringLiteral("/usr/libexec/udisks2/udisksd");
        // Skipped unless the daemon exists and the test runs as root.
        if (!QFile::exists(daemon) || ::geteuid() != 0)
            QSKIP("udisksd runs here only as root");
        const QString image = shelveImage();
        QVERIFY(!image.isEmpty());
        QProcess udisksd;
        udisksd.start(daemon, { QStringLiteral("--no-debug") });
        QVERIFY(udisksd.waitForStarted());
        // Stops the daemon on every way out of the test, failed checks included, and kills it if
        // it has not ended within 10 seconds.
        const auto stop = qScopeGuard([&udisksd] {
            udisksd.terminate();
            if (!udisksd.waitForFinished(10000))
                udisksd.kill();
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.UDisks2")),
            20000);

        // Finds loop devices whose backing file is the image's canonical path, by reading
        // /sys/block.
        const auto loopsOverImage = [&image] {
            QStringList loops;
            for (const QString& loop : QDir(QStringLiteral("/sys/block")).entryList({ QStringLiteral("loop*") })) {
                QFile backing(QStringLiteral("/sys/block/%1/loop/backing_file").arg(loop));
                if (backing.open(QIODevice::ReadOnly)
                    && QString::fromLocal8Bit(backing.readAll()).trimmed() == QFileInfo(image).canonicalFilePath())
                    loops << QStringLiteral("/dev/") + loop;
            }
            return loops;
        };
        QString mountedOn;
        QString refused;
        try {
            // Offset 0 for an ISO; a refusal comes back as ImageMountError with the service's
            // reason.
            mountedOn = platform::UDisksMounter().mountReadOnly(image, 0);
        } catch (const platform::ImageMountError& error) {
            refused = error.message();
        }
        const QStringList loops = loopsOverImage();
        QStringList readOnly;
        // The read-only flag is read before the device is detached, and each one is unmounted
        // first so it is free to detach.
        for (const QString& loop : loops) {
            QFile flag(QStringLiteral("/sys/block/%1/ro").arg(QFileInfo(loop).fileName()));
            if (flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1")
                readOnly << loop;
            if (!mountedOn.isEmpty())
                QProcess::execute(QStringLiteral("umount"), { mountedOn });
            QProcess::execute(QStringLiteral("losetup"), { QStringLiteral("-d"), loop });
        }
        // Exactly one loop device, and it is read-only.
        QCOMPARE(loops.size(), 1);
        QCOMPARE(readOnly, loops);
        // Without a mount the reason must come from the service; with one, the installer must be
        // in the mounted tree.
        if (mountedOn.isEmpty())
            QVERIFY2(refused.startsWith(QStringLiteral("UDisks2 nie ")), qPrintable(refused));
        else
            QVERIFY(QDir(mountedOn).exists(QStringLiteral("GRY/SETUP.EXE")));
    }
};

QTEST_MAIN(TestInstallFromImage)
#include "tst_install_from_image.moc"
