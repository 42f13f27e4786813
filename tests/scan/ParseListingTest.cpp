// The listing parser, and the order in which the walk takes the entries of a listing.
#include "FtpListingParser.h"
#include "NameOrder.h"
#include "NameText.h"
#include "PendingList.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    std::string name;
    int64_t value; // -1 for a folder
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "{" << e.name << ", " << e.value << "}";
}

// Parses the lines and returns the entries in the order the walk takes them.
std::vector<Entry> Parse(const std::vector<std::string>& lines)
{
    SetNameOrder(&SortNamesForPeople);
    TPendingList pending;
    TListingEntries parsed([&](const TEntry& entry) { pending.Add(entry); });
    for (const std::string& line : lines)
        parsed.Line(line);
    std::vector<Entry> entries;
    while (!pending.Empty()) {
        const TPendingList::TItem item = pending.TakeFirst();
        entries.push_back({item.Name, item.Kind == TEntryKind::Folder ? -1 : item.Size});
    }
    return entries;
}

struct LineCase {
    const char* line;
    std::vector<Entry> expected;
};

TEST(ParseListing, OneLineAtATime)
{
    const LineCase cases[] = {
        {"01-15-99  10:30AM       <DIR>          My Folder", {{"My Folder", -1}}},
        {"01-15-99  10:30AM                  512 report final.txt", {{"report final.txt", 512}}},
        {"-rw-r--r--   1 owner    group         640 Jan 15 10:30 file name.txt",
         {{"file name.txt", 640}}},
        {"drwxr-xr-x   2 owner    group         512 Jan 15  1999 sub dir", {{"sub dir", -1}}},
        {"total 123", {}},
        {"lrwxrwxrwx   1 owner    group          11 Jan 15 10:30 link -> target",
         {{"link -> target", 11}}},
        // A name is kept exactly as listed, so that the folder can be entered by it.
        {"-rw-r--r--   1 owner    group         640 Jan 15 10:30   padded name  ",
         {{"  padded name  ", 640}}},
        {"drwxr-xr-x 2 o g 0 Jan 1 2000 trail ", {{"trail ", -1}}},
        {"drwxr-xr-x 2 o g 0 Jan 1 2000  lead", {{" lead", -1}}},
        {"01-15-99  10:30AM       <DIR>          x ", {{"x ", -1}}},
        {"drwxr-xr-x 2 o g 0 Jan 1 2000 ", {}},
        // Small servers leave the group out: the size is the number before the month.
        {"-rw-r--r-- 1 owner 1234 Jan 15 10:30 no group", {{"no group", 1234}}},
        {"drwxr-xr-x 2 owner 4096 Jan 15 2020 sub", {{"sub", -1}}},
        {"-rw-r--r-- 1 owner group 12 Jan 15 10:30 Dec", {{"Dec", 12}}},
        // The type is the first character's: a "d" further on does not make a folder.
        {"-rw-r--rwd 1 o g 7 Jan 1 2000 notdir", {{"notdir", 7}}},
        {"01-15-99  10:30AM                1,234 comma.txt", {{"comma.txt", 1}}},
        {"-rw-r--r--   1 owner    group          -5 Jan 15 10:30 negative", {{"negative", 0}}},
        {"-rw-r--r--   1 owner    group          -1 Jan 15 10:30 minus one", {{"minus one", 0}}},
        {"drwx", {{"drwx", -1}}},
        {"12a45b78 10:30AM 77 odd", {{"odd", 77}}},
        {"01-15-99 10:30AM", {}},
        {"", {}},
        {"\r\n", {}},
        {"-rw-r--r--   1 owner    group  4294967296 Jan 15 10:30 big.iso",
         {{"big.iso", 4294967296LL}}},
        {"-rw-r--r-- 1 2 3", {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(Parse({c.line}), c.expected) << c.line;
}

// The same folder written by a DOS-style and a Unix-style server parses to the same table.
TEST(ParseListing, BothLayoutsGiveTheSameEntries)
{
    const std::vector<std::string> dos = {
        "06-01-24  09:15PM       <DIR>          htdocs",
        "06-01-24  09:15PM                 1024 index.html",
        "06-01-24  09:15PM                    0 empty file.txt",
    };
    const std::vector<std::string> unix = {
        "total 12",
        "drwxr-xr-x    5 web      web          4096 Jun  1 21:15 htdocs",
        "-rw-r--r--    1 web      web          1024 Jun  1 21:15 index.html",
        "-rw-r--r--    1 web      web             0 Jun  1  2024 empty file.txt",
    };
    const std::vector<Entry> expected = {
        {"empty file.txt", 0}, {"htdocs", -1}, {"index.html", 1024}};
    EXPECT_EQ(Parse(dos), expected);
    EXPECT_EQ(Parse(unix), expected);
}

TEST(ParseListing, SortedCaseIgnoredAndEqualNamesReversed)
{
    const std::vector<Entry> entries = Parse({
        "-rw-r--r-- 1 o g 1 Jan 1 2000 b.txt",
        "-rw-r--r-- 1 o g 2 Jan 1 2000 README",
        "drwxr-xr-x 2 o g 0 Jan 1 2000 a",
        "-rw-r--r-- 1 o g 3 Jan 1 2000 readme",
        "-rw-r--r-- 1 o g 4 Jan 1 2000 C.txt",
        "-rw-r--r-- 1 o g 5 Jan 1 2000 b.txt",
    });
    const std::vector<Entry> expected = {{"a", -1},    {"b.txt", 5},  {"b.txt", 1},
                                         {"C.txt", 4}, {"readme", 3}, {"README", 2}};
    EXPECT_EQ(entries, expected);
}

// A line whose size cannot be read costs that line, not the listing.
TEST(ParseListing, LinesWithoutASizeAreCountedAndLeftOut)
{
    size_t read = 0;
    TListingEntries parsed([&](const TEntry&) { ++read; });
    for (const char* line : {
             "-rw-r--r-- 1 o g 10 Jan 1 2000 good",
             "-rw-r--r-- 1 owner group Jan 15 10:30 x nosize",
             "-rw-r--r-- 1 o g 9223372036854775808 Jan 1 2000 huge",
             "01-15-99  10:30AM     big report.txt",
             "-rw-r--r-- 1 o g 20 Jan 1 2000 after",
         })
        parsed.Line(line);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(parsed.Unreadable, 3u);
}

// What an entry is, and when it last changed, as each layout writes it. Unix lines of the last
// half year leave the year out: it is the one that puts the date at most a day after now.
TEST(ParseListing, KindsAndTimes)
{
    constexpr int64_t kNow = 1767225600; // 2026-01-01 00:00 UTC
    const struct {
        const char* line;
        TEntryKind kind;
        bool hasTime;
        int64_t time;
    } cases[] = {
        {"-rw-r--r-- 1 o g 5 Jan 15 2000 f", TEntryKind::File, true, 947894400},
        {"drwxr-xr-x 2 o g 0 Feb 29 2024 d", TEntryKind::Folder, true, 1709164800},
        {"lrwxrwxrwx 1 o g 9 Dec 31 23:59 l -> t", TEntryKind::Link, true, 1767225540},
        {"-rw-r--r-- 1 o g 5 Jan 1 12:00 today", TEntryKind::File, true, 1767268800},
        {"-rw-r--r-- 1 o g 5 Mar 3 08:00 spring", TEntryKind::File, true, 1740988800},
        // A day after now is the latest a year-less date may be; a minute later is last year's.
        {"-rw-r--r-- 1 o g 5 Jan 2 00:00 dayahead", TEntryKind::File, true, 1767312000},
        {"-rw-r--r-- 1 o g 5 Jan 2 00:01 lastyear", TEntryKind::File, true, 1735776060},
        {"-rw-r--r-- 1 o g 5 Feb 29 10:00 noleapday", TEntryKind::File, false, 0},
        {"srwxrwxrwx 1 o g 0 Jan 1 2000 socket", TEntryKind::Other, true, 946684800},
        {"prw-r--r-- 1 o g 0 Jan 1 2000 pipe", TEntryKind::Other, true, 946684800},
        {"-rw-r--r-- 1 o g 5 Foo 1 2000 nodate", TEntryKind::File, false, 0},
        {"-rw-r--r-- 1 o g 5 Feb 30 2000 nosuchday", TEntryKind::File, false, 0},
        {"-rw-r--r-- 1 owner 1234 Jan 15 10:30 no group", TEntryKind::File, true, 1736937000},
        {"01-15-99  10:30AM       <DIR>          My Folder", TEntryKind::Folder, true, 916396200},
        {"06-01-24  09:15PM                 1024 index.html", TEntryKind::File, true, 1717276500},
        {"06-01-2024  12:05AM                 1 midnight", TEntryKind::File, true, 1717200300},
        {"06-01-24  21:15                 1 clock", TEntryKind::File, true, 1717276500},
    };
    for (const auto& c : cases) {
        TEntry entry;
        ASSERT_EQ(ReadListingLine(c.line, kNow, entry), TLineRead::Entry) << c.line;
        EXPECT_EQ(entry.Kind, c.kind) << c.line;
        EXPECT_EQ(entry.HasTime, c.hasTime) << c.line;
        EXPECT_EQ(entry.HasTime ? entry.Time : 0, c.time) << c.line;
    }
}

} // namespace
