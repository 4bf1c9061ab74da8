// ztr_search-import with disc images, run as the process a user runs: a shelf of real images in
// every kind, some good, some known, some broken, into a real SQLite catalogue.
#include "support/CoverDiscImages.h"
#include "support/DiscImages.h"
#include "support/ProgramRun.h"
#include "ztr_search/images/ImageDiscs.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testing::CoverDisc;
using testing::ImageKind;

namespace {

using Run = testing::ProgramRun;

// Runs the program named by ZTR_IMPORT_TOOL with these arguments and returns its exit code and its
// standard output and error as text.
Run runTool(const QStringList& arguments)
{
    return testing::runProgram(QStringLiteral(ZTR_IMPORT_TOOL), arguments);
}

// The menu path most images here carry; the ZINTRA6 image and bez_menu.iso do not use it.
const QString inw = QStringLiteral("ztr_menu/ztr_menu.inw");

// Gives the INI menu its Polish letters as Windows-1250 bytes rather than UTF-8, so the tool must
// read it in that code page.
QByteArray windows1250(const QString& text)
{
    QStringEncoder encoder("windows-1250");
    return encoder(text);
}

} // namespace

// Each test gets a fresh temporary folder, and init points the alias file, data and config
// locations into it before any run, so every child process inherits them and nothing outside the
// folder is touched.
class TestImageImport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString shelf() const { return dir->filePath(QStringLiteral("półka")); }
    // The catalogue file that rows() reads and that commandLineFaults requires never to appear.
    QString databaseFile() const { return dir->filePath(QStringLiteral("data/Zintra Search/bazadanych.sqlite")); }

    // Opens the catalogue through a named connection of its own and returns each result row as its
    // fields joined with '|'; if the file does not open, the list is empty.
    QStringList rows(const QString& select)
    {
        QStringList result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(databaseFile());
            if (db.open()) {
                QSqlQuery query(db);
                query.exec(select);
                while (query.next()) {
                    QStringList fields;
                    for (int i = 0; i < query.record().count(); ++i)
                        fields << query.value(i).toString();
                    result << fields.join(u'|');
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return result;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        qputenv("PLATFORM_DB_ALIASES", dir->filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toLocal8Bit());
        QDir().mkpath(shelf() + QStringLiteral("/2001"));
    }
    // Deleting the folder removes the catalogue and every image the test made.
    void cleanup() { dir.reset(); }

    void shelfOfImagesBecomesDiscs()
    {
        const QString sub = shelf() + QStringLiteral("/2001");
        const QString iso = testing::makeCoverDiscImage(shelf(), QStringLiteral("zintra5.iso"), ImageKind::IsoJoliet,
            { QStringLiteral("Zintra 5/2001"), inw, testing::bracedMenu(QStringLiteral("Gra"), 3) });
        // An INI menu at another path, whose [Pusty] section has a blank Note and an empty System;
        // both come back as "." in the stored rows checked below.
        const QString cue = testing::makeCoverDiscImage(sub, QStringLiteral("Zintra 6.cue"), ImageKind::BinCue,
            { QStringLiteral("ZINTRA6"), QStringLiteral("ZTR_MENU/DATA/MENU.INI"),
                windows1250(QStringLiteral("[Żółw]\r\nExecute=..\\ZOLW\\SETUP.EXE\r\nNote=Nauka\r\nSystem=Windows "
                                           "95\r\n[Pusty]\r\nExecute=..\\PUSTY\\P.EXE\r\nNote= \r\nSystem=\r\n")) });
        // A label of one space, so the reported disc name is the file's base name.
        const QString nrg = testing::makeCoverDiscImage(sub, QStringLiteral("bez_etykiety.nrg"), ImageKind::Nero,
            { QStringLiteral(" "), inw, testing::bracedMenu(QStringLiteral("Nero"), 2) });
        const QString noMenu = testing::makeCoverDiscImage(
            sub, QStringLiteral("bez_menu.iso"), ImageKind::Iso, { QStringLiteral("PUSTA"), {}, {} });
        const QString oneEntry = testing::makeCoverDiscImage(sub, QStringLiteral("jeden.iso"), ImageKind::Iso,
            { QStringLiteral("JEDEN"), inw, testing::bracedMenu(QStringLiteral("Sam"), 1) });
        // A menu with nothing after its name, which the tool must reject with the menu reader's
        // own message.
        const QString broken = testing::makeCoverDiscImage(sub, QStringLiteral("zepsute.iso"), ImageKind::Iso,
            { QStringLiteral("ZEPSUTE"), inw, "nazwa={Bez reszty}\r\n" });
        QVERIFY(!iso.isEmpty() && !cue.isEmpty() && !nrg.isEmpty() && !noMenu.isEmpty() && !oneEntry.isEmpty()
            && !broken.isEmpty());
        const QString notAnImage = sub + QStringLiteral("/lista.img");
        QVERIFY(testing::writeFile(notAnImage, "to nie obraz"));

        // One disc first, on its own: all added, exit 0.
        Run run = runTool({ iso });
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        // The serial is read back from the catalogue, because it comes from the image and is not
        // known in advance.
        QCOMPARE(run.out,
            QStringLiteral("dodano: %1 – „Zintra 5/2001”, numer seryjny %2, programy: 3\n"
                           "Katalog „Zintra Search”: dodano płyt: 1, już w katalogu: 0, nie dodano: 0.\n")
                .arg(iso, rows(QStringLiteral("select numer_seryjny from t_plyty")).value(0)));
        QVERIFY(run.err.isEmpty());

        // Then the whole shelf: a line for each image, in path order, and a summary; exit 1.
        run = runTool({ shelf() });
        // Exit 1 whenever any path was not added, even though others were.
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // Seven paths plus the summary. In path order the 2001 subfolder comes before zintra5.iso
        // ('2' < 'z'), and inside it "Zintra 6.cue" comes first because 'Z' sorts before the
        // lower-case names.
        QCOMPARE(lines.size(), 8);
        QVERIFY2(QRegularExpression(QStringLiteral("^dodano: %1 – „ZINTRA6”, numer seryjny [0-9A-F]{8}, programy: 2$")
                                        .arg(QRegularExpression::escape(cue)))
                     .match(lines[0])
                     .hasMatch(),
            qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("dodano: %1 – „bez_etykiety”").arg(nrg)), qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("nie dodano: %1 – na płycie nie ma pliku menu").arg(noMenu));
        QCOMPARE(lines[3], QStringLiteral("nie dodano: %1 – To nie jest plik z płyty Zintra").arg(oneEntry));
        QVERIFY2(lines[4].startsWith(QStringLiteral("nie dodano: %1 – to nie jest obraz płyty").arg(notAnImage)),
            qPrintable(lines[4]));
        // The menu's own fault, in the words the add-disc window shows it in.
        QVERIFY2(lines[5].startsWith(QStringLiteral("nie dodano: %1 – ").arg(broken)) && lines[5].endsWith(u'.'),
            qPrintable(lines[5]));
        QCOMPARE(lines[6], QStringLiteral("już w katalogu: %1 – jako „Zintra 5/2001”").arg(iso));
        // Added: the cue and the .nrg image; known: zintra5.iso; not added: bez_menu, jeden,
        // lista.img and zepsute.
        QCOMPARE(
            lines[7], QStringLiteral("Katalog „Zintra Search”: dodano płyt: 2, już w katalogu: 1, nie dodano: 4."));

        // Stored as "Dodaj płytę" stores a disc: ids one above the highest, "." for blank values.
        QCOMPARE(rows(QStringLiteral("select id_plyty, nazwa_plyty from t_plyty order by id_plyty")),
            QStringList(
                { QStringLiteral("1|Zintra 5/2001"), QStringLiteral("2|ZINTRA6"), QStringLiteral("3|bez_etykiety") }));
        // The Execute value's leading ".." is dropped, so "..\ZOLW\SETUP.EXE" is stored as
        // "\ZOLW\SETUP.EXE".
        QCOMPARE(rows(QStringLiteral("select nazwa_programu, opis_programu, instalacja, wymagania from t_programy "
                                     "where id_plyty = 2 order by nazwa_programu")),
            QStringList({ QStringLiteral("Pusty|.|\\PUSTY\\P.EXE|."),
                QStringLiteral("Żółw|Nauka|\\ZOLW\\SETUP.EXE|Windows 95") }));
        QCOMPARE(rows(QStringLiteral("select opis_programu from t_programy where id_plyty = 1 order by 1")).value(0),
            QStringLiteral("Gra nr 1 – łatwa"));
        // 3 + 2 + 2 programs from the three added discs.
        QCOMPARE(rows(QStringLiteral("select count(*) from t_programy")), QStringList(QStringLiteral("7")));
        // Where discs were added from, for installing from their images later.
        QCOMPARE(rememberedImageFolders(), QStringList({ sub, shelf() }));

        // Again: nothing new, the known ones say so, the broken ones still fail.
        run = runTool({ iso, cue, nrg });
        // Exit 0 when nothing fails, even if nothing new is added.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith(QStringLiteral("dodano płyt: 0, już w katalogu: 3, nie dodano: 0.\n")));
        QCOMPARE(rows(QStringLiteral("select count(*) from t_plyty")), QStringList(QStringLiteral("3")));
    }

    // Usage errors exit 2, --help exits 0, and a path that does not exist exits 1; the text column
    // only has to appear somewhere in the output.
    void commandLineFaults_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("nothing") << QStringList() << 2 << "Użycie: ztr_search-import";
        QTest::newRow("unknown option") << QStringList({ "--szybko", "x.iso" }) << 2 << "Nieznana opcja: szybko.";
        QTest::newRow("alias without its name") << QStringList({ "x.iso", "--alias" }) << 2 << "wymaga wartości";
        QTest::newRow("help") << QStringList({ "--help" }) << 0 << "Opcje:\n  -a, --alias <alias>";
        QTest::newRow("nothing there") << QStringList({ "/nie/ma/tego.iso" }) << 1
                                       << "nie dodano: /nie/ma/tego.iso – nie ma takiego pliku ani folderu";
    }
    void commandLineFaults()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((run.out + run.err).contains(says), qPrintable(run.out + run.err));
        // A wrong command line, or nothing to add, never makes a catalogue.
        QVERIFY(!QFile::exists(databaseFile()));
    }

    void progressBarNamesTheImageOnATerminal()
    {
        // script(1) runs the tool on a pseudo-terminal, which is what makes it draw a progress
        // bar.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is needed to give the tool a terminal");
        // The labels become ZINTRA_A and ZINTRA_B: 'A' + ('a' - 'a') and 'A' + ('b' - 'a').
        for (const char* name : { "a.iso", "b.iso" })
            QVERIFY(!testing::makeCoverDiscImage(shelf(), QString::fromLatin1(name), ImageKind::Iso,
                { QStringLiteral("ZINTRA_") + QChar(u'A' + name[0] - 'a'), inw,
                    testing::bracedMenu(QStringLiteral("Gra"), 2) })
                         .isEmpty());
        QProcess terminal;
        // -q drops script's own banner, -e passes on the tool's exit code, -c gives the command
        // line; the typescript goes to /dev/null while the screen arrives on stdout.
        terminal.start(script,
            { QStringLiteral("-qec"), QStringLiteral("'%1' '%2'").arg(QStringLiteral(ZTR_IMPORT_TOOL), shelf()),
                QStringLiteral("/dev/null") });
        QVERIFY(terminal.waitForFinished(120000));
        const QString screen = QString::fromUtf8(terminal.readAllStandardOutput());
        QCOMPARE(terminal.exitCode(), 0);
        // Halfway, with one of two images done, the bar line names b.iso.
        QVERIFY2(screen.contains(QStringLiteral("] ") + QStringLiteral(" 50% (1/2) b.iso")), qPrintable(screen));
        QVERIFY2(screen.contains(QStringLiteral("] 100% (2/2)")), qPrintable(screen));
        QVERIFY(screen.contains(QStringLiteral("dodano płyt: 2")));
    }
};

QTEST_MAIN(TestImageImport)
#include "tst_image_import.moc"
