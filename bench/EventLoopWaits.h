// How long an event waited for the event loop at the worst, while a window was busy: a timer
// ticks at a short interval for as long as this lives, and the longest time between two ticks
// (or from the start to the first) is the longest any event could have waited.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class EventLoopWaits {
public:
    explicit EventLoopWaits(int tickMs)
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        tick_.start(tickMs);
    }

    double longestMs() const { return static_cast<double>(longest_) / 1e6; }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
