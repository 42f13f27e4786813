// The rows of the space tables: the months of the last year under their years, and the share
// of the folder each bar shows.
#include "SpaceTableRows.h"

#include "MemorySite.h"

#include <gtest/gtest.h>

namespace {

TEST(SpaceTableRows, MonthsOfTheLastYearUnderTheirYears)
{
    TFolderList root(nullptr, "/");
    ScanMemorySite(R"({"folders": {"/": {"lines": [
        "-rw-r--r-- 1 o g 100 Jan 1 2020 old.txt", "-rw-r--r-- 1 o g 200 Mar 3 2024 before.txt",
        "-rw-r--r-- 1 o g 300 Apr 4 2024 april.txt", "-rw-r--r-- 1 o g 400 Feb 2 2025 feb.txt",
        "-rw-r--r-- 1 o g 500 Foo 1 2025 undated"]}}})",
                   root);
    constexpr int64_t kNow = 1742040000; // 2025-03-15 12:00 UTC
    std::vector<std::string> rows;
    for (const TSpaceRow& row : SpaceRows(TSpaceView::ByAge, root, nullptr, kNow))
        rows.push_back((row.Month ? "  " : "") + row.Label.toStdString() + " " +
                       std::to_string(int(row.Size)) + " " + std::to_string(row.Share));
    // March 2024 is more than a year ago: its year has no month of its own.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "2020 100 0.066667", "2024 500 0.333333", "  April 300 0.200000",
                        "2025 400 0.266667", "  February 400 0.266667", "(no date) 500 0.333333"}));
}

} // namespace
