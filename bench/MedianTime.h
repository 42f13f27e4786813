// How long a step of a benchmark program takes: the median of several runs, so that one run
// slowed by the machine's other work does not make the figure.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Milliseconds of one call of Step, the median of Runs.
template <typename TStep> double MedianMs(int Runs, TStep Step)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        Step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
