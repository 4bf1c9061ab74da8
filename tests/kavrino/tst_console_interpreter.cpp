// The interpreter alone, with no window and no widget at all: the main window's scenarios run
// against a recording console, and the words whose work is the console's show what they ask of it.
#include "InterpreterScenarios.h"
#include "RecordingConsole.h"

#include "kavrino/console/Interpreter.h"
#include "platform/ErrorReport.h"
#include "platform/system/Clock.h"
#include "support/ScriptedDialogs.h"

#include <QGuiApplication>
#include <QTest>
#include <memory>

namespace pending = kavrino::pending;
using kavrino::CompanionWindow;

// Runs the shared interpreter scenarios, plus a few checks only the console needs, against a
// kavrino::Interpreter built on a RecordingConsole and a plain state variable, with no window
// involved. init() gives each test function a fresh Session. Members initialise in declaration
// order, so the console and the state exist before the interpreter built from them. Every line
// goes through Session::enter, which sets the console's input and runs the line under
// platform::runGuarded. Checks then read what the console recorded: screen lines, canvas pixels,
// calls, opened windows and the turtle's four values.
class TestConsoleInterpreter : public QObject {
    Q_OBJECT

    struct Session {
        // Scripted answers and the error reports that scenarios compare through errors(). Declared
        // first, it outlives the interpreter, because members are destroyed in reverse order.
        testing::ScriptedDialogs dialogs;
        testing::RecordingConsole console;
        // The number of the question waiting for an answer, shared with the interpreter.
        // pending::none makes the next line a command. Tests write it directly.
        std::int32_t state = pending::none;
        // Constructed last, from the console and state above, so both already exist when it is
        // made.
        kavrino::Interpreter interpreter { console, state };

        // As the window does it: the line stands typed, and an error ends the line's handling.
        void enter(const QString& line)
        {
            // Set before running, so the input field starts as the typed line. Whatever the
            // interpreter leaves here is what rows compare as the edit field, for example empty
            // after every line in dialogsAndWindows.
            console.input = line;
            // runGuarded catches an error thrown by run, so the failing line stops but enterAll
            // still goes on to the lines after it.
            platform::runGuarded([&] { interpreter.run(line); });
        }
        void enterAll(const QStringList& lines)
        {
            for (const QString& line : lines)
                enter(line);
        }
        // Joins the turtle's X, Y, Kat and Krok with spaces, so a whole position compares as one
        // string. A fresh session after heading 45 gives "0 0 45 10".
        QString turtle() const
        {
            const kavrino::Turtle& z = console.zolw;
            return QStringLiteral("%1 %2 %3 %4").arg(z.X()).arg(z.Y()).arg(z.Kat()).arg(z.Krok());
        }
    };
    // Recreated for every test function, so no drawing, state or scripted answer carries over from
    // one test to the next.
    std::unique_ptr<Session> session;

private slots:
    void init() { session = std::make_unique<Session>(); }
    void cleanup() { session.reset(); }

    // These are the same rows the window-driven test uses, so both drivers must agree on every
    // scenario.
    void scenarios_data() { addInterpreterScenarios(); }
    void scenarios()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expectedScreen);
        QFETCH(int, state);
        QFETCH(QStringList, errors);
        QFETCH(QString, edit);
        QFETCH(QString, turtleAfter);

        session->enterAll(input);

        QCOMPARE(session->console.screen, expectedScreen);
        QCOMPARE(session->state, state);
        QCOMPARE(session->dialogs.errors(), errors);
        QCOMPARE(session->console.input, edit);
        // An empty turtleAfter means the row makes no claim about the turtle.
        if (!turtleAfter.isEmpty())
            QCOMPARE(session->turtle(), turtleAfter);
    }

    // The question waiting is the one in the variable given, whoever else writes it.
    void theStateIsTheOneGiven()
    {
        // A question set from outside is still answered. "45" lands in the third turtle value, and
        // the state goes back to pending::none.
        session->state = pending::heading;
        session->enter(QStringLiteral("45"));
        QCOMPARE(session->turtle(), QStringLiteral("0 0 45 10"));
        QCOMPARE(session->state, pending::none);
        session->state = 7; // no question has this number: the line is a command
        session->enter(QStringLiteral("pozx"));
        // Under the unknown state 7, "pozx" runs as a command, and its answer "0" is the last
        // screen line.
        QCOMPARE(session->console.screen.constLast(), QStringLiteral("0"));
    }

    void stepsDrawOnTheConsolesCanvas()
    {
        // Trace: heading 90 and 100 steps draw x 0..99 on row 0. After "pod", 50 more steps leave
        // x 120 white and end at 150 0 with step 50.
        session->enterAll({ "pw", "90", "np", "100", "pod", "np", "50" });
        QCOMPARE(session->console.canvas.pixel(99, 0), QColor(Qt::black).rgb());
        QCOMPARE(session->console.canvas.pixel(120, 0), QColor(Qt::white).rgb());
        QCOMPARE(session->turtle(), QStringLiteral("150 0 90 50"));
        // "cs" wipes the canvas to white and resets the turtle to 0 0 180 0.
        session->enter(QStringLiteral("cs"));
        QCOMPARE(session->console.canvas.pixel(50, 0), QColor(Qt::white).rgb());
        QCOMPARE(session->turtle(), QStringLiteral("0 0 180 0"));
    }

    // Each row gives the typed lines, the picture and printer answers, and the console calls,
    // screen lines and companion windows expected. For every row the input line must end empty.
    void dialogsAndWindows_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("pictures"); // the open picture dialog's answers; empty: cancelled
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("screen");
        QTest::addColumn<QList<CompanionWindow>>("windows");

        // The two picture answers are used in order. The empty one cancels, leaving only the
        // dialog call. The second one loads a.bmp onto the canvas.
        QTest::newRow("ładek, cancelled and chosen")
            << QStringList { "ładek", "ładek" } << QStringList { "", "a.bmp" } << false
            << QStringList { "open picture", "open picture", "canvas:a.bmp" } << QStringList {}
            << QList<CompanionWindow> {};
        QTest::newRow("zmieńżółwia") << QStringList { "zmieńżółwia" } << QStringList { "z.bmp" } << false
                                     << QStringList { "open picture", "turtle:z.bmp" }
                                     << QStringList { "Zmieniono postać żółwia na plik:z.bmp", "zmieńżółwia" }
                                     << QList<CompanionWindow> {};
        QTest::newRow("uptż, tło") << QStringList { "uptż", "tło" } << QStringList {} << false
                                   << QStringList { "font", "colour" } << QStringList { "uptż" }
                                   << QList<CompanionWindow> {};
        // The printer answer decides whether "print" follows "printer". The print-progress window
        // opens either way.
        QTest::newRow("drukuj, cancelled")
            << QStringList { "drukuj" } << QStringList {} << false << QStringList { "printer" }
            << QStringList { "drukuj" } << QList<CompanionWindow> { CompanionWindow::PrintProgress };
        QTest::newRow("drukuj") << QStringList { "drukuj" } << QStringList {} << true
                                << QStringList { "printer", "print" } << QStringList { "drukuj" }
                                << QList<CompanionWindow> { CompanionWindow::PrintProgress };
        QTest::newRow("windows") << QStringList { "tekst", "spis", "QW" } << QStringList {} << false << QStringList {}
                                 << QStringList {}
                                 << QList<CompanionWindow> { CompanionWindow::TextEditor, CompanionWindow::Reference,
                                        CompanionWindow::About };
        QTest::newRow("session") << QStringList { "beep", "wychodz", "dość" } << QStringList {} << false
                                 << QStringList { "beep", "log off", "quit" }
                                 << QStringList { "beep", "Zamykanie systemu..." } << QList<CompanionWindow> {};
    }
    void dialogsAndWindows()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, pictures);
        QFETCH(bool, printer);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, screen);
        QFETCH(QList<CompanionWindow>, windows);
        // Answers are loaded before any line runs, because the console hands them out as the
        // commands ask for them.
        session->console.pictureAnswers = pictures;
        session->console.printerAnswer = printer;
        session->enterAll(input);
        QCOMPARE(session->console.calls, calls);
        QCOMPARE(session->console.screen, screen);
        QCOMPARE(session->console.windows, windows);
        QCOMPARE(session->console.input, QString());
    }

    void canvasTextAndTimedClearing()
    {
        // Answer 1 followed by 250 sets a clearing interval of 250. Later, answer 2 sets it back
        // to 0, and "cs" hides the canvas text.
        session->enterAll({ "pisztekst", "Ala", "czyśćtekstczasowo", "1", "250" });
        QVERIFY(session->console.canvasTextShown);
        QCOMPARE(session->console.canvasText, QStringLiteral("Ala"));
        QCOMPARE(session->console.clearingInterval, 250);
        session->enterAll({ "czyśćtekstczasowo", "2", "cs" });
        QCOMPARE(session->console.clearingInterval, 0);
        QVERIFY(!session->console.canvasTextShown);
    }

    void pointerPositions()
    {
        // The window position answers "poz myszy". The canvas position moves the turtle for
        // "nowexymysz" to 123 45, while the third and fourth values stay 180 and 10.
        session->console.windowPointer = QPoint(900, 30);
        session->console.canvasPointer = QPoint(123, 45);
        session->enterAll({ "poz myszy", "nowexymysz" });
        QCOMPARE(session->console.screen,
            (QStringList { "Pozycja myszy na ekranie:", "X:", "900", "Y:", "30", "nowexymysz" }));
        QCOMPARE(session->turtle(), QStringLiteral("123 45 180 10"));
    }

    void turtleHiddenAndShown()
    {
        // "sż" sets the console's hidden flag and "pż" clears it again.
        session->enter(QStringLiteral("sż"));
        QVERIFY(session->console.turtleHidden);
        session->enter(QStringLiteral("pż"));
        QVERIFY(!session->console.turtleHidden);
    }
};

// A GUI application without widgets: the error report needs the window system's application, and
// any widget made on the way would stop the test, as Qt makes none without QApplication.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    TestConsoleInterpreter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_console_interpreter.moc"
