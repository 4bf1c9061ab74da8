/*
 * Feeds a list of lines to the given runner from a single-shot timer. start stores the lines and
 * schedules, and each timeout runs a slice: one line, or at AtOnce as many as fit in
 * sliceMilliseconds. The slice then schedules again or finishes. inLine_ marks a line in progress
 * so that a timeout, step or speed change arriving from inside that line starts nothing. stop
 * during a line only clears running_, and runSlice then finishes the run once the line returns.
 */
#include "kavrino/console/ProgramRun.h"

namespace kavrino {

ProgramRun::ProgramRun(LineRunner runLine, QObject* parent)
    : QObject(parent)
    , runLine_(std::move(runLine))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer); // half a second is what the learner chose to watch

    connect(&timer_, &QTimer::timeout, this, &ProgramRun::runSlice);
}

void ProgramRun::setSpeed(RunSpeed speed)
{
    speed_ = speed;
    if (running_ && !inLine_)
        schedule();
}

void ProgramRun::start(QStringList lines)
{
    // A run that is between lines emits finished here, so listeners see the old run end before the
    // new one's started.
    stop();
    lines_ = std::move(lines);
    next_ = 0;
    running_ = true;
    emit started();
    // An empty list still emits started and then finished, without touching the timer.
    if (lines_.isEmpty())
        finish();
    else
        schedule();
}

void ProgramRun::step()
{
    // A line still running (behind its dialog) is not overtaken.
    if (running_ && !inLine_ && speed_ == RunSpeed::StepByStep)
        runSlice();
}

void ProgramRun::stop()
{
    timer_.stop();
    if (running_ && !inLine_)
        finish();
    running_ = false; // a line still running ends the run when it returns
}

void ProgramRun::schedule()
{
    switch (speed_) {
    // A zero timeout runs the next slice once the event loop has handled what is waiting, such as
    // paints and key presses.
    case RunSpeed::AtOnce: timer_.start(0); break;
    case RunSpeed::Slowly: timer_.start(slowInterval); break;
    // Stopping the timer drops a timeout already set at a faster speed; the next line waits for
    // step().
    case RunSpeed::StepByStep: timer_.stop(); break;
    }
}

void ProgramRun::runOne()
{
    inLine_ = true;
    // next_ moves on before the line runs, so while inLine_ is set currentLine() returns next_,
    // this line's 1-based number: index 0 shows as 1.
    const QString line = lines_.at(next_++);
    runLine_(line);
    inLine_ = false;
}

void ProgramRun::runSlice()
{
    if (!running_ || inLine_)
        return;
    if (speed_ == RunSpeed::AtOnce) {
        QElapsedTimer slice;
        slice.start();
        do
            runOne();
        while (running_ && next_ < lines_.size() && slice.elapsed() < sliceMilliseconds);
    } else {
        runOne();
    }
    // progressed is emitted only while lines remain; the slice that runs the last line goes
    // straight to finished.
    if (running_ && next_ < lines_.size()) {
        emit progressed();
        schedule();
    } else {
        finish();
    }
}

void ProgramRun::finish()
{
    // The lines are cleared here, so lineCount() is 0 once a run has ended.
    timer_.stop();
    running_ = false;
    lines_.clear();
    emit finished();
}

} // namespace kavrino
