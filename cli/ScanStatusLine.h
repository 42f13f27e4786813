// The one line orvanta-scan keeps rewritten on a terminal while it scans: the files, folders
// and bytes read, the rate and the time taken, read from the counters the walk keeps a few
// times a second, never once per entry or folder.
#pragma once

#include "ScanProgress.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// "1,234 files, 56 folders, 7.9M, 1.6M/s, 0:05": the sizes as du -h writes them.
std::string StatusLineText(const TScanProgress& Progress, double Seconds);

// Draws the line on Terminal from its own thread while it lives; clears it when it ends.
class TScanStatusLine {
public:
    TScanStatusLine(int Terminal, const TScanCounters& Counters);
    ~TScanStatusLine();
    TScanStatusLine(const TScanStatusLine&) = delete;
    TScanStatusLine& operator=(const TScanStatusLine&) = delete;

    // Text on a line of its own above the status line, which is drawn again below it.
    void Say(const std::string& Text);

private:
    void Run();
    void Draw(); // under Lock

    const int Terminal;
    const TScanCounters& Counters;
    const std::chrono::steady_clock::time_point Started;
    std::mutex Lock;
    std::condition_variable Ending;
    bool Ended = false;
    std::thread Ticker;
};
