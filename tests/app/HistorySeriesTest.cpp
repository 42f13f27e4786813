// The history plot's series from the archive's index: oldest first, the newest scan's largest
// folders stacked, and a folder an older scan's index does not name counted in its rest.
#include "HistorySeries.h"
#include "StringOverlapAlarm.h"

#include <gtest/gtest.h>

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
TEST(HistorySeries, TheNewestScansLargestFoldersAreStacked)
{
    EXPECT_TRUE(HistorySeriesOf({}).Scans.empty());
    const auto scan = [](int64_t time, double total, std::vector<TTopFolder> folders) {
        TArchivedScan kept;
        kept.File = "f" + std::to_string(time);
        kept.Timestamp = time;
        kept.Total = total;
        kept.TopFolders = std::move(folders);
        return kept;
    };
    std::vector<TTopFolder> many;
    for (int i = 0; i < 7; ++i)
        many.push_back({"d" + std::to_string(i), 70.0 - 10 * i});
    // Newest first, as the archive lists them; the oldest from an index without folders.
    const THistorySeries series = HistorySeriesOf(
        {scan(300, 400, many), scan(200, 150, {{"d1", 50}, {"gone", 40}}), scan(100, 90, {})});
    EXPECT_EQ(series.BandNames, (std::vector<std::string>{"d0", "d1", "d2", "d3", "d4"}));
    ASSERT_EQ(series.Scans.size(), 3u);
    EXPECT_EQ(series.Scans[0].Time, 100);
    EXPECT_EQ(series.Scans[0].Bands, (std::vector<double>(kStackedFolders, 0)));
    EXPECT_EQ(series.Scans[1].Bands, (std::vector<double>{0, 50, 0, 0, 0}));
    EXPECT_EQ(series.Scans[2].Bands, (std::vector<double>{70, 60, 50, 40, 30}));
    EXPECT_EQ(series.Scans[2].Total, 400);
    EXPECT_EQ(series.Scans[2].File, "f300");
}
END_GCC12_STRING_OVERLAP_ALARM_OFF
