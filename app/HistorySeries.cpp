// The history plot's series; see HistorySeries.h.
#include "HistorySeries.h"

#include <algorithm>

THistorySeries HistorySeriesOf(const std::vector<TArchivedScan>& Scans)
{
    THistorySeries series;
    if (Scans.empty()) return series;
    const std::vector<TTopFolder>& newest = Scans.front().TopFolders;
    // The names keep the index's order and are not sorted here; a newest scan with 3 folders gives
    // 3 bands.
    for (size_t i = 0; i < std::min(kStackedFolders, newest.size()); ++i)
        series.BandNames.push_back(newest[i].Name);
    // Walked backwards to put the oldest first: of 3 scans, Scans[2] becomes point 0.
    for (auto scan = Scans.rbegin(); scan != Scans.rend(); ++scan) {
        THistoryScan& point = series.Scans.emplace_back();
        point.Time = scan->Timestamp;
        point.Total = scan->Total;
        point.File = scan->File;
        for (const std::string& name : series.BandNames) {
            const auto found =
                std::find_if(scan->TopFolders.begin(), scan->TopFolders.end(),
                             [&](const TTopFolder& folder) { return folder.Name == name; });
            // A folder not named gets 0 rather than being skipped, so that Bands[i] belongs to
            // BandNames[i] in each point.
            point.Bands.push_back(found == scan->TopFolders.end() ? 0 : found->Size);
        }
    }
    return series;
}
