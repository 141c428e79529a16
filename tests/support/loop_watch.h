#pragma once
// How long the event loop went without running a 10 ms timer, past its interval: the
// worst and the second worst delay while the watch lives. A single hiccup can be the
// machine's (other tests run beside this one); a loop held by the code under test is
// held again and again.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class LoopWatch {
public:
    LoopWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 delay = since_.restart() - kInterval;
            second_ = std::max(second_, std::min(worst_, delay));
            worst_ = std::max(worst_, delay);
        });
        since_.start();
        timer_.start(kInterval);
    }
    qint64 WorstDelayMillis() const { return worst_; }
    qint64 SecondWorstDelayMillis() const { return second_; }

private:
    static constexpr int kInterval = 10;
    QTimer timer_;
    QElapsedTimer since_;
    qint64 worst_ = 0;
    qint64 second_ = 0;
};
