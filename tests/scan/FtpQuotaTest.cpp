// What FTP servers say of the account's space is taken only in the forms they use; anything
// else, however near, is no figure.
#include "FtpQuota.h"

#include <gtest/gtest.h>

namespace {

// Free is expected to be the limit less the used bytes, 10485760 - 3000 = 10482760, but never
// below zero: 12 used of 10 gives 0, not -2. With an unlimited quota the used figure still counts,
// while limit and free stay empty.
TEST(FtpQuota, SiteQuotaAnswers)
{
    // An empty optional means the server gave no such figure, which differs from the 0 free bytes
    // of an account over its limit.
    const std::optional<int64_t> none;
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool told;
        std::optional<int64_t> used, limit, free;
    } cases[] = {
        {"proftpd's",
         {"Name: nobody", "Limit Type: Hard", "  Uploaded bytes:\t3000.00/10485760.00",
          "  Downloaded bytes:\tunlimited"},
         true,
         3000,
         10485760,
         10482760},
        {"over the limit", {"Uploaded bytes:\t12.00/10.00"}, true, 12, 10, 0},
        {"no limit", {"Uploaded bytes:\t3000.00/unlimited"}, true, 3000, none, none},
        {"unlimited alone", {"Uploaded bytes:\tunlimited"}, false, none, none, none},
        {"no such line", {"Downloaded bytes:\t1.00/2.00"}, false, none, none, none},
        {"negative", {"Uploaded bytes:\t-1.00/10.00"}, false, none, none, none},
        {"a fraction of a byte", {"Uploaded bytes:\t1.50/10.00"}, false, none, none, none},
        {"not a number", {"Uploaded bytes:\tlots/10.00"}, false, none, none, none},
        {"beyond any disk", {"Uploaded bytes:\t1.00/1e30"}, false, none, none, none},
    };
    for (const auto& c : cases) {
        const std::optional<TSiteQuota> quota = ReadSiteQuota(c.lines);
        // A mismatch ends the whole test here, so an unexpected empty result is not dereferenced
        // below; rows expected to be empty skip the figures.
        ASSERT_EQ(quota.has_value(), c.told) << c.name;
        if (!quota) continue;
        EXPECT_EQ(quota->Used, c.used) << c.name;
        EXPECT_EQ(quota->Limit, c.limit) << c.name;
        EXPECT_EQ(quota->Free, c.free) << c.name;
        EXPECT_EQ(quota->Source, "SITE QUOTA") << c.name;
    }
}

TEST(FtpQuota, AvailableBytes)
{
    EXPECT_EQ(ReadAvailable(213, "213 123456")->Free, 123456);
    EXPECT_EQ(ReadAvailable(213, "213 123456")->Source, "AVBL");
    EXPECT_FALSE(ReadAvailable(502, "502 Command not implemented"));
    EXPECT_FALSE(ReadAvailable(213, "213 some bytes"));
    EXPECT_FALSE(ReadAvailable(213, "213 -5"));
}

TEST(FtpQuota, PercentUsedNeedsUsedAndLimit)
{
    // Only the two figures under test are set, so a percentage cannot come from Free.
    const auto quota = [](std::optional<int64_t> used, std::optional<int64_t> limit) {
        TSiteQuota made;
        made.Used = used;
        made.Limit = limit;
        return made;
    };
    // 300 of 1000 is 30 percent; the fallback of -1 turns a missing percentage into an ordinary
    // mismatch.
    EXPECT_DOUBLE_EQ(quota(300, 1000).PercentUsed().value_or(-1), 30.0);
    EXPECT_FALSE(quota(300, std::nullopt).PercentUsed());
    EXPECT_FALSE(quota(std::nullopt, 1000).PercentUsed());
    // A limit of zero would mean dividing by zero, so no percentage is expected even though both
    // figures are present.
    EXPECT_FALSE(quota(0, 0).PercentUsed());
}

} // namespace
