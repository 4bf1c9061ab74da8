/*
 * Tests the add-disc window against a simulated computer. Each test writes a drive map into a
 * temporary folder and puts menu files or disc images there. Only then does it create the search
 * window, which reads the map when it is created. Scripted dialogs stand in for message boxes and
 * file choosers: they answer file prompts queued before a press and record every dialog shown. The
 * tests cover where the menu file is looked for, what a read puts into the grid, list and serial
 * box, how a failed or cancelled read leaves the earlier result, serials read from images, and the
 * modal window opened from the search window's menu.
 */
#include "MenuFixtures.h"
#include "platform/Application.h"
#include "support/DiscImages.h"
#include "support/ScriptedDialogs.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formSzukaj.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using testing::ShownDialog;

namespace {

// The message shown when no drive holds a menu file, just before the file chooser opens.
const QString notFound = QStringLiteral("Nie mogę znaleźć płyty Zintra. Proszę wybrać pliki");
// The message shown when a chosen file reads but does not hold a usable menu.
const QString notAMenu = QStringLiteral("To nie jest plik z płyty Zintra");

// A computer of temporary folders: each drive letter's disc is a folder, and the drive map says
// which letters are CD-ROM drives and where their discs are.
class Computer {
public:
    // The variable points at the map's path before the map is written, so only tests that call
    // map() give the program any drives. Each test gets a new folder and so a new map path.
    Computer() { qputenv("PLATFORM_DRIVE_MAP", dir.filePath(QStringLiteral("drives.map")).toLocal8Bit()); }
    // Unsetting the variable stops a later test from reading this folder's map after the folder is
    // gone.
    ~Computer() { qunsetenv("PLATFORM_DRIVE_MAP"); }

    QString path(const QString& relative) const { return dir.filePath(relative); }

    // "@" in the text stands for the computer's folder.
    void map(QString text)
    {
        // A map line reads "letter: kind folder", with an optional "| image" part. A line with no
        // folder, like "G: cdrom", is a drive with no disc in it.
        QFile file(path(QStringLiteral("drives.map")));
        // QVERIFY returns from this void helper on failure, so a map that fails to open ends the
        // test there.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.replace(u'@', dir.path()).toUtf8());
    }

    // Returns the absolute path written, or an empty string if the file could not be opened. The
    // parent folders are created first, so a relative path like "D/ztr_menu/ztr_menu.inw" can be
    // written in one call.
    QString put(const QString& relative, const QByteArray& bytes)
    {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return target;
    }

    QTemporaryDir dir;
};

// Formats a serial the way the window shows it: eight upper-case hex digits, zero-padded. For
// example, 0xBEEF gives "0000BEEF".
QString hex(quint32 serial)
{
    return QStringLiteral("%1").arg(serial, 8, 16, QChar(u'0')).toUpper();
}

} // namespace

// Each test gets a fresh computer, dialog script and search window. gridRows and shown read the
// window through the frmDodaj global rather than through the pointer open() returns.
class TestAddDiscWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Computer> computer;
    // Queued answers here stand in for file choosers, and every message, error and file dialog is
    // recorded for the checks.
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    // The add-disc window is created with this window as its parent, and cleanup resets it first.
    std::unique_ptr<TfrmSzukaj> search;

    // The search window finds its CD-ROM drives when created, so the map comes first.
    TfrmDodaj* open()
    {
        search = std::make_unique<TfrmSzukaj>();
        auto* window = new TfrmDodaj(search.get());
        window->show();
        return window;
    }

    // Clicks the read button of whichever window frmDodaj currently points at.
    void press() { QTest::mouseClick(frmDodaj->ButtonOdczytaj, Qt::LeftButton); }

    // Through the window system, which holds input back from windows a modal window blocks.
    void clickSecondOperation()
    {
        // The point lies 8 pixels in from the left of the second radio button, at half its height,
        // and is mapped into the search window's coordinates. The click goes to the window handle
        // rather than the widget, so the window system's modal blocking decides whether it
        // arrives.
        QWidget* button = search->RadioGroup_operacja->button(1);
        const QPoint at = button->mapTo(search.get(), QPoint(8, button->height() / 2));
        QTest::mouseClick(search->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Row 0 is the header. Each row's first four cells are joined with "|", and cell() takes the
    // column first and then the row.
    QStringList gridRows() const
    {
        QStringList rows;
        for (int row = 0; row < frmDodaj->sgznalezioneprogramy.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < 4; ++col)
                cells << frmDodaj->sgznalezioneprogramy.cell(col, row);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // A snapshot of everything a read changes. The defaulted == compares all four parts, so one
    // check shows that nothing moved.
    struct Shown {
        QString path, serial, list;
        QStringList grid;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        return { frmDodaj->sciezkaMenu, frmDodaj->EditNumer->text(), frmDodaj->Memo1->toPlainText(), gridRows() };
    }

private slots:
    void initTestCase() { platform::Application::setTitle(QStringLiteral("Zintra Search")); }
    // A new Computer also sets the map variable again, pointing it at a fresh, still empty folder.
    void init()
    {
        computer = std::make_unique<Computer>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
    }
    // The search window, and the add-disc window under it, go first while the dialog script and
    // temporary folder still exist. The computer goes last, so the map variable is unset after
    // nothing can read it.
    void cleanup()
    {
        search.reset();
        dialogs.reset();
        computer.reset();
    }

    // Each entry in files is "relative path=fixture name". found is the Windows path the search
    // must report, and firstTitle is the first program's title in grid row 1.
    void menuFileIsLookedForDriveByDrive_data()
    {
        QTest::addColumn<QStringList>("files"); // path=fixture
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("firstTitle");
        const QString inw = QStringLiteral("=ztr_menu.inw");
        const QString ini = QStringLiteral("=ztr_menu.ini");
        QTest::newRow("braced menu on D")
            << QStringList { "D/ztr_menu/ztr_menu.inw" + inw } << "D:\\ztr_menu\\ztr_menu.inw"
            << "Szachy mistrzowskie";
        // D's every candidate name is tried before E is looked at, so the D file wins even though
        // E holds a better-ranked name.
        QTest::newRow("every name on D before any on E")
            << QStringList { "D/ztr_menu/data/menu.ini" + ini, "E/ztr_menu/ztr_menu.inw" + inw }
            << "D:\\ztr_menu\\data\\menu.ini"
            << "Gra w kości";
        QTest::newRow(".inw before .ini")
            << QStringList { "D/ztr_menu/ztr_menu.ini" + ini, "D/ztr_menu/ztr_menu.inw" + inw }
            << "D:\\ztr_menu\\ztr_menu.inw"
            << "Szachy mistrzowskie";
        // data\menu.ini holds braced content here, yet ztr_menu.ini still wins: the order of names
        // decides, not the format of what is inside.
        QTest::newRow(".ini before data\\menu.ini")
            << QStringList { "D/ztr_menu/data/menu.ini" + inw, "D/ztr_menu/ztr_menu.ini" + ini }
            << "D:\\ztr_menu\\ztr_menu.ini"
            << "Gra w kości";
        // Names on the disc match in any case, but the reported path is in lower case.
        QTest::newRow("names in capitals on the disc")
            << QStringList { "E/ZTR_MENU/Ztr_Menu.INW" + inw } << "E:\\ztr_menu\\ztr_menu.inw"
            << "Szachy mistrzowskie";
        // F is a fixed drive, so its .inw is skipped and the .ini on the CD-ROM drive E is found
        // instead.
        QTest::newRow("a hard disc is not searched")
            << QStringList { "F/ztr_menu/ztr_menu.inw" + inw, "E/ztr_menu/ztr_menu.ini" + ini }
            << "E:\\ztr_menu\\ztr_menu.ini"
            << "Gra w kości";
        // A folder that carries the menu file's name does not count, so the search moves on to the
        // .ini beside it.
        QTest::newRow("a folder named like the file is no file")
            << QStringList { "D/ztr_menu/ztr_menu.inw/x" + inw, "D/ztr_menu/ztr_menu.ini" + ini }
            << "D:\\ztr_menu\\ztr_menu.ini"
            << "Gra w kości";
    }
    void menuFileIsLookedForDriveByDrive()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QFETCH(QString, firstTitle);
        // C is fixed at the root, D and E are CD-ROM drives on folders, F is fixed, and G is a
        // CD-ROM drive with no disc.
        computer->map(QStringLiteral("C: fixed /\nD: cdrom @/D\nE: cdrom @/E\nF: fixed @/F\nG: cdrom\n"));
        for (const QString& file : files)
            QVERIFY(!computer->put(file.section(u'=', 0, 0), fixture(file.section(u'=', 1))).isEmpty());
        TfrmDodaj* window = open();
        // ZnajdzPlikMenu gives the Windows path of the first match, or nullopt when no drive has
        // one.
        QCOMPARE(window->ZnajdzPlikMenu(), std::optional<QString>(found));
        press();
        // With a menu found, the read shows no dialog at all.
        QCOMPARE(dialogs->shown().size(), 0);
        QCOMPARE(window->sciezkaMenu, found);
        QCOMPARE(window->sgznalezioneprogramy.cell(0, 1), firstTitle);
    }

    void readFillsTheGridTheListAndTheSerial()
    {
        // The menu tree becomes an ISO image. D then maps both the folder, for the files, and the
        // image, for the serial.
        computer->put(QStringLiteral("tree/ztr_menu/ztr_menu.inw"), fixture(QStringLiteral("ztr_menu.inw")));
        const QString image = testing::makeIsoImage(
            computer->path(QStringLiteral("tree")), computer->path(QStringLiteral("zintra.iso")), "ZINTRA", true);
        QVERIFY(!image.isEmpty());
        computer->map(QStringLiteral("C: fixed /\nD: cdrom @/tree | @/zintra.iso\n"));
        TfrmDodaj* window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Dodawanie płyty"));
        QVERIFY(window->sciezkaMenu.isEmpty());
        QVERIFY(window->EditNumer->text().isEmpty());
        // Before any read, the grid holds 200 rows; a read of three programs leaves 4, counting
        // the header.
        QCOMPARE(window->sgznalezioneprogramy.rowCount(), 200);

        press();
        QCOMPARE(dialogs->shown().size(), 0);
        QCOMPARE(window->sciezkaMenu, QStringLiteral("D:\\ztr_menu\\ztr_menu.inw"));
        // The expected serial is taken from the image's bytes and formatted as the window shows
        // it.
        QCOMPARE(window->EditNumer->text(), hex(testing::isoSerialOfBytes(testing::fileBytes(image))));
        const QStringList rows = gridRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringLiteral("Tytul programu|Opis programu|Program instalacyjny|Wymagania systemowe"));
        QCOMPARE(rows[1],
            QStringLiteral("Szachy mistrzowskie|Gra logiczna dla całej rodziny. Więcej na stronie i w dziale gier. "
                           "|GRY\\SZACHY\\SETUP.EXE|Pentium 100, 16 MB RAM"));
        QCOMPARE(rows[2],
            QStringLiteral("Żółwik|Program do nauki rysowania dla najmłodszych, z polskim lektorem.|EDU\\ZOLWIK\\|"));
        QVERIFY(rows[3].startsWith(QStringLiteral("Atlas zwierząt|Encyklopedia")));
        // The list holds one line per program, "title - description", with the requirements added
        // at the end of each line.
        const QStringList list = window->Memo1->toPlainText().split(u'\n');
        QCOMPARE(list.size(), 3);
        // The requirements follow the description directly.
        QCOMPARE(list[0],
            QStringLiteral("Szachy mistrzowskie - Gra logiczna dla całej rodziny. Więcej na stronie i w dziale gier. "
                           "Pentium 100, 16 MB RAM"));
        QCOMPARE(list[1], QStringLiteral("Żółwik - Program do nauki rysowania dla najmłodszych, z polskim lektorem."));
        QVERIFY(list[2].startsWith(QStringLiteral("Atlas zwierząt - Encyklopedia")));
    }

    // Only a section-style .ini is on D, so the grid is filled from it without any dialog.
    void sectionMenuIsReadWhenTheBracedReadFails()
    {
        computer->put(QStringLiteral("D/ztr_menu/ztr_menu.ini"), fixture(QStringLiteral("ztr_menu.ini")));
        computer->map(QStringLiteral("D: cdrom @/D\n"));
        TfrmDodaj* window = open();
        press();
        QCOMPARE(dialogs->shown().size(), 0);
        QCOMPARE(gridRows().mid(1),
            (QStringList { "Gra w kości|Gra w kości dla dwóch graczy. Strona: http://www.kosci.pl|\\KOSCI\\SETUP.EXE|"
                           "Windows 95, 8 MB RAM",
                "Kalkulator|Prosty kalkulator.|\\KALK\\KALK.EXE|DOS 5.0" }));
        // A disc in a folder of the root file system has no serial to read.
        QCOMPARE(window->EditNumer->text(), QStringLiteral("01234567"));
    }

    // chosen is where the menu file is put; windowsPath is what the window must report, or "C:"
    // for a path the test completes itself.
    void withoutADiscTheUserChoosesTheFile_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("windowsPath");
        QTest::newRow("outside every drive is on C") << "inne/Menu płyty.txt"
                                                     << "C:";
        QTest::newRow("on a hard disc drive") << "menus/Menu płyty.txt"
                                              << "E:\\Menu płyty.txt";
        QTest::newRow("on a CD-ROM drive") << "D/inne/menu"
                                           << "D:\\inne\\menu";
    }
    void withoutADiscTheUserChoosesTheFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, windowsPath);
        // E is a fixed drive mapped onto the menus folder, so a file there reads as being on E.
        computer->map(QStringLiteral("C: fixed /\nD: cdrom @/D\nE: fixed @/menus\n"));
        const QString file = computer->put(chosen, fixture(QStringLiteral("ztr_menu.inw")));
        // A file under no mapped folder keeps its full path behind "C:". For example,
        // "/tmp/x/inne/Menu płyty.txt" becomes "C:\tmp\x\inne\Menu płyty.txt".
        if (windowsPath == u"C:")
            windowsPath += QDir::cleanPath(file).replace(u'/', u'\\');
        TfrmDodaj* window = open();
        QCOMPARE(window->ZnajdzPlikMenu(), std::nullopt);
        // The answer must be queued before the press, because the chooser opens inside it.
        dialogs->answerFile(file);
        press();
        QCOMPARE(dialogs->messages(), QStringList { notFound });
        QCOMPARE(dialogs->count(ShownDialog::Kind::OpenFile), 1);
        // The not-found message is dialog 0, so the file chooser is dialog 1.
        QCOMPARE(dialogs->shown().at(1).fileOptions.filter, QStringLiteral("Wszystkie pliki (*.*)|*.*"));
        QCOMPARE(window->sciezkaMenu, windowsPath);
        QCOMPARE(window->sgznalezioneprogramy.rowCount(), 4);
        QCOMPARE(window->sgznalezioneprogramy.cell(0, 1), QStringLiteral("Szachy mistrzowskie"));
    }

    // A first read through the chooser gives a known state. A cancelled chooser on the second
    // press must then leave the path, serial, list and grid exactly as they were.
    void cancellingTheChoiceChangesNothing()
    {
        computer->map(QStringLiteral("C: fixed /\n"));
        const QString file = computer->put(QStringLiteral("ztr_menu.inw"), fixture(QStringLiteral("ztr_menu.inw")));
        open();
        dialogs->answerFile(file);
        press();
        const Shown before = shown();
        QCOMPARE(before.grid.size(), 4);

        // Forgets what the first press showed, so the counts below cover the second press only.
        dialogs->clear();
        dialogs->answerFile(std::nullopt);
        press();
        QCOMPARE(dialogs->messages(), QStringList { notFound });
        QCOMPARE(dialogs->count(ShownDialog::Kind::OpenFile), 1);
        QVERIFY(shown() == before);
    }

    // content is the bad file's bytes. message is text expected in the dialog, and error says
    // whether it comes as an error dialog (true) or a plain message.
    void failedReadLeavesTheEarlierOne_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        QTest::newRow("one entry") << fixture(QStringLiteral("one_entry.inw")) << notAMenu << false;
        QTest::newRow("one section entry") << fixture(QStringLiteral("one_entry.ini")) << notAMenu << false;
        QTest::newRow("no menu at all") << QByteArray("[Ustawienia]\r\nJezyk=PL\r\n") << notAMenu << false;
        QTest::newRow("entry without instalacja=")
            << QByteArray("nazwa={Dobry}\r\nopis={a}\r\ninstalacja=\r\nuruchomienie={A}{B}\r\n"
                          "nazwa={Bez ko\xf1"
                          "ca}\r\nopis={b}\r\nuruchomienie={C}{D}\r\n")
            << QStringLiteral("W pozycji menu „Bez końca” brakuje linii „instalacja=”.") << true;
        // With no bytes, the bad path points at a file that does not exist, and the error is
        // expected to name that file.
        QTest::newRow("unreadable file") << QByteArray() << QStringLiteral("nowhere.inw") << true;
    }
    void failedReadLeavesTheEarlierOne()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(bool, error);
        computer->map(QStringLiteral("C: fixed /\nD: cdrom @/D\n"));
        const QString good = computer->put(QStringLiteral("D/ztr_menu.inw"), fixture(QStringLiteral("ztr_menu.inw")));
        // The bad file sits on D too, so its kept path is "D:\" followed by its file name.
        const QString bad = content.isEmpty() ? computer->path(QStringLiteral("D/nowhere.inw"))
                                              : computer->put(QStringLiteral("D/bad.inw"), content);
        open();
        dialogs->answerFile(good);
        press();
        Shown before = shown();
        QCOMPARE(before.grid.size(), 4);

        dialogs->clear();
        dialogs->answerFile(bad);
        press();
        if (error) {
            QCOMPARE(dialogs->errors().size(), 1);
            QVERIFY2(dialogs->errors().first().contains(message), qPrintable(dialogs->errors().first()));
        } else {
            QCOMPARE(dialogs->errors().size(), 0);
            QCOMPARE(dialogs->messages().last(), message);
        }
        // The new file's path is kept; what the earlier read showed stays.
        before.path = QStringLiteral("D:\\") + QFileInfo(bad).fileName();
        QVERIFY(shown() == before);
    }

    // The serial comes from a FAT image mapped to the path's drive. A drive with no disc, a path
    // with no drive, and an empty path all give the same fallback string.
    void serialNumberOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("serial");
        QTest::newRow("FAT medium, leading zeros") << "E:\\SETUP.EXE"
                                                   << "0000BEEF";
        QTest::newRow("FAT32 medium, letters upper case") << "F:\\"
                                                          << "DEADBEEF";
        QTest::newRow("drive without a disc") << "G:\\SETUP.EXE"
                                              << "01234567";
        QTest::newRow("no drive root") << "/home/ala/setup.exe"
                                       << "01234567";
        QTest::newRow("nothing") << ""
                                 << "01234567";
    }
    void serialNumberOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, serial);
        // The FAT32 image is given the serial in lower case, yet the window must show it in upper
        // case.
        const QString fat16 = testing::makeFatImage(computer->dir, 16, QStringLiteral("0000BEEF"));
        const QString fat32 = testing::makeFatImage(computer->dir, 32, QStringLiteral("deadbeef"));
        QVERIFY(!fat16.isEmpty() && !fat32.isEmpty());
        // E and F are removable drives that have only an image and no folder; G is a CD-ROM drive
        // with nothing in it.
        computer->map(QStringLiteral("E: removable | %1\nF: removable | %2\nG: cdrom\n").arg(fat16, fat32));
        QCOMPARE(TfrmDodaj::NumerSeryjnyDysku(path), serial);
    }

    // Under Xvfb as well (see tests/CMakeLists.txt), where modality is the window system's.
    void menuOpensAFreshModalWindowEachTime()
    {
        // No drives with menus are needed; only the window's opening and closing are checked.
        computer->map(QStringLiteral("C: fixed /\n"));
        search = std::make_unique<TfrmSzukaj>();
        search->show();
        QVERIFY(QTest::qWaitForWindowExposed(search.get()));

        // QPointer turns null once a window is deleted, which shows that closing destroyed each
        // opening.
        QList<QPointer<TfrmDodaj>> windows;
        QStringList states;
        // Queued before the trigger, this runs from inside the modal loop the trigger starts. That
        // is why windows has grown as soon as trigger() returns.
        const auto inspect = [&] {
            auto* window = qobject_cast<TfrmDodaj*>(QApplication::activeModalWidget());
            windows << window;
            if (window) {
                const bool exposed = QTest::qWaitForWindowExposed(window);
                states << QStringLiteral("%1 modal=%2 main=%3 path=%4 header=%5 exposed=%6")
                              .arg(window->windowTitle())
                              .arg(window->isModal())
                              .arg(frmDodaj == window)
                              .arg(window->sciezkaMenu, window->sgznalezioneprogramy.cell(0, 0))
                              .arg(exposed);
                // The path is changed on purpose, so the second opening's empty path proves that
                // it is a new window.
                window->sciezkaMenu = QStringLiteral("D:\\ztr_menu\\ztr_menu.inw");
                // The search window takes no input while the window is open.
                clickSecondOperation();
            }
            // Rejecting every top-level dialog ends the modal loop, so trigger() can return.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->reject();
        };
        // After each opening, the window is gone and frmDodaj is reset to null, so nothing carries
        // over to the next one.
        for (int opening = 0; opening < 2; ++opening) {
            QTimer::singleShot(0, this, inspect);
            search->Dodajpyt1->trigger();
            QCOMPARE(windows.size(), opening + 1);
            QVERIFY(windows.last().isNull());
            QCOMPARE(frmDodaj, nullptr);
        }
        // An empty path and a header in cell (0, 0) mark an unread window. main=1 means that
        // frmDodaj pointed at it while it was open.
        const QString fresh = QStringLiteral("Dodawanie płyty modal=1 main=1 path= header=Tytul programu exposed=1");
        QCOMPARE(states, (QStringList { fresh, fresh }));
        // Still 0 here, because the click sent while the window was open was blocked.
        QCOMPARE(search->RadioGroup_operacja->itemIndex(), 0);
        // The same click reaches it once the window has closed.
        clickSecondOperation();
        // The click goes through the window system, so the result is polled rather than read at
        // once.
        QTRY_COMPARE(search->RadioGroup_operacja->itemIndex(), 1);
    }
};

QTEST_MAIN(TestAddDiscWindow)
#include "tst_add_disc_window.moc"
