#include "Wait.h"

#include "TimeOfDay.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

void WaitHandlingEvents(double seconds) {
    const double deadline = TimeOfDay::Steady() + seconds;
    for (;;) {
        const double left = deadline - TimeOfDay::Steady();
        if (left <= 0.0)
            return;
        // A local loop sleeps between events instead of spinning; it is ended by its timer,
        // which counts milliseconds in an int: a wait of more than an hour takes several rounds.
        QEventLoop loop;
        const double milliseconds = std::ceil(std::min(left, 3600.0) * 1000.0);
        QTimer::singleShot(static_cast<int>(milliseconds), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

void WaitWithoutEvents(double seconds) {
    const double deadline = TimeOfDay::Steady() + seconds;
    for (double left = seconds; left > 0.0; left = deadline - TimeOfDay::Steady())
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
}
