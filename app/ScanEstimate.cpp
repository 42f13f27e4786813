// The estimate of a scan's time; see ScanEstimate.h.
#include "ScanEstimate.h"

#include <QString>

#include <algorithm>
#include <cmath>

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

QString ClockText(double Seconds)
{
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, Seconds)));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const QString rest = QString("%1:%2")
                             .arg(minutes, hours ? 2 : 1, 10, QChar('0'))
                             .arg(whole % 60, 2, 10, QChar('0'));
    return hours ? QString("%1:%2").arg(hours).arg(rest) : rest;
}
