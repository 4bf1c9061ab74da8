// A program run through the console line by line, as if each line were typed and confirmed: at
// once, slowly (a line every half second) or step by step (a line each time it is asked for). The
// lines run from the event loop, a slice at a time, so that the window paints and hears Esc while
// a long program runs; a line that opens a dialog holds the run until the dialog closes, because
// the next line is only scheduled once a line has returned.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace kavrino {

enum class RunSpeed { AtOnce, Slowly, StepByStep };

class ProgramRun : public QObject {
    Q_OBJECT
public:
    // Runs one line as the console does; it must not throw (the console reports its own errors).
    using LineRunner = std::function<void(const QString& line)>;

    static constexpr int slowInterval = 500; // milliseconds between two lines run slowly
    // How long lines run at once before the event loop gets its turn: short enough to keep the
    // window painting, long enough for the turn to cost little.
    static constexpr int sliceMilliseconds = 15;

    explicit ProgramRun(LineRunner runLine, QObject* parent = nullptr);

    RunSpeed speed() const { return speed_; }
    // Kept for the next run and for the rest of this one.
    void setSpeed(RunSpeed speed);

    // Starts running `lines`; a run already going is stopped first. An empty program ends at once.
    void start(QStringList lines);
    // Runs the next line of a step-by-step run; does nothing otherwise.
    void step();
    // Stops between two lines: the line running, if any, finishes, and no other line starts.
    void stop();

    bool isRunning() const { return running_; }
    // The line that runs next (1 for the first), and how many the program has.
    int nextLine() const { return static_cast<int>(next_) + 1; }
    // The line running now (behind its dialog, say), or else the one that runs next.
    int currentLine() const { return static_cast<int>(inLine_ ? next_ : next_ + 1); }
    int lineCount() const { return static_cast<int>(lines_.size()); }

signals:
    void started();
    // The run has gone on by one line or more (at most once a slice when running at once).
    void progressed();
    void finished();

private:
    void runSlice();
    void runOne();
    void schedule();
    void finish();

    LineRunner runLine_;
    QStringList lines_;
    qsizetype next_ = 0;
    RunSpeed speed_ = RunSpeed::AtOnce;
    bool running_ = false;
    bool inLine_ = false;
    QTimer timer_;
};

} // namespace kavrino
