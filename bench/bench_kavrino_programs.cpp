// A 100,000-line program run at once through the console, on a shown window whose events are
// processed as the program runs: its lines per second beside the interpreter's own rate (the same
// lines confirmed through Button1Click one after another, as bench_kavrino_interpreter does), the
// longest gap between two repaints of the window during the run, and the time from Esc to the stop.
#include "KavrinoWindows.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int programLines = 100'000;

using Console = KavrinoWindows;

// "pw" 90 once, then "np" and its step length again and again.
QStringList program()
{
    QStringList lines { QStringLiteral("pw"), QStringLiteral("90") };
    while (lines.size() < programLines)
        lines << QStringLiteral("np") << QStringLiteral("7");
    return lines;
}

// The moments at which the window painted anything.
class PaintClock : public QObject {
public:
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == Form1) {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                longestGap = std::max(longestGap, now - last);
            last = now;
        }
        return false;
    }
};

void waitForTheEnd()
{
    QEventLoop loop;
    QObject::connect(&Form1->programs().run(), &kavrino::ProgramRun::finished, &loop, &QEventLoop::quit);
    if (Form1->programs().run().isRunning())
        loop.exec();
}

void BM_Program100000LinesAtOnce(benchmark::State& state)
{
    const QStringList lines = program();
    double interpreterRate = 0, programRate = 0, longestGap = 0, escToStop = 0;
    for (auto _ : state) {
        {
            // The interpreter's own rate: the lines confirmed one after another, the events processed
            // every 100 commands (200 lines) as in bench_kavrino_interpreter.
            Console console;
            QElapsedTimer clock;
            clock.start();
            int confirmed = 0;
            for (const QString& line : lines) {
                Form1->Edit1->setText(line);
                Form1->Button1Click();
                if (++confirmed % 200 == 0)
                    QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            interpreterRate = lines.size() / (clock.nsecsElapsed() / 1e9);
        }
        {
            Console console;
            PaintClock paints;
            qApp->installEventFilter(&paints);
            paints.clock.start();
            Form1->programs().runText(lines.join(u'\n'));
            waitForTheEnd();
            programRate = lines.size() / (paints.clock.nsecsElapsed() / 1e9);
            longestGap = paints.longestGap / 1e6;
            qApp->removeEventFilter(&paints);
        }
        {
            // Esc arrives as a key press while the program runs; the clock runs from its arrival.
            Console console;
            QElapsedTimer sinceEsc;
            QTimer::singleShot(200, [&] {
                sinceEsc.start();
                // Queued, to be taken at the next turn of the loop as a key from the window system is;
                // a key press sent by the program goes through the shortcuts first, as a typed one.
                QCoreApplication::postEvent(
                    Form1->Edit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            });
            Form1->programs().runText(lines.join(u'\n'));
            waitForTheEnd();
            escToStop = sinceEsc.isValid() ? sinceEsc.nsecsElapsed() / 1e6 : -1;
            if (Form1->programs().run().nextLine() > lines.size())
                state.SkipWithError("the program ended before Esc arrived");
        }
    }
    state.counters["interpreter_lines_per_s"] = interpreterRate;
    state.counters["program_lines_per_s"] = programRate;
    state.counters["program_vs_interpreter"] = programRate / interpreterRate;
    state.counters["longest_repaint_gap_ms"] = longestGap;
    state.counters["esc_to_stop_ms"] = escToStop;
}
BENCHMARK(BM_Program100000LinesAtOnce)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runKavrinoBenchmarks(argc, argv);
}
