/*
 * Tests the search form's install button and the ShellStartFile function it uses. A Catalogue
 * fixture builds a one-disc, one-program catalogue and stands in drives C, D and E as folders
 * listed in a drive map. initTestCase builds a temporary desktop once, with made-up MIME types and
 * .desktop handlers, before anything queries QMimeDatabase. Most tests fill the catalogue, map the
 * drives and put files on them, then call start, selectTheProgram and pressInstall in that order.
 * They then check the dialog messages and either what RecordingShellStart recorded or the record
 * left by a handler the desktop actually ran.
 */
#include "platform/Application.h"
#include "support/RecordingServices.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "support/TemporaryDesktop.h"
#include "ztr_search/FmxUtils.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Folder names long enough that no path handed on fits in 79 characters.
const QString discFolder = QStringLiteral("płyty w napędach komputera, każda w swoim folderze o długiej nazwie");

// One disc, "Płyta 5", with one program "Gra", in a temporary alias; drives C, D and E in
// folders of their own, listed in a drive map. The data folder stays the desktop's.
class Catalogue : public testing::TemporaryCatalogue {
public:
    Catalogue()
        : TemporaryCatalogue(DataFolder::Kept)
    {
        // Every drive folder exists even when the drive map leaves the drive out, as E is when
        // only D is mapped.
        for (const QString letter : { "C", "D", "E" })
            QDir().mkpath(drive(letter));
    }

    // drive("D") is the folder named D under discFolder inside the temporary alias.
    QString drive(const QString& letter) const { return path(discFolder + u'/' + letter); }
    // "D/GRY/SETUP.EXE" as a path in drive D's folder.
    QString onDrive(const QString& path) const { return drive(path.left(1)) + path.mid(1); }

    void mapCdRoms(const QString& cdRoms)
    {
        // C is always a fixed drive, and each letter in cdRoms adds a cdrom line. "DE" gives three
        // lines (C fixed, D and E cdrom), while an empty string leaves only C, which the "no
        // CD-ROM drives" row relies on.
        QString map = QStringLiteral("C: fixed %1\n").arg(drive(QStringLiteral("C")));
        for (const QChar letter : cdRoms)
            map += QStringLiteral("%1: cdrom %2\n").arg(letter).arg(drive(letter));
        mapDrives(map);
    }

    // "D/GRY/SETUP.EXE" makes a file there, "D/GRY/SETUP.EXE/" a folder.
    void putOnDrive(const QString& path)
    {
        if (path.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(onDrive(path)));
            return;
        }
        // put takes a path relative to the temporary folder, so the absolute path is cut after
        // that folder and its separator.
        QVERIFY(!put(onDrive(path).mid(dir.path().size() + 1), "MZ installer").isEmpty());
    }

    void fill(const QString& description, const QString& installPath)
    {
        // Only the description and the install path change between tests; the disc name is always
        // "Płyta 5".
        TemporaryCatalogue::fill(catalogueSchema(), { { 1, QStringLiteral("Płyta 5") } },
            { { 1, QStringLiteral("Gra"), description, installPath, QStringLiteral(".") } });
    }
};

// 45 A characters, a backslash and 45 B characters make 91. With "\SETUP.EXE" added, the install
// path is 101 characters, past the 79 of the row that uses it.
const QString longFolder = QString(45, u'A') + QStringLiteral("\\") + QString(45, u'B');

} // namespace

class TestInstallerLaunch : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryDesktop> desktop;
    // catalogue and dialogs are made fresh by init for each test and released by cleanup.
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    // Made only by start, so the tests that call ShellStartFile directly never build the forms.
    std::unique_ptr<platform::Application> application;

    void start()
    {
        // The forms are built here, after the test has filled the catalogue, written the drive map
        // and put its files on the drives.
        application = std::make_unique<platform::Application>();
        platform::Application::setTitle(QStringLiteral("Zintra Search"));
        createZintraSearchForms(*application);
        frmSzukaj->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
    }

    // Lists every program and selects the one line of "Gra".
    void selectTheProgram()
    {
        // Return in the title field runs the search. With the single program, the list holds two
        // lines and the program is on row 1, which is clicked at the centre of its rectangle.
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_Return);
        LineList* list = frmSzukaj->ListBox1;
        QCOMPARE(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QVERIFY(frmSzukaj->Button_instaluj->isEnabled());
    }

    void pressInstall() { QTest::mouseClick(frmSzukaj->Button_instaluj, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // Before anything asks QMimeDatabase, which reads the XDG folders at its first use.
        desktop = std::make_unique<testing::TemporaryDesktop>();
        desktop->addMimeType(QStringLiteral("application/x-ztr-test"), QStringLiteral("*.ztrtest"));
        desktop->addMimeType(QStringLiteral("application/x-ztr-unclaimed"), QStringLiteral("*.ztrnone"));
        desktop->addMimeType(QStringLiteral("application/x-ztr-missing"), QStringLiteral("*.ztrmissing"));
        desktop->addMimeType(QStringLiteral("application/x-ztr-unrunnable"), QStringLiteral("*.ztrnoexec"));
        desktop->addMimeType(QStringLiteral("application/x-ztr-broken"), QStringLiteral("*.ztrbroken"));
        // Shows the temporary XDG data is in effect: the made-up extension resolves to the made-up
        // type.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(QStringLiteral("a.ztrtest"), QMimeDatabase::MatchExtension).name(),
            QStringLiteral("application/x-ztr-test"));

        // %1 is the name, %2 the Exec line with %f standing for the file, and %3 the MIME type
        // handled.
        const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nMimeType=%3;\n");
        desktop->addApplication(QStringLiteral("recorder.desktop"),
            entry.arg(
                "Recorder", "\"" + desktop->recordingProgram("opened") + "\" --opened %f", "application/x-ztr-test"));
        desktop->addApplication(QStringLiteral("missing.desktop"),
            entry.arg("Missing", "/no/such/folder/program %f", "application/x-ztr-missing"));
        const QString unrunnable = desktop->recordingProgram(QStringLiteral("unrunnable"));
        // Read and write only, with no execute bit, so the handler's program exists but cannot be
        // run.
        QFile::setPermissions(unrunnable, QFile::ReadOwner | QFile::WriteOwner);
        desktop->addApplication(QStringLiteral("unrunnable.desktop"),
            entry.arg("Unrunnable", unrunnable + " %f", "application/x-ztr-unrunnable"));
        const QString broken = desktop->path(QStringLiteral("programs/broken"));
        QFile script(broken);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script is executable but names an interpreter that does not exist, so starting it
        // fails even though the file is there.
        script.write("#!/no/such/interpreter\n");
        script.close();
        QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        desktop->addApplication(
            QStringLiteral("broken.desktop"), entry.arg("Broken", broken + " %f", "application/x-ztr-broken"));
    }
    // The desktop lives across all tests and is dropped only after the last one.
    void cleanupTestCase() { desktop.reset(); }

    void init()
    {
        catalogue = std::make_unique<Catalogue>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation: the application, made last in start, goes first;
        // it is null in tests that never call start.
        application.reset();
        dialogs.reset();
        catalogue.reset();
    }

    void installStartsFromTheFirstDriveHoldingIt_data()
    {
        QTest::addColumn<QString>("cdRoms");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("installPath");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("started"); // the file handed on, on its drive; or nothing
        // The single expected dialog text, or empty when no dialog may appear.
        QTest::addColumn<QString>("message");
        const QString insert = QStringLiteral("Proszę włożyć płytę: Płyta 5");
        // D and E both hold the installer; D is checked first and wins.
        QTest::newRow("both drives hold it: the first")
            << "DE"
            << "Gra logiczna"
            << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE", "E/GRY/SETUP.EXE" } << "D/GRY/SETUP.EXE"
            << "";
        // C holds the installer but is a fixed drive, so only E counts, and the match ignores the
        // case of the folder and file names.
        QTest::newRow("only the second, names in another case")
            << "DE"
            << "Gra logiczna"
            << "GRY\\SETUP.EXE" << QStringList { "C/GRY/SETUP.EXE", "E/gry/Setup.exe" } << "E/gry/Setup.exe"
            << "";
        // A leading backslash in the install path makes no difference to where the file is looked
        // for.
        QTest::newRow("path from the root")
            << "DE"
            << "Gra logiczna"
            << "\\GRY\\SETUP.EXE" << QStringList { "E/GRY/SETUP.EXE" } << "E/GRY/SETUP.EXE"
            << "";
        // On D the name belongs to a folder, so the search goes on to E.
        QTest::newRow("a folder of the name is no installer")
            << "DE"
            << "Gra logiczna"
            << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE/", "E/GRY/SETUP.EXE" } << "E/GRY/SETUP.EXE"
            << "";
        QTest::newRow("path longer than 79 characters")
            << "DE"
            << "Gra logiczna" << longFolder + "\\SETUP.EXE"
            << QStringList { "D/" + QString(longFolder).replace(u'\\', u'/') + "/SETUP.EXE" }
            << "D/" + QString(longFolder).replace(u'\\', u'/') + "/SETUP.EXE"
            << "";
        // Going by the expected values, the path starts after the first "Instalacja: " of the
        // line, here the one inside the description, and runs to the ". Płyta: " that follows it.
        // The file looked for is therefore "ALT. Instalacja: GRY/SETUP.EXE".
        QTest::newRow("Instalacja in the description: its first occurrence")
            << "DE"
            << "Instalacja: ALT"
            << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE", "E/ALT. Instalacja: GRY/SETUP.EXE" }
            << "E/ALT. Instalacja: GRY/SETUP.EXE"
            << "";
        // The disc name runs from the first "Płyta: " to the end of the line, giving "Stara.
        // Instalacja: GRY\SETUP.EXE. Płyta: Płyta 5". The path ALT.EXE is on no drive, so the
        // message asks for that disc.
        QTest::newRow("Płyta in the description: its first occurrence")
            << "DE"
            << "Instalacja: ALT.EXE. Płyta: Stara"
            << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE" } << ""
            << "Proszę włożyć płytę: Stara. Instalacja: GRY\\SETUP.EXE. Płyta: Płyta 5";
        // No "Instalacja: " comes before the first "Płyta: ", so no installer is found and the
        // message asks for the disc named after that first "Płyta: ".
        QTest::newRow("Płyta before any Instalacja: an empty path")
            << "DE"
            << "Opis. Płyta: Stara"
            << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE" } << ""
            << "Proszę włożyć płytę: Stara. Instalacja: GRY\\SETUP.EXE. Płyta: Płyta 5";
        // A path of "." starts nothing and asks for the catalogue's own disc, Płyta 5.
        QTest::newRow("full stop path") << "DE"
                                        << "Gra logiczna"
                                        << "." << QStringList { "D/GRY/SETUP.EXE" } << "" << insert;
        // The installer is only on C, which is fixed, so it counts as not found.
        QTest::newRow("on no CD-ROM drive") << "DE"
                                            << "Gra logiczna"
                                            << "GRY\\SETUP.EXE" << QStringList { "C/GRY/SETUP.EXE" } << "" << insert;
        QTest::newRow("no CD-ROM drives") << ""
                                          << "Gra logiczna"
                                          << "GRY\\SETUP.EXE" << QStringList { "D/GRY/SETUP.EXE" } << "" << insert;
    }
    void installStartsFromTheFirstDriveHoldingIt()
    {
        QFETCH(QString, cdRoms);
        QFETCH(QString, description);
        QFETCH(QString, installPath);
        QFETCH(QStringList, files);
        QFETCH(QString, started);
        QFETCH(QString, message);
        testing::RecordingShellStart shell;
        catalogue->fill(description, installPath);
        catalogue->mapCdRoms(cdRoms);
        for (const QString& file : files)
            catalogue->putOnDrive(file);
        start();
        selectTheProgram();
        pressInstall();
        // An empty message column means no dialog may have been shown.
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList { message });
        // Rows that expect nothing to start end here, once no start was recorded.
        if (started.isEmpty()) {
            QVERIFY(shell.started.isEmpty());
            return;
        }
        QCOMPARE(shell.started.size(), 1);
        QCOMPARE(shell.started[0].file, catalogue->onDrive(started));
        // The drive's root, not the installer's folder.
        QCOMPARE(shell.started[0].directory, catalogue->drive(started.left(1)));
        // The installer is started with no parameters.
        QCOMPARE(shell.started[0].parameters, QString());
        QCOMPARE(shell.started[0].showCommand, 5);
    }

    void failedStartNamesTheFile()
    {
        testing::RecordingShellStart shell;
        // The recorded start reports failure, so the form must name the full path of the file it
        // tried.
        shell.succeeds = false;
        catalogue->fill(QStringLiteral("Gra logiczna"), QStringLiteral("GRY\\SETUP.EXE"));
        catalogue->mapCdRoms(QStringLiteral("D"));
        catalogue->putOnDrive(QStringLiteral("D/GRY/SETUP.EXE"));
        start();
        selectTheProgram();
        pressInstall();
        QCOMPARE(shell.started.size(), 1);
        QCOMPARE(dialogs->messages(),
            QStringList { "Nie udało się uruchomić pliku: " + catalogue->onDrive(QStringLiteral("D/GRY/SETUP.EXE")) });
    }

    void withNoLineSelectedTheShownLineCounts()
    {
        testing::RecordingShellStart shell;
        catalogue->fill(QStringLiteral("Gra logiczna"), QStringLiteral("GRY\\SETUP.EXE"));
        catalogue->mapCdRoms(QStringLiteral("D"));
        catalogue->putOnDrive(QStringLiteral("D/GRY/SETUP.EXE"));
        start();
        selectTheProgram();
        // The list refilled under the description: no line is selected, and the line shown is the one chosen.
        frmSzukaj->ListBox1->setLines(frmSzukaj->ListBox1->lines());
        QCOMPARE(frmSzukaj->ListBox1->itemIndex(), -1);
        pressInstall();
        QCOMPARE(shell.started.size(), 1);
        QCOMPARE(shell.started[0].file, catalogue->onDrive(QStringLiteral("D/GRY/SETUP.EXE")));

        // Nothing selected and nothing shown: the button is off, and the handler itself says so.
        frmSzukaj->memo1->clear();
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());
        // A click cannot reach the disabled button, so the handler is called directly; the start
        // count must stay at 1.
        frmSzukaj->Button_instalujClick();
        QCOMPARE(dialogs->messages(), QStringList { "Nie wybrano programu." });
        QCOMPARE(shell.started.size(), 1);
    }

    void lineWithoutInstallPathGetsAClearMessage()
    {
        testing::RecordingShellStart shell;
        catalogue->fill(QStringLiteral("Gra logiczna"), QStringLiteral("GRY\\SETUP.EXE"));
        catalogue->mapCdRoms(QStringLiteral("D"));
        // No file is put on any drive; the message must come from the chosen line alone.
        start();
        frmSzukaj->ListBox1->setLines({ QStringLiteral("Znaleziono 1 programów"), QStringLiteral("Płyta 5") });
        LineList* list = frmSzukaj->ListBox1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        pressInstall();
        QCOMPARE(dialogs->messages(), QStringList { "Wybrany wiersz nie zawiera ścieżki instalacji i nazwy płyty." });
        QVERIFY(shell.started.isEmpty());
    }

    // The desktop's own mechanism, with the handler this test registered for Windows executables.
    void desktopHandlerStartsTheInstallerInTheDiscRoot()
    {
        const QString type
            = QMimeDatabase().mimeTypeForFile(QStringLiteral("SETUP.EXE"), QMimeDatabase::MatchExtension).name();
        // The test needs the system MIME database to know the .EXE extension; without it the type
        // comes back empty or as the generic octet-stream.
        QVERIFY2(!type.isEmpty() && type != u"application/octet-stream", "the system's MIME database is missing");
        desktop->addApplication(QStringLiteral("windows-installer.desktop"),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Windows\nExec=\"%1\" --install %f\nMimeType=%2;\n")
                .arg(desktop->recordingProgram(QStringLiteral("installer")), type));
        catalogue->fill(QStringLiteral("Gra logiczna"), QStringLiteral("GRY\\SZACHY\\SETUP.EXE"));
        catalogue->mapCdRoms(QStringLiteral("DE"));
        catalogue->putOnDrive(QStringLiteral("E/gry/szachy/setup.exe"));
        start();
        selectTheProgram();
        pressInstall();
        QVERIFY(dialogs->messages().isEmpty());
        // The handler runs as a separate program, so the test waits for its record instead of
        // reading it at once.
        const std::optional<QStringList> record = desktop->waitForRecord(QStringLiteral("installer"));
        QVERIFY2(record, "the handler did not run");
        // The record holds the folder the handler ran in, then its arguments. The folder is the
        // canonical path of drive E's root.
        QCOMPARE(*record,
            (QStringList { QFileInfo(catalogue->drive(QStringLiteral("E"))).canonicalFilePath(), "--install",
                catalogue->onDrive(QStringLiteral("E/gry/szachy/setup.exe")) }));
    }

    void shellStartFileRunsTheHandlerOfTheType()
    {
        const QString folder = catalogue->drive(QStringLiteral("D")) + QStringLiteral("/folder roboczy");
        QVERIFY(QDir().mkpath(folder));
        // A file name of 90 x characters with the made-up extension that the recorder handles.
        const QString file = catalogue->onDrive(QStringLiteral("D/") + QString(90, u'x') + QStringLiteral(".ztrtest"));
        catalogue->putOnDrive(QStringLiteral("D/") + QString(90, u'x') + QStringLiteral(".ztrtest"));
        // The parameters are split like a command line: "/S" and the quoted "dwa słowa" arrive as
        // two arguments after the file.
        QVERIFY(ShellStartFile(file, QStringLiteral("/S \"dwa słowa\""), folder, SW_SHOW));
        const std::optional<QStringList> record = desktop->waitForRecord(QStringLiteral("opened"));
        QVERIFY2(record, "the handler did not run");
        QCOMPARE(*record, (QStringList { QFileInfo(folder).canonicalFilePath(), "--opened", file, "/S", "dwa słowa" }));
    }

    void shellStartFileSaysWhenNothingStarts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no handler for the type") << "a.ztrnone"
                                                 << "";
        QTest::newRow("handler's program missing") << "a.ztrmissing"
                                                   << "";
        QTest::newRow("handler's program not runnable") << "a.ztrnoexec"
                                                        << "";
        QTest::newRow("handler's program cannot start") << "a.ztrbroken"
                                                        << "";
        QTest::newRow("missing file") << "absent.ztrtest"
                                      << "";
        QTest::newRow("missing working folder") << "a.ztrtest"
                                                << "no such folder";
    }
    void shellStartFileSaysWhenNothingStarts()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        // Every file except absent.ztrtest exists, so each row fails only for the reason its name
        // gives.
        for (const QString name : { "a.ztrnone", "a.ztrmissing", "a.ztrnoexec", "a.ztrbroken", "a.ztrtest" })
            catalogue->putOnDrive(QStringLiteral("D/") + name);
        const QString root = catalogue->drive(QStringLiteral("D"));
        // An empty folder column makes the drive root the working folder; every row must report
        // that nothing started.
        QVERIFY(
            !ShellStartFile(root + u'/' + file, QString(), folder.isEmpty() ? root : root + u'/' + folder, SW_SHOW));
    }
};

QTEST_MAIN(TestInstallerLaunch)
#include "tst_installer_launch.moc"
