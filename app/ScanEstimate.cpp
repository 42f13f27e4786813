// The estimate of a scan's time; see ScanEstimate.h.
#include "ScanEstimate.h"

#include <algorithm>

std::optional<TEarlierScan> EarlierScanOf(const std::vector<TArchivedScan>& Scans)
{
    for (const TArchivedScan& scan : Scans)
        if (!scan.Partial && scan.Files > 0 && scan.Seconds > 0)
            return TEarlierScan{scan.Files, scan.Seconds};
    return std::nullopt;
}

// With the share done p, the time left at the earlier scan's pace is (1 - p) * earlier, and at
// this scan's own pace (1 - p) * now / p; weighed by p and 1 - p they give the sum below,
// which starts at the earlier time and ends at 0.
TScanEstimate EstimateScan(const TEarlierScan& Earlier, int64_t FilesNow, double SecondsNow)
{
    const double done = std::clamp(double(FilesNow) / double(Earlier.Files), 0.0, kMostDone);
    const double left = (1 - done) * ((1 - done) * Earlier.Seconds + std::max(0.0, SecondsNow));
    return {done, left};
}
