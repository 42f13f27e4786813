// The summary lines of a folder in every unit, with cluster allowance, free and folders space.
#include "FolderSummary.h"
#include "EntryHints.h"
#include "FolderChartTree.h"
#include "MemorySite.h"
#include "ScanFixture.h"
#include "StringOverlapAlarm.h"
#include "TextRules.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Root: a.txt 100, b.txt 3000, htdocs/ (idx 10), sub/ (two files of 1000).
class FolderSummary : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        site = new TMemorySite(R"({"folders": {
            "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt",
                            "-rw-r--r-- 1 o g 3000 Jan 1 2000 b.txt",
                            "drwxr-xr-x 2 o g 0 Jan 1 2000 sub",
                            "drwxr-xr-x 2 o g 0 Jan 1 2000 htdocs"]},
            "/sub/": {"lines": ["-rw-r--r-- 1 o g 1000 Jan 1 2000 f1",
                                "-rw-r--r-- 1 o g 1000 Jan 1 2000 f2"]},
            "/htdocs/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 idx"]}}})");
        run = new ScanRun("");
        run->options.Lister = site->Listers();
        run->Scan();
    }
    static void TearDownTestSuite()
    {
        delete run;
        delete site;
    }
    static const TFolderList& Child(const char* name)
    {
        for (size_t i = 0; i < run->root.Count(); ++i)
            if (run->root.Strings(i) == name) return *run->root.Objects(i)->ChildList();
        throw std::runtime_error(name);
    }
    static Lines Texts(const TFolderSummary& summary)
    {
        Lines texts;
        for (const TSummaryLine& line : summary.Lines)
            texts.push_back(line.Text);
        return texts;
    }
    static inline TMemorySite* site = nullptr;
    static inline ScanRun* run = nullptr;
};

struct Case {
    const char* what;
    TSummaryOptions options;
    Lines lines;
    // In bytes for every size unit, also when the lines show KB or MB, but a number of files when
    // the unit counts files. The free space and folders space lines add nothing to it.
    double sum;
};

TEST_F(FolderSummary, RootInEveryUnitAndOption)
{
    // The options are unit, cluster size, space allowance and whether to show folders space. Each
    // file adds half a cluster: with 4096, a.txt is 100 + 2048 = 2148 bytes, or 2.1 KB. Free space
    // is the allowance less the sum, 1048576 - 15350 = 1033226, and has no line once nothing is
    // left. Folders space is one cluster per folder, 2 * 4096 = 8192. Unit 0x101 keeps only its
    // low byte, 1, and so shows KB.
    const Case cases[] = {
        {"bytes",
         {0, 0, 0, false},
         {"100   a.txt", "3000   b.txt", " 10   /htdocs", "2000   /sub"},
         5110},
        {"KB with half a cluster per file",
         {1, 4096, 0, false},
         {"2.1   a.txt", "4.9   b.txt", "2.0   /htdocs", "6.0   /sub"},
         5110 + 5 * 2048},
        {"MB with the free part of the allowance",
         {2, 0, 1048576, false},
         {"0.000   a.txt", "0.003   b.txt", "0.000   /htdocs", "0.002   /sub",
          "0.995   (free space)"},
         5110},
        {"allowance already used up",
         {0, 0, 5110, false},
         {"100   a.txt", "3000   b.txt", " 10   /htdocs", "2000   /sub"},
         5110},
        {"folders space, even with no cluster size",
         {0, 0, 0, true},
         {"100   a.txt", "3000   b.txt", " 10   /htdocs", "2000   /sub", "  0   (folders space)"},
         5110},
        {"folders space of two folders, after free space",
         {0, 4096, 1 << 20, true},
         {"2148   a.txt", "5048   b.txt", "2058   /htdocs", "6096   /sub", "1033226   (free space)",
          "8192   (folders space)"},
         5110 + 5 * 2048},
        {"file counts show neither fixed line",
         {3, 4096, 1 << 20, true},
         {"  1   a.txt", "  1   b.txt", "  1   /htdocs", "  2   /sub"},
         5},
        {"an unknown unit shows bytes",
         {7, 0, 0, false},
         {"100   a.txt", "3000   b.txt", " 10   /htdocs", "2000   /sub"},
         5110},
        {"only the lowest 8 bits name the unit",
         {0x101, 0, 0, false},
         {"0.1   a.txt", "2.9   b.txt", "0.0   /htdocs", "2.0   /sub"},
         5110},
    };
    for (const Case& c : cases) {
        const TFolderSummary summary = SummarizeFolder(run->root, c.options);
        EXPECT_EQ(Texts(summary), c.lines) << c.what;
        // Exact comparison of doubles works because these sums are whole numbers.
        EXPECT_EQ(summary.Sum, c.sum) << c.what;
        // The chart takes each line's value unread: it must be the number the text shows.
        for (const TSummaryLine& line : summary.Lines) {
            // Short numbers are padded on the left (" 10"), so without the trim the first space
            // could come before the number.
            const std::string text = TrimText(line.Text);
            double shown = -1;
            ASSERT_TRUE(TryParseValueText(text.substr(0, text.find(' ')), shown)) << line.Text;
            ASSERT_TRUE(line.Value.has_value()) << line.Text;
            // The value is the rounded number, not the exact quotient: 100 bytes in KB must give
            // 0.1, not 0.09765625.
            EXPECT_EQ(*line.Value, shown) << c.what << ": " << line.Text;
        }
    }
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// With no allowance typed, the top folder's free space is the site's; what the host counts
// beyond the files gets a line of its own, so that the chart adds up to the limit.
TEST_F(FolderSummary, RootWithWhatTheSiteTold)
{
    const Lines entries = {"100   a.txt", "3000   b.txt", " 10   /htdocs", "2000   /sub"};
    const auto with = [&](Lines more) {
        Lines lines = entries;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const std::optional<int64_t> none;
    const struct {
        const char* what;
        int64_t allowed;
        TSiteQuota quota;
        Lines lines;
    } cases[] = {
        {"the host counts more than the files",
         0,
         {8110, 20000, 11890, "SITE QUOTA"},
         with({"3000   (other use)", "11890   (free space)"})},
        {"the host counts less: its free space alone",
         0,
         {3000, 10485760, none, "SITE QUOTA"},
         with({"10482760   (free space)"})},
        {"the bytes available alone", 0, {none, none, 4000, "AVBL"}, with({"4000   (free space)"})},
        {"an allowance typed wins",
         1 << 20,
         {8110, 20000, 11890, "SITE QUOTA"},
         with({"1043466   (free space)"})},
        {"no limit told", 0, {3000, none, none, "SITE QUOTA"}, entries},
        {"the disk's figures are no allowance", 0, {8110, 20000, 11890, "statvfs"}, entries},
    };
    for (const auto& c : cases) {
        const TFolderSummary summary =
            SummarizeFolder(run->root, {0, 0, c.allowed, false}, &c.quota);
        EXPECT_EQ(Texts(summary), c.lines) << c.what;
        EXPECT_EQ(summary.Sum, 5110) << c.what;
    }
    const TSiteQuota told{8110, 20000, 11890, "SITE QUOTA"};
    EXPECT_EQ(Texts(SummarizeFolder(Child("/sub"), {0, 0, 0, false}, &told)),
              (Lines{"  0   ..", "1000   f1", "1000   f2"}));
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

TEST_F(FolderSummary, EntriesCarryTheirDataAndFixedLinesNone)
{
    const TFolderSummary summary = SummarizeFolder(run->root, {0, 0, 1 << 20, true});
    // Lines follow the order of the tree's entries, so index i matches on both sides; the four
    // entries are followed by free space at 4 and folders space at 5.
    for (size_t i = 0; i < run->root.Count(); ++i)
        EXPECT_EQ(summary.Lines[i].Object, run->root.Objects(i));
    EXPECT_EQ(summary.Lines[4].Object, nullptr);
    EXPECT_EQ(summary.Lines[5].Object, nullptr);
}

TEST_F(FolderSummary, SubfoldersNeverShowFreeSpace)
{
    // Both the allowance and the folders space flag are set, yet neither line appears; the ".."
    // line comes first with a size of zero.
    EXPECT_EQ(Texts(SummarizeFolder(Child("/sub"), {0, 0, 1 << 20, true})),
              (Lines{"  0   ..", "1000   f1", "1000   f2"}));
    EXPECT_EQ(Texts(SummarizeFolder(Child("/sub"), {1, 0, 0, false})),
              (Lines{"0.0   ..", "1.0   f1", "1.0   f2"}));
    // The document root keeps its folders space below the root.
    EXPECT_EQ(Texts(SummarizeFolder(Child("/htdocs"), {0, 4096, 1 << 20, true})),
              (Lines{"  0   ..", "2058   idx", "  0   (folders space)"}));
}

TEST(FolderSummaryStartFolder, StartBelowTheRootHasNoFreeSpace)
{
    TFolderList list(nullptr, "");
    list.SetRoot("/pub");
    list.AddFile({"f", TEntryKind::File, 10});
    const TFolderSummary summary = SummarizeFolder(list, {0, 0, 1 << 20, false});
    ASSERT_EQ(summary.Lines.size(), 1u);
    EXPECT_EQ(summary.Lines[0].Text, " 10   f");
}

// A hard link's repeat counts no bytes, no allowance and no file; its line and its hint say
// that its file counts at another name, so that it is not taken for an empty file.
TEST(FolderSummaryHardLinks, ARepeatSaysWhereItsFileCounts)
{
    TFolderList list(nullptr, "");
    list.AddFile({"data", TEntryKind::File, 1000});
    TEntry again{"data again", TEntryKind::File, 1000};
    again.HardLinkRepeat = true;
    list.AddFile(again);
    for (const int unit : {kUnitBytes, kUnitFileCount}) {
        const TFolderSummary summary = SummarizeFolder(list, {unit, 4096, 0, false});
        ASSERT_EQ(summary.Lines.size(), 2u);
        EXPECT_EQ(summary.Lines[0].Text, unit == kUnitBytes ? "3048   data" : "  1   data");
        EXPECT_EQ(summary.Lines[1].Text, "  0   data again (hard link, counted at another name)");
        EXPECT_EQ(summary.Sum, unit == kUnitBytes ? 3048 : 1);
    }
    EXPECT_EQ(EntryDetails(list.Objects(1), "data again", list.Total).toStdString(),
              "data again\n0 B, 0.0 % of the folder shown\n"
              "A hard link to a file counted at another name: its bytes count there");
}

} // namespace

// The charts of several levels take the same folder down its subtree, ".." left out.
TEST_F(FolderSummary, ChartTreeTakesTheSubtreeInTheUnit)
{
    const TChartTree bytes = FolderChartTree(run->root, {kUnitBytes, 4096}, {});
    std::vector<std::string> labels;
    for (const TChartNode& node : bytes.Nodes)
        labels.push_back(node.Label);
    EXPECT_EQ(labels, Lines({"/", "/sub", "b.txt", "a.txt", "/htdocs", "f1", "f2", "idx"}));
    // Each value with its half cluster a file; the folder shown is the sum of them.
    EXPECT_DOUBLE_EQ(bytes.Nodes[0].Value, 5110 + 5 * 2048.0);
    EXPECT_DOUBLE_EQ(bytes.Nodes[1].Value, 2000 + 2 * 2048.0);
    EXPECT_EQ(bytes.Nodes[0].Object, nullptr);
    const auto* sub = static_cast<const TFolderData*>(bytes.Nodes[1].Object);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ChildList(), &Child("/sub"));

    // In files, with only what is a third of the folder or more: b.txt and a.txt (1 of 5
    // each) and /htdocs go into one "other" node.
    const TChartTree files = FolderChartTree(run->root, {kUnitFileCount}, {0.3});
    ASSERT_EQ(files.Nodes[0].ChildCount, 2u);
    EXPECT_EQ(files.Nodes[1].Label, "/sub");
    EXPECT_DOUBLE_EQ(files.Nodes[1].Value, 2);
    EXPECT_EQ(files.Nodes[2].OtherCount, 3u);
    EXPECT_DOUBLE_EQ(files.Nodes[2].Value, 3);
}
