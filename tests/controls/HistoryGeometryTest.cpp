// The history plot's geometry as plain numbers: the size scale's round top and labels, the
// scans' places across by time, the stacked bands' tops and the hit test by named rows.
#include "HistoryGeometry.h"

#include <gtest/gtest.h>

namespace {

constexpr double kKB = 1024;
constexpr double kMB = 1024 * kKB;

TEST(HistoryGeometry, TheScaleEndsAtARoundSizeInTheLargestUnit)
{
    // The top is 1, 2 or 5 times a power of ten in the unit used, and a size that is already round
    // keeps its place: 1000 stays 1000. 1035 bytes are just over 1 KB, so the scale changes to KB
    // and ends at 2. An empty history still gets a top above zero.
    const struct {
        double largest, top;
        const char* half;
    } cases[] = {
        {0, 1, "0.5 B"},
        {35, 50, "25 B"},
        {1000, 1000, "500 B"},
        {1035, 2 * kKB, "1 KB"},
        {3 * kMB, 5 * kMB, "2.5 MB"},
        {260 * kMB, 500 * kMB, "250 MB"},
        {9.9 * kMB, 10 * kMB, "5 MB"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundSizeAbove(c.largest), c.top) << c.largest;
        // The half is written in the unit of the top, with a decimal where needed: half of 5 MB is
        // 2.5 MB.
        EXPECT_EQ(SizeScaleText(c.top / 2, c.top), c.half) << c.largest;
    }
    EXPECT_EQ(SizeScaleText(0, 5 * kMB), "0");
}

// Totals needs at least as many values as Times. The two bands take a half and a quarter of each
// total, so a quarter belongs to no band.
THistorySeries Series(std::vector<int64_t> Times, std::vector<double> Totals)
{
    THistorySeries series;
    series.BandNames = {"www", "logs"};
    for (size_t i = 0; i < Times.size(); ++i)
        series.Scans.push_back({Times[i], Totals[i], {Totals[i] / 2, Totals[i] / 4}, ""});
    return series;
}

TEST(HistoryGeometry, ScansLieAcrossByTheirTime)
{
    // The margins are added so that the plot itself is 400 by 100: four days across make 100 a
    // day, and a total of 100 makes one pixel a byte.
    const int width = kHistoryLeft + 400 + kHistoryRight;
    const int height = kHistoryTop + 100 + kHistoryBottom;
    const THistorySeries byTime = Series({0, 86400, 4 * 86400}, {100, 50, 0});
    const THistoryLayout layout(byTime, width, height);
    EXPECT_DOUBLE_EQ(layout.X(0), kHistoryLeft);
    EXPECT_DOUBLE_EQ(layout.X(1), kHistoryLeft + 100);
    EXPECT_DOUBLE_EQ(layout.X(2), kHistoryLeft + 400);
    // Y grows downwards, so the largest total lies at the top margin.
    EXPECT_DOUBLE_EQ(layout.Y(100), kHistoryTop);
    EXPECT_DOUBLE_EQ(layout.Y(0), kHistoryTop + 100);
    // The bands stack from the bottom: half of the total, then a quarter more.
    EXPECT_DOUBLE_EQ(layout.BandTop(0, 0), kHistoryTop + 50);
    // 50 + 25 = 75 up from the bottom is 25 below the top.
    EXPECT_DOUBLE_EQ(layout.BandTop(0, 1), kHistoryTop + 25);

    // With no time between the scans there is nothing to scale by, so they are spaced evenly, the
    // middle one at half of 400.
    const THistorySeries sameTime = Series({5, 5, 5}, {1, 1, 1});
    const THistoryLayout even(sameTime, width, height);
    EXPECT_DOUBLE_EQ(even.X(1), kHistoryLeft + 200);
    // Scans kept a minute apart among scans kept days apart stay apart enough to be clicked.
    const THistorySeries close = Series({0, 4 * 86400 - 60, 4 * 86400}, {1, 1, 1});
    // A minute of four days would be 0.07 pixels. The last scan keeps its place at the right edge
    // and the one before it is moved left by the gap.
    const THistoryLayout apart(close, width, height);
    EXPECT_DOUBLE_EQ(apart.X(2), kHistoryLeft + 400);
    EXPECT_DOUBLE_EQ(apart.X(1), kHistoryLeft + 400 - kHistoryPointGap);
    EXPECT_DOUBLE_EQ(apart.X(0), kHistoryLeft);
    // Too many for the width: evenly.
    const THistorySeries crowded = Series(std::vector<int64_t>(30, 0), std::vector<double>(30, 1));
    // 30 scans have 29 spaces between them, and 290 / 29 = 10.
    const THistoryLayout tight(crowded, kHistoryLeft + 290 + kHistoryRight, height);
    EXPECT_DOUBLE_EQ(tight.X(1), kHistoryLeft + 10);
    const THistorySeries one = Series({5}, {1});
    // A single scan lies in the middle.
    EXPECT_DOUBLE_EQ(THistoryLayout(one, width, height).X(0), kHistoryLeft + 200);
}

TEST(HistoryGeometry, HitTest)
{
    // One day is 100 pixels again; the points lie at the top, the top and the bottom.
    const THistorySeries series = Series({0, 86400, 2 * 86400}, {100, 100, 0});
    const THistoryLayout layout(series, kHistoryLeft + 200 + kHistoryRight,
                                kHistoryTop + 100 + kHistoryBottom);
    // Distance is measured in a straight line from a point: 5 across and 5 down is 7.1 away and
    // hits, 6 and 6 is 8.5 and misses. The line joining the points does not count, and a scan with
    // a total of 0 can still be hit.
    const struct {
        const char* name;
        double x, y;
        std::optional<size_t> hit;
    } rows[] = {
        {"on the first point", kHistoryLeft, kHistoryTop, 0},
        {"within the radius", kHistoryLeft + 100 + 5, kHistoryTop + 5, 1},
        {"just outside the radius", kHistoryLeft + 100 + 6, kHistoryTop + 6, std::nullopt},
        {"on the line between two points", kHistoryLeft + 50, kHistoryTop, std::nullopt},
        {"the last point, on the bottom", kHistoryLeft + 200, kHistoryTop + 100, 2},
        {"below the plot", kHistoryLeft, kHistoryTop + 100 + kHistoryBottom, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HitTestScan(series, layout, row.x, row.y), row.hit) << row.name;
}

} // namespace
