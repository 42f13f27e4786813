// The largest files and the space by type and by age of a tree with every kind of entry.
#include "SpaceTables.h"

#include "MemorySite.h"

#include <gtest/gtest.h>

namespace {

// Two files tie at 500 bytes; one file has a date the parser cannot read; a link counts as
// other; the Maildir's files are mail whatever their names, but for a folder beside its cur and
// new that starts with a subfolder.
constexpr const char* kSite = R"({"folders": {
    "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 backup", "drwxr-xr-x 2 o g 0 Jan 1 2024 Maildir",
                    "-rw-r--r-- 1 o g 300 Jan 1 2020 photo.JPG",
                    "-rw-r--r-- 1 o g 100 Feb 2 2024 error_log",
                    "lrwxrwxrwx 1 o g 9 Mar 3 2024 l -> photo.JPG"]},
    "/backup/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 old",
                           "-rw-r--r-- 1 o g 900 Aug 8 2024 db.sql",
                           "-rw-r--r-- 1 o g 500 May 5 2023 site.tar.gz"]},
    "/backup/old/": {"lines": ["-rw-r--r-- 1 o g 500 Apr 1 2024 a.bak"]},
    "/Maildir/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 cur", "drwxr-xr-x 2 o g 0 Jan 1 2024 new",
                            "drwxr-xr-x 2 o g 0 Jan 1 2024 sub"]},
    "/Maildir/sub/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 deeper",
                                "-rw-r--r-- 1 o g 7 Jan 1 2024 notmail.jpg"]},
    "/Maildir/sub/deeper/": {"lines": []},
    "/Maildir/cur/": {"lines": ["-rw-r--r-- 1 o g 50 Jun 1 2025 1717200000.M1.host:2,S"]},
    "/Maildir/new/": {"lines": ["-rw-r--r-- 1 o g 25 Foo 1 2025 x.jpg"]}}})";

constexpr int64_t kNow = 1742040000; // 2025-03-15 12:00 UTC

std::string Describe(const TSpaceShare& share)
{
    return std::to_string(int64_t(share.Size)) + "/" + std::to_string(share.Files);
}

TEST(SpaceTables, LargestFilesLargestFirstTiesByPath)
{
    TFolderList root(nullptr, "/");
    ScanMemorySite(kSite, root);
    const struct {
        size_t count;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {}},
        {3,
         {"/backup/db.sql 900 1723075200", "/backup/old/a.bak 500 1711929600",
          "/backup/site.tar.gz 500 1683244800"}},
        {9,
         {"/backup/db.sql 900 1723075200", "/backup/old/a.bak 500 1711929600",
          "/backup/site.tar.gz 500 1683244800", "/photo.JPG 300 1577836800",
          "/error_log 100 1706832000", "/Maildir/cur/1717200000.M1.host:2,S 50 1748736000",
          "/Maildir/new/x.jpg 25 none", "/Maildir/sub/notmail.jpg 7 1704067200"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> described;
        for (const TLargestFile& file : LargestFiles(root, c.count))
            described.push_back(file.Path + " " + std::to_string(int64_t(file.Size)) + " " +
                                (file.Time ? std::to_string(*file.Time) : "none"));
        EXPECT_EQ(described, c.expected) << c.count;
    }
    // The folder and entry lead back to the file, for the window to show it.
    const TLargestFile first = LargestFiles(root, 1).front();
    EXPECT_EQ(first.Folder->Strings(first.Index), "db.sql");
    // Below a subfolder, paths still start at the root.
    const TFolderList& backup = *root.Objects(0)->ChildList();
    EXPECT_EQ(LargestFiles(backup, 1).front().Path, "/backup/db.sql");
}

TEST(SpaceTables, ByTypeAndByAge)
{
    TFolderList root(nullptr, "/");
    ScanMemorySite(kSite, root);
    const TSpaceTables tables = SpaceTablesOf(root, kNow);

    std::vector<std::string> types;
    for (const TTypeShare& type : tables.Types)
        types.push_back(std::string(FileTypeName(type.Type)) + " " + Describe(type.Share));
    EXPECT_EQ(types, (std::vector<std::string>{"archives 1000/2", "databases 900/1", "images 307/2",
                                               "logs 100/1", "mail 75/2", "other 9/1"}));

    std::vector<std::string> years;
    for (const TYearShare& year : tables.Years)
        years.push_back((year.Year ? std::to_string(*year.Year) : "none") + " " +
                        Describe(year.Share));
    EXPECT_EQ(years, (std::vector<std::string>{"2020 300/1", "2023 500/1", "2024 1516/5",
                                               "2025 50/1", "none 25/1"}));

    // April 2024 to March 2025; the mail dated after now counts in now's month.
    ASSERT_EQ(tables.Months.size(), 12u);
    EXPECT_EQ(tables.Months.front().Year, 2024);
    EXPECT_EQ(tables.Months.front().Month, 4);
    EXPECT_EQ(Describe(tables.Months[0].Share), "500/1"); // a.bak
    EXPECT_EQ(Describe(tables.Months[4].Share), "900/1"); // db.sql, August
    EXPECT_EQ(Describe(tables.Months[11].Share), "50/1"); // March 2025
    EXPECT_EQ(Describe(tables.Months[5].Share), "0/0");
    EXPECT_EQ(tables.Months.back().Year, 2025);
    EXPECT_EQ(tables.Months.back().Month, 3);
}

} // namespace
