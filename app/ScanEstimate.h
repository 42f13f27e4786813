// How far a scan has come and how long it has left, judged by an earlier scan of the same
// site: its file count and the time it took. Pure arithmetic, for the status bar's meter.
#pragma once

#include "ScanArchive.h"

#include <cstdint>
#include <optional>
#include <vector>

// What an earlier scan tells of the next one.
struct TEarlierScan {
    int64_t Files = 0;
    double Seconds = 0;
};

struct TScanEstimate {
    double Done = 0;        // 0 to kMostDone
    double SecondsLeft = 0; // never below 0
};

// A scan that has read more files than the earlier one is still not done.
inline constexpr double kMostDone = 0.99;

// The newest complete scan among Scans (newest first) that says how long it took; none when
// no scan does, as a partial scan's count would make the next scan look further on than it is.
std::optional<TEarlierScan> EarlierScanOf(const std::vector<TArchivedScan>& Scans);

// The estimate after FilesNow files in SecondsNow. At the start it is the earlier scan's time;
// as the scan goes on, its own pace counts for more, in the measure it has come.
TScanEstimate EstimateScan(const TEarlierScan& Earlier, int64_t FilesNow, double SecondsNow);
