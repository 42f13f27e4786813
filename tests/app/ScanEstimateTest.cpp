// The time a scan has left, judged by the site's last complete scan: the share done and the
// time left at the start, at the earlier pace, slower and past the earlier count; and which
// kept scan it is judged by.
#include "ScanEstimate.h"

#include <gtest/gtest.h>

TEST(ScanEstimate, TimeLeftBlendsTheEarlierScanWithThePaceSoFar)
{
    const TEarlierScan earlier{1000, 100};
    const struct {
        const char* name;
        int64_t files;
        double seconds;
        double done;
        double left;
    } cases[] = {
        {"at the start, the earlier time", 0, 0, 0, 100},
        {"at the earlier pace", 500, 50, 0.5, 50},
        {"slower than before", 500, 200, 0.5, 0.5 * (50 + 200)},
        {"faster than before", 900, 10, 0.9, 0.1 * (10 + 10)},
        {"past the earlier count, not done", 1500, 150, kMostDone, 0.01 * (1 + 150)},
    };
    for (const auto& c : cases) {
        const TScanEstimate estimate = EstimateScan(earlier, c.files, c.seconds);
        EXPECT_DOUBLE_EQ(estimate.Done, c.done) << c.name;
        EXPECT_NEAR(estimate.SecondsLeft, c.left, 1e-9) << c.name;
    }
}

TEST(ScanEstimate, JudgedByTheNewestCompleteScanThatWasTimed)
{
    const auto scan = [](int32_t files, double seconds, bool partial) {
        TArchivedScan kept;
        kept.Files = files;
        kept.Seconds = seconds;
        kept.Partial = partial;
        return kept;
    };
    EXPECT_FALSE(EarlierScanOf({}));
    // An index written before scans were timed: no estimate rather than a wrong one.
    EXPECT_FALSE(EarlierScanOf({scan(10, 0, false)}));
    const std::optional<TEarlierScan> earlier =
        EarlierScanOf({scan(5, 3, true), scan(0, 1, false), scan(10, 0, false), scan(20, 7, false),
                       scan(30, 9, false)});
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->Files, 20);
    EXPECT_EQ(earlier->Seconds, 7);
}
