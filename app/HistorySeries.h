// A site's kept scans as the history plot draws them: oldest first, each total with the
// largest folders of the newest scan stacked in it, as the archive's index gives them.
#pragma once

#include "HistoryGeometry.h"
#include "ScanArchive.h"

#include <vector>

// How many of the top folders the plot stacks.
inline constexpr size_t kStackedFolders = 5;

// Scans newest first, as TScanArchive::List gives them. The bands are the largest folders of
// the newest scan that the index names; a scan whose index entry does not name one of them
// (it was smaller than the ones named, or the index predates them) counts it in its rest.
THistorySeries HistorySeriesOf(const std::vector<TArchivedScan>& Scans);
