// Programs: the lines confirmed in a run saved to a file and run again, from a file, from the text
// editor or from the command line, at each speed, and what they leave behind compared with typing
// the same lines.
#include "ConsoleFixture.h"

#include "kavrino/ConsolePrograms.h"
#include "kavrino/console/ProgramFile.h"
#include "platform/files/TextFile.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using kavrino::RunSpeed;

namespace {

// What a console has after its lines: the turtle, the text screen, the question waiting, the
// input line and the drawing.
struct Outcome {
    QString turtle;
    QStringList screen;
    int state;
    QString edit;
    QImage canvas;
    QStringList errors;

    static Outcome of(const ConsoleFixture& console)
    {
        const TZolw* z = Form1->Zolw1;
        return { QStringLiteral("%1 %2 %3 %4 %5").arg(z->X()).arg(z->Y()).arg(z->Kat()).arg(z->Krok()).arg(z->Pisak()),
            console.screen(), Form1->PendingState, Form1->Edit1->text(), z->picture().image(),
            console.dialogs.errors() };
    }
};

void waitForTheEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!Form1->programs().run().isRunning(), 20000);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

QStringList house()
{
    return { "pw", "90", "np", "100", "pw", "90", "np", "100", "pw", "90", "np", "100", "pw", "90", "np", "100", "pw",
        "45", "np", "71", "pw", "90", "np", "71" };
}

} // namespace

class TestKavrinoPrograms : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    QTemporaryDir dir;

private slots:
    void init() { console = std::make_unique<ConsoleFixture>(); }
    void cleanup() { console.reset(); }

    // Run from a file, from the editor, or typed: the same lines leave the same console.
    void programsDoWhatTypingDoes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("source"); // "file" or "editor"
        QTest::newRow("a house, from a file") << house() << "file";
        QTest::newRow("a house, from the editor") << house() << "editor";
        QTest::newRow("errors go on") << QStringList { "np", "abc", "20", "lw", "x", "zzz", "pozx" } << "file";
        QTest::newRow("a question left open")
            << QStringList { "czyśćtekstczasowo", "cs", "3", "nowexy", "5" } << "file";
        QTest::newRow("words with blanks, empty lines and text")
            << QStringList { "", "poz myszy", "pisz", "Ala ma kota", "pisztekst", "  np  ", "nowy folder" } << "editor";
        QTest::newRow("pen up and down, turtle hidden")
            << QStringList { "pod", "np", "30", "opu", "skieruj", "90", "np", "40", "sż", "kąt", "pż" } << "file";
    }
    void programsDoWhatTypingDoes()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, source);
        console->enterAll(lines);
        const Outcome typed = Outcome::of(*console);

        console.reset(); // the windows are globals: the old ones go first
        console = std::make_unique<ConsoleFixture>();
        if (source == u"file")
            Form1->programs().runFileNamed(
                writeFile(dir, QStringLiteral("program.txt"), lines.join(u'\n').toUtf8() + '\n'));
        else {
            Form4->Memo1->setPlainText(lines.join(u'\n'));
            Form1->programs().runEditorText->trigger();
        }
        waitForTheEnd();
        const Outcome run = Outcome::of(*console);

        QCOMPARE(run.turtle, typed.turtle);
        QCOMPARE(run.screen, typed.screen);
        QCOMPARE(run.state, typed.state);
        QCOMPARE(run.edit, typed.edit);
        QCOMPARE(run.errors, typed.errors);
        QVERIFY(run.canvas == typed.canvas);
        QVERIFY(!Form1->Edit1->isReadOnly());
        QVERIFY(Form1->Button1->isEnabled());
    }

    // The lines typed, saved and run again in a new window, give the same drawing.
    void savedCommandsRunAgain()
    {
        console->enterAll(house());
        console->enterAll({ "pisz", "dom" });
        const Outcome typed = Outcome::of(*console);
        console->dialogs.answerFile(dir.filePath(QStringLiteral("dom"))); // no extension typed
        Form1->programs().saveCommands->trigger();
        const QString saved = dir.filePath(QStringLiteral("dom.txt"));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
            (house() << "pisz"
                     << "dom")
                    .join(u'\n')
                + u'\n');

        console.reset(); // the windows are globals: the old ones go first
        console = std::make_unique<ConsoleFixture>();
        console->dialogs.answerFile(saved);
        Form1->programs().runFile->trigger();
        waitForTheEnd();
        const Outcome run = Outcome::of(*console);
        QCOMPARE(run.turtle, typed.turtle);
        QCOMPARE(run.screen, typed.screen);
        QVERIFY(run.canvas == typed.canvas);
    }

    // Windows-1250 as the editor reads it, and any line-break convention.
    void encodingsAndLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        auto encoder = QStringEncoder("windows-1250");
        const QByteArray cp1250 = encoder(QStringLiteral("skieruj\r\n45\r\nkąt\r\n"));
        QTest::newRow("Windows-1250, CR LF") << cp1250;
        QTest::newRow("UTF-8 with a mark, CR") << QByteArray("\xEF\xBB\xBFskieruj\r45\rk\xC4\x85t");
    }
    void encodingsAndLineBreaks()
    {
        QFETCH(QByteArray, bytes);
        Form1->programs().runFileNamed(writeFile(dir, QStringLiteral("kat.txt"), bytes));
        waitForTheEnd();
        QCOMPARE(console->screen().constLast(), QStringLiteral("Aktualny kąt żółwia to:45"));
        QVERIFY(console->dialogs.errors().isEmpty());
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1: the file name
        QTest::newRow("missing") << "missing"
                                 << "Nie ma pliku „%1”.";
        QTest::newRow("folder") << "folder"
                                << "„%1” nie jest zwykłym plikiem, więc nie można z niego wykonać poleceń.";
        QTest::newRow("FIFO") << "fifo"
                              << "„%1” nie jest zwykłym plikiem, więc nie można z niego wykonać poleceń.";
        QTest::newRow("a picture") << "picture"
                                   << "Plik „%1” nie jest plikiem tekstowym z poleceniami.";
        QTest::newRow("too large") << "large"
                                   << "Plik „%1” jest za duży: polecenia można wykonać z pliku mającego do 64 MB.";
        QTest::newRow("unreadable") << "unreadable"
                                    << "Nie można odczytać pliku „%1”: brak uprawnień do jego odczytu.";
    }
    void badFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString name = dir.filePath(kind);
        if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else if (kind == u"picture") {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            name += QStringLiteral(".png");
            QVERIFY(picture.save(name));
        } else if (kind == u"large") {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(platform::largestTextFile + 1)); // sparse: no disc space taken
        } else if (kind == u"unreadable") {
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            writeFile(dir, kind, "np\n10\n");
            QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
        }
        console->dialogs.answerFile(name);
        Form1->programs().runFile->trigger();
        QCOMPARE(console->dialogs.errors(), QStringList { message.arg(name) });
        QVERIFY(!Form1->programs().run().isRunning());
        QCOMPARE(console->screen().size(), 3); // the greeting alone: nothing ran
    }

    // While a program runs the input line and "OK!" take nothing, and the caption tells the line.
    void aSlowRunKeepsTheInputLineAndShowsTheLine()
    {
        Form1->programs().slowly->trigger();
        Form1->programs().runText(QStringLiteral("pozx\npozy\nkąt\n"));
        QVERIFY(Form1->programs().run().isRunning());
        QVERIFY(Form1->Edit1->isReadOnly());
        QVERIFY(!Form1->Button1->isEnabled());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Kavrino – wiersz 1 z 3"));
        Form1->Timer1Timer(); // the caption animation gives way to the line
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Kavrino – wiersz 1 z 3"));

        console->enter(QStringLiteral("pozy")); // typing meanwhile runs nothing
        QCOMPARE(console->screen().size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(console->screen().size(), 5, 2000);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Kavrino – wiersz 2 z 3"));
        waitForTheEnd();
        QCOMPARE(console->screen().constLast(), QStringLiteral("Aktualny kąt żółwia to:180"));
        QVERIFY(!Form1->Edit1->isReadOnly());
        QVERIFY(Form1->Button1->isEnabled());
    }

    // Step by step: each F8 runs one line; Esc stops between two lines.
    void stepByStepWithF8AndEsc()
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->programs().stepByStep->trigger();
        Form1->programs().runText(house().join(u'\n'));
        QCoreApplication::processEvents();
        QCOMPARE(console->screen().size(), 3);
        QTest::keyClick(Form1->Edit1, Qt::Key_F8);
        QTest::keyClick(Form1->Edit1, Qt::Key_F8);
        QCOMPARE(console->screen().mid(3), (QStringList { "Podaj kąt:", "90" }));
        QVERIFY(Form1->windowTitle().startsWith(QStringLiteral("Kavrino – wiersz 3 z 24")));
        QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
        QVERIFY(!Form1->programs().run().isRunning());
        QTest::keyClick(Form1->Edit1, Qt::Key_F8);
        QCOMPARE(console->screen().size(), 5);
        console->enter(QStringLiteral("kąt")); // the input line is the user's again
        QCOMPARE(console->screen().constLast(), QStringLiteral("Aktualny kąt żółwia to:90"));
    }

    // A long program runs a slice at a time: the event loop turns between slices, and Esc stops it.
    void aLongProgramLeavesTheWindowResponsive()
    {
        QStringList lines;
        for (int i = 0; i < 100'000; ++i)
            lines << QStringLiteral("pozx");
        Form1->programs().runText(lines.join(u'\n'));
        QCOMPARE(console->screen().size(), 3); // nothing runs before the event loop turns
        QCoreApplication::processEvents();
        QVERIFY(Form1->programs().run().isRunning());
        const int ran = Form1->programs().run().nextLine() - 1;
        QVERIFY(ran > 0 && ran < 100'000);
        Form1->programs().stopRun->trigger();
        QVERIFY(!Form1->programs().run().isRunning());
        QCOMPARE(console->screen().size(), 3 + 2 * ran);
    }

    // Names for assistive technology, and the turtle's state told as it moves.
    void controlsAreDescribedInPolish()
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        for (QWidget* control : std::initializer_list<QWidget*> { Form1->Zolw1, Form1->ListBox1, Form1->Edit1,
                 Form1->Button1, Form1->Label1, Form1->Label3, Form1->Label4, Form1->Image2 }) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->metaObject()->className()));
            QVERIFY(!control->accessibleDescription().isEmpty());
        }
        QCOMPARE(
            Form1->Zolw1->accessibleDescription(), QStringLiteral("Żółw: x 0, y 0, kierunek 180, pisak opuszczony"));
        console->enterAll({ "pw", "90", "np", "50", "pod" });
        QTRY_COMPARE(
            Form1->Zolw1->accessibleDescription(), QStringLiteral("Żółw: x 50, y 0, kierunek 90, pisak podniesiony"));
        // The new lines are announced only to a listening reader: tst_kavrino_accessibility hears them.
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }
};

QTEST_MAIN(TestKavrinoPrograms)
#include "tst_kavrino_programs.moc"
