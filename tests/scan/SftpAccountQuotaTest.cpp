// The account's quota read from what "quota" prints, in the forms it prints it: with and
// without -w and -p, with mount points, wrapped, over the limit, in another language.
#include "SftpAccountQuota.h"

#include <gtest/gtest.h>

namespace {

// Runs fixed "quota" outputs through ReadAccountQuota and compares the result with figures worked
// out by hand, so no quota needs to exist on the machine. Most rows put this two-line heading
// before their file system lines; the German row brings its own, which keeps the reading from
// depending on English words.
const std::string kHead = "Disk quotas for user web (uid 1001): \n"
                          "     Filesystem  blocks   quota   limit   grace   files   quota   "
                          "limit   grace\n";

TEST(SftpAccountQuota, QuotasOutput)
{
    // Stands in both figure columns of a row whose output must yield no quota at all.
    const std::optional<int64_t> none;
    const struct {
        const char* name;
        std::string output;
        // The limit is the soft one where it is set, else the hard one: quota 0 with limit 12000
        // expects 12000. Of several file systems one row is expected: 4000 of 4096 leaves 96 KiB,
        // against 1000 for 9000 of 10000, and the one without limits is passed over.
        std::optional<int64_t> used, limit; // in KiB
    } cases[] = {
        {"-w -p",
         kHead +
             "      /dev/sda1    3000   10000   12000       0      12       0       0       0\n",
         3000, 10000},
        {"no grace times (no -p)",
         kHead +
             "      /dev/sda1    3000   10000   12000              12       0       0        \n",
         3000, 10000},
        {"over the soft limit, in its grace time",
         kHead + "      /dev/sda1  10500*  10000   12000   6days      12       0       0        \n",
         10500, 10000},
        {"a hard limit alone",
         kHead +
             "      /dev/sda1    3000       0   12000       0      12       0       0       0\n",
         3000, 12000},
        {"the name on a line of its own (no -w)",
         kHead + "/dev/mapper/vg0-home--volume\n                   4096   10240   12288       0"
                 "      12       0       0       0\n",
         4096, 10240},
        {"with the mount point",
         kHead +
             "/dev/sda1 /home    3000   10000   12000       0      12       0       0       0\n",
         3000, 10000},
        {"of several, the fullest",
         kHead +
             "      /dev/sda1    9000   10000   12000       0      12       0       0       0\n"
             "      /dev/sdb1    4000    4096    5000       0       1       0       0       0\n"
             "      /dev/sdc1  500000       0       0       0       1       0       0       0\n",
         4000, 4096},
        {"in German",
         "Festplattenquotas für Benutzer web (UID 1001): \n     Dateisystem Blöcke  Quota  "
         "Grenze   Gnade Dateien  Quota  Grenze   Gnade\n      /dev/sda1    3000   10000   "
         "12000       0      12       0       0       0\n",
         3000, 10000},
        {"no quota", "Disk quotas for user web (uid 1001): none\n", none, none},
        {"no block limit",
         kHead +
             "      /dev/sda1    3000       0       0       0      12      50     100       0\n",
         none, none},
        {"no quota command", "", none, none},
        {"a numeric user, no file system", "Disk quotas for user 1001 (uid 1001): none\n", none,
         none},
        {"figures without a file system", "3000 10000 12000\n", none, none},
        {"beyond any disk", kHead + "      /dev/sda1 9999999999999999999 10000 12000 0 12 0 0 0\n",
         none, none},
        {"not a number", kHead + "      /dev/sda1    3e3   10000   12000\n", none, none},
    };
    for (const auto& c : cases) {
        const std::optional<TSiteQuota> quota = ReadAccountQuota(c.output);
        // A mismatch ends the whole test here, so below this line a quota that was read means the
        // row has figures to dereference. Rows must therefore set used and limit together.
        ASSERT_EQ(quota.has_value(), c.used.has_value()) << c.name;
        if (!quota) continue;
        EXPECT_EQ(quota->Source, "quota") << c.name;
        // The table is in KiB and the result in bytes: 3000 becomes 3072000.
        EXPECT_EQ(quota->Used, *c.used * 1024) << c.name;
        EXPECT_EQ(quota->Limit, *c.limit * 1024) << c.name;
        // Usage over the soft limit leaves nothing free, not a negative amount: 10000 - 10500
        // gives -500, held at 0.
        EXPECT_EQ(quota->Free, std::max<int64_t>(*c.limit - *c.used, 0) * 1024) << c.name;
    }
}

} // namespace
