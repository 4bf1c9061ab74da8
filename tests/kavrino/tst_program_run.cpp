// Programs without a window: the lines of a program text, and the run that hands them to the
// console one at a time, at each speed, never starting a line while another one is still running.
#include "kavrino/console/ProgramFile.h"
#include "kavrino/console/ProgramRun.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using kavrino::ProgramRun;
using kavrino::RunSpeed;

class TestProgramRun : public QObject {
    Q_OBJECT

    // What the console was given, with a mark when a line started before the last one ended.
    QStringList ran;
    bool overlapped = false;
    bool inLine = false;
    std::function<void(const QString&)> whileRunning;

    ProgramRun::LineRunner recorder()
    {
        return [this](const QString& line) {
            overlapped = overlapped || inLine;
            inLine = true;
            ran << line;
            if (whileRunning)
                whileRunning(line);
            inLine = false;
        };
    }

private slots:
    void init()
    {
        ran.clear();
        overlapped = false;
        whileRunning = nullptr;
    }

    void programLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("one empty line") << "\n" << QStringList { "" };
        QTest::newRow("no final break") << "np\n10" << QStringList { "np", "10" };
        QTest::newRow("final break") << "np\n10\n" << QStringList { "np", "10" };
        QTest::newRow("CR LF and CR") << "np\r\n10\rpw\r\n" << QStringList { "np", "10", "pw" };
        QTest::newRow("empty lines and blanks kept") << " np \n\n\n" << QStringList { " np ", "", "" };
    }
    void programLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(kavrino::programLines(text), lines);
    }

    void atOnceRunsEveryLineInOrderFromTheEventLoop()
    {
        ProgramRun run(recorder());
        QSignalSpy finished(&run, &ProgramRun::finished);
        run.start({ "a", "b", "c" });
        QVERIFY(ran.isEmpty()); // nothing before the event loop turns
        QVERIFY(run.isRunning());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(ran, (QStringList { "a", "b", "c" }));
        QVERIFY(!run.isRunning());
    }

    void anEmptyProgramEndsAtOnce()
    {
        ProgramRun run(recorder());
        QSignalSpy started(&run, &ProgramRun::started);
        QSignalSpy finished(&run, &ProgramRun::finished);
        run.start({});
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!run.isRunning());
    }

    // A line that waits in an event loop of its own (a modal dialog) holds the run, at every speed.
    void aLineWaitingForADialogHoldsTheRun_data()
    {
        QTest::addColumn<RunSpeed>("speed");
        QTest::newRow("at once") << RunSpeed::AtOnce;
        QTest::newRow("slowly") << RunSpeed::Slowly;
        QTest::newRow("step by step") << RunSpeed::StepByStep;
    }
    void aLineWaitingForADialogHoldsTheRun()
    {
        QFETCH(RunSpeed, speed);
        ProgramRun run(recorder());
        run.setSpeed(speed);
        int lineDuringDialog = 0;
        whileRunning = [&run, &lineDuringDialog](const QString& line) {
            if (line != u"dialog")
                return;
            lineDuringDialog = run.currentLine(); // what the caption shows meanwhile
            QEventLoop dialog;
            QTimer::singleShot(ProgramRun::slowInterval + 200, &dialog, &QEventLoop::quit);
            // F8 pressed while the dialog is open is the dialog's, not the program's.
            QTimer::singleShot(50, &run, &ProgramRun::step);
            dialog.exec();
        };
        QSignalSpy finished(&run, &ProgramRun::finished);
        run.start({ "a", "dialog", "b", "c" });
        while (finished.isEmpty()) {
            run.step();
            QTest::qWait(20);
        }
        QCOMPARE(ran, (QStringList { "a", "dialog", "b", "c" }));
        QVERIFY(!overlapped);
        QCOMPARE(lineDuringDialog, 2);
    }

    void stepByStepRunsALineAStep()
    {
        ProgramRun run(recorder());
        run.setSpeed(RunSpeed::StepByStep);
        run.start({ "a", "b", "c" });
        QTest::qWait(50);
        QVERIFY(ran.isEmpty());
        run.step();
        QCOMPARE(ran, QStringList { "a" });
        QCOMPARE(run.nextLine(), 2);
        // Going on at once from here: the rest runs without steps.
        run.setSpeed(RunSpeed::AtOnce);
        QTRY_VERIFY(!run.isRunning());
        QCOMPARE(ran, (QStringList { "a", "b", "c" }));
    }

    // Stopping from within a line (Esc handled while it waits) lets that line end and no other start.
    void stopBetweenTwoLines()
    {
        ProgramRun run(recorder());
        QSignalSpy finished(&run, &ProgramRun::finished);
        whileRunning = [&run](const QString& line) {
            if (line == u"b")
                run.stop();
        };
        run.start({ "a", "b", "c", "d" });
        QTRY_COMPARE(finished.size(), 1);
        QTest::qWait(20);
        QCOMPARE(ran, (QStringList { "a", "b" }));
        QCOMPARE(finished.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestProgramRun)
#include "tst_program_run.moc"
