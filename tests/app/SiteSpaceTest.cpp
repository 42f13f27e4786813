// The usage bar's texts and colours and the allowed space dialog's report, from what a site
// said of the account's space.
#include "SiteSpace.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-made TSiteQuota values to the functions that word and judge an account's space, and
// compares the results with fixed texts and numbers. Each value lists the used bytes, the limit,
// the free bytes and the source's name, with kNone where the source gave no figure. The source
// counts as much as the numbers: "statvfs" describes a whole disk, so its figures get other words
// and are not taken as the account's own. The tests share only these two constants, so they can
// run in any order.
const std::optional<int64_t> kNone;
constexpr int64_t kGB = int64_t(1) << 30;

TEST(SiteSpace, LevelsTurnAtTheirThresholds)
{
    // Each threshold belongs to the level above it: 80 is already High and 95 already Critical,
    // while 79.99 and 94.99 are not.
    const struct {
        double percent;
        TUsageLevel level;
    } cases[] = {{0, TUsageLevel::Normal},    {79.99, TUsageLevel::Normal},
                 {80, TUsageLevel::High},     {94.99, TUsageLevel::High},
                 {95, TUsageLevel::Critical}, {120, TUsageLevel::Critical}};
    for (const auto& c : cases)
        EXPECT_EQ(UsageLevel(c.percent), c.level) << c.percent;
}

TEST(SiteSpace, BarTextsSayAsMuchAsTheSourceTells)
{
    // The percentage is cut, not rounded, and the sizes are in powers of 1024. The first used
    // figure is 3.2 GB rounded up to a whole byte; one byte less would fall just below 32 %.
    const struct {
        const char* what;
        TSiteQuota quota;
        const char* text;
    } cases[] = {
        {"a quota", {3435973837, 10 * kGB, 7 * kGB, "SITE QUOTA"}, "3.2 GB of 10.0 GB, 32 %"},
        // 99.96 % is not yet full.
        {"nearly full", {9996, 10000, kNone, "SITE QUOTA"}, "9.8 KB of 9.8 KB, 99 %"},
        {"over its limit", {12 * kGB, 10 * kGB, 0, "cpanel"}, "12.0 GB of 10.0 GB, 120 %"},
        {"the bytes available", {kNone, kNone, 5 * kGB, "AVBL"}, "5.0 GB free"},
        {"no limit", {3000, kNone, kNone, "SITE QUOTA"}, "2.9 KB used, no limit"},
        {"the disk",
         {120 * kGB, 500 * kGB, 380 * kGB, "statvfs"},
         "Disk: 120.0 GB of 500.0 GB, 24 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeUsage(c.quota, 0).Text.toStdString(), c.text) << c.what;
}

TEST(SiteSpace, TooltipSetsTheFilesBesideWhatTheHostCounts)
{
    const TSiteQuota quota{3 * kGB, 10 * kGB, 7 * kGB, "quota"};
    const QString more = DescribeUsage(quota, double(2 * kGB)).Tooltip;
    EXPECT_TRUE(more.contains("from quota")) << more.toStdString();
    EXPECT_TRUE(more.contains("Files on the site: 2.0 GB")) << more.toStdString();
    EXPECT_TRUE(more.contains("counts 1.0 GB more than the files")) << more.toStdString();
    // With 4 GB of files against 3 GB counted there is no surplus to report, so the sentence is
    // left out.
    EXPECT_FALSE(DescribeUsage(quota, double(4 * kGB)).Tooltip.contains("more than"));

    TSiteQuota panel{3 * kGB, 10 * kGB, 7 * kGB, "cpanel"};
    panel.InodesUsed = 19;
    panel.InodesLimit = 100000;
    EXPECT_TRUE(
        DescribeUsage(panel, 0).Tooltip.contains("Files and folders counted: 19 of 100000."));

    // The disk is 2 GB fuller than the files, but others may use it too, so the gap is not shown.
    const TSiteQuota disk{3 * kGB, 10 * kGB, 7 * kGB, "statvfs"};
    const QString diskTip = DescribeUsage(disk, double(kGB)).Tooltip;
    EXPECT_TRUE(diskTip.contains("not the account's own quota")) << diskTip.toStdString();
    EXPECT_FALSE(diskTip.contains("more than")) << diskTip.toStdString();
}

TEST(SiteSpace, DialogReportNamesTheFiguresAndTheirSource)
{
    const QString account = ServerReport({3000, 10485760, 10482760, "SITE QUOTA"});
    EXPECT_TRUE(account.startsWith("The server reports 2.9 KB used of 10.0 MB, 10.0 MB free "
                                   "(from SITE QUOTA)."))
        << account.toStdString();
    EXPECT_TRUE(account.contains("the chart shows the server's free space"));
    // Without a free figure there is nothing for the chart to take.
    EXPECT_FALSE(ServerReport({3000, kNone, kNone, "SITE QUOTA"}).contains("chart"));
    // A free figure is given here, yet the chart is not mentioned, because the source is the disk.
    const QString disk = ServerReport({1, 2 * kGB, kGB, "statvfs"});
    EXPECT_TRUE(disk.contains("not your account's quota")) << disk.toStdString();
    EXPECT_FALSE(disk.contains("chart"));
}

TEST(SiteSpace, OnlyTheAccountsFiguresGiveFreeSpace)
{
    // A missing free figure is the limit less the used bytes, 10 - 3 = 7, and stops at 0 when the
    // limit is passed, as with 12 of 10.
    EXPECT_EQ(AccountFree({3, 10, kNone, "SITE QUOTA"}), 7);
    EXPECT_EQ(AccountFree({12, 10, kNone, "cpanel"}), 0);
    EXPECT_EQ(AccountFree({kNone, kNone, 42, "AVBL"}), 42);
    EXPECT_EQ(AccountFree({3, kNone, kNone, "SITE QUOTA"}), kNone);
    EXPECT_EQ(AccountFree({3, 10, 7, "statvfs"}), kNone);
}

} // namespace
