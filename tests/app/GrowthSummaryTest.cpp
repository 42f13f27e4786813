// A folder beside the same folder of an earlier scan: the lines in every unit, the folders the
// comparison follows into, the fixed lines' change, and what cannot be compared.
#include "GrowthSummary.h"
#include "CompareTrees.h"
#include "SavedScan.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using Lines = std::vector<std::string>;

// Lines as written here, with each size's number and unit held together as the window holds
// them, by a no-break space.
Lines HeldTogether(Lines Texts)
{
    static const std::regex size("([0-9]) ([KMGTPE]?B)( |$)");
    for (std::string& text : Texts)
        text = std::regex_replace(text, size, "$1\u00A0$2$3");
    return Texts;
}

Lines Texts(const TGrowthSummary& Summary)
{
    Lines texts;
    for (const TSummaryLine& line : Summary.Lines)
        texts.push_back(line.Text);
    return texts;
}

std::vector<double> Values(const TGrowthSummary& Summary)
{
    std::vector<double> values;
    for (const TSummaryLine& line : Summary.Lines)
        values.push_back(line.Value.value_or(-1));
    return values;
}

bool IsEntryOf(const TFolderList& List, const TFolderData* Data)
{
    for (size_t i = 0; i < List.Count(); ++i)
        if (List.Objects(i) == Data) return true;
    return false;
}

class GrowthSummary : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        older = new TFolderList(nullptr, "");
        newer = new TFolderList(nullptr, "");
        ScanMemorySite(kOlderSite, *older);
        ScanMemorySite(kNewerSite, *newer);
    }
    static void TearDownTestSuite()
    {
        delete older;
        delete newer;
    }
    // The folder of the newer tree and the one the comparison puts beside it.
    static TGrowthSummary Folder(const char* name, const TSummaryOptions& options)
    {
        const TFolderList& shown = *Subfolder(*newer, name);
        return SummarizeGrowth(shown, SameFolderIn(*older, shown), options);
    }
    static inline TFolderList* older = nullptr;
    static inline TFolderList* newer = nullptr;
};

struct Case {
    const char* what;
    TSummaryOptions options;
    Lines lines;
    double sum;
    double change;
};

TEST_F(GrowthSummary, RootInEveryUnit)
{
    const Case cases[] = {
        {"bytes",
         {kUnitBytes, 0, 0, false},
         {"3000   +2000   /photos", "4000   +1000   b.txt", "700   new   /new", "100   +0   a.txt",
          "  0   gone, was 500   /old", " 40   not read whole   /logs",
          "  0   not read whole   /private (unreadable)"},
         7840,
         3200},
        // Half a cluster for every file on both sides: the new folder's file outgrows b.txt.
        {"KB with the cluster allowance",
         {kUnitKB, 4096, 0, false},
         {"6.9   +4.0   /photos", "2.7   new   /new", "5.9   +1.0   b.txt", "2.1   +0.0   a.txt",
          "0.0   gone, was 2.5   /old", "2.0   not read whole   /logs",
          "0.0   not read whole   /private (unreadable)"},
         7840 + 6 * 2048,
         4048 + 2748 + 1000 - 2548},
        {"file counts, ties in the order of byte growth",
         {kUnitFileCount, 4096, 0, false},
         {"  2   +1   /photos", "  1   new   /new", "  1   +0   b.txt", "  1   +0   a.txt",
          "  0   gone, was 1   /old", "  1   not read whole   /logs",
          "  0   not read whole   /private (unreadable)"},
         6,
         1},
        {"growth in bytes as people read them",
         {kUnitGrowth, 0, 0, false},
         HeldTogether({"2.9 KB   +2.0 KB   /photos", "3.9 KB   +1000 B   b.txt",
                       "700 B   new   /new", "100 B   +0 B   a.txt", "0 B   gone, was 500 B   /old",
                       "40 B   not read whole   /logs",
                       "0 B   not read whole   /private (unreadable)"}),
         7840,
         3200},
    };
    for (const Case& c : cases) {
        const TGrowthSummary summary = SummarizeGrowth(*newer, older, c.options);
        EXPECT_EQ(Texts(summary), c.lines) << c.what;
        EXPECT_EQ(summary.Sum, c.sum) << c.what;
        EXPECT_EQ(summary.Change, c.change) << c.what;
        EXPECT_EQ(summary.NotCompared, 2u) << c.what;
    }
}

// The chart's values: the sizes shown, or in the Growth unit only what grew, largest first.
TEST_F(GrowthSummary, SliceValues)
{
    EXPECT_EQ(Values(SummarizeGrowth(*newer, older, {kUnitKB, 4096, 0, false})),
              (std::vector<double>{6.9, 2.7, 5.9, 2.1, 0, 2.0, 0}));
    EXPECT_EQ(Values(SummarizeGrowth(*newer, older, {kUnitGrowth, 0, 0, false})),
              (std::vector<double>{2000, 1000, 700, 0, 0, 0, 0}));
}

TEST_F(GrowthSummary, LinesCarryTheNewerEntriesAndHints)
{
    const TGrowthSummary summary = SummarizeGrowth(*newer, older, {kUnitBytes, 0, 0, false});
    ASSERT_EQ(summary.Hints.size(), summary.Lines.size());
    for (size_t i = 0; i < summary.Lines.size(); ++i) {
        const auto* data = static_cast<const TFolderData*>(summary.Lines[i].Object);
        if (summary.Lines[i].Text.ends_with("/old")) {
            EXPECT_EQ(data, nullptr) << "a gone entry is in no tree shown";
            continue;
        }
        ASSERT_NE(data, nullptr) << summary.Lines[i].Text;
        EXPECT_TRUE(IsEntryOf(*newer, data)) << summary.Lines[i].Text;
    }
    EXPECT_EQ(summary.Hints[0], "/photos");
    EXPECT_EQ(summary.Hints[5], "/logs (not read whole in the earlier scan)");
    EXPECT_EQ(summary.Hints[6], "/private: 550 Permission denied (not read whole in this scan)");
}

// Stepping into a folder compares it with the same path in the older tree.
TEST_F(GrowthSummary, FollowsTheFolderShown)
{
    const TSummaryOptions bytes{kUnitBytes, 0, 0, false};
    EXPECT_EQ(Texts(Folder("/photos", bytes)),
              (Lines{"  0   ..", "2000   new   p2", "1000   +0   p1"}));
    EXPECT_EQ(SameFolderIn(*older, *Subfolder(*newer, "/new")), nullptr);
    EXPECT_EQ(Texts(Folder("/new", bytes)), (Lines{"  0   ..", "700   new   n"}));
    // What a folder held cannot be gone when the folder could not be listed, nor new when it
    // could not be listed before.
    EXPECT_EQ(Texts(Folder("/private", bytes)), (Lines{"  0   ..", "  0   not read whole   s"}));
    EXPECT_EQ(Texts(Folder("/logs", bytes)), (Lines{"  0   ..", " 40   not read whole   l"}));
    EXPECT_EQ(Folder("/logs", bytes).Change, 0);
}

TEST(GrowthSummaryFixedLines, FreeAndFoldersSpaceChangeWithTheEntries)
{
    TFolderList older(nullptr, "");
    TFolderList newer(nullptr, "");
    ReadSavedScan(R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 100}]])", older);
    ReadSavedScan(R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 300},
                                 [{"name": "d"}, {"name": "g", "asize": 50}]]])",
                  newer);
    // Then: 612 bytes used of 4000 and no folder; now 1374 and one folder of 1024.
    EXPECT_EQ(Texts(SummarizeGrowth(newer, &older, {kUnitBytes, 1024, 4000, true})),
              (Lines{"562   new   /d", "812   +200   f", "2626   -762   (free space)",
                     "1024   +1024   (folders space)"}));
    const TGrowthSummary growth = SummarizeGrowth(newer, &older, {kUnitGrowth, 1024, 4000, true});
    EXPECT_EQ(Texts(growth), HeldTogether({"562 B   new   /d", "812 B   +200 B   f",
                                           "1.0 KB   +1.0 KB   (folders space)"}));
    EXPECT_EQ(Values(growth), (std::vector<double>{562, 200, 1024}));
}

// A scan cut short leaves folders out: what it lacks is not gone.
TEST(GrowthSummaryPartial, NothingIsGoneFromAScanCutShort)
{
    TFolderList older(nullptr, "");
    TFolderList newer(nullptr, "");
    ReadSavedScan(R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 100},
                                 [{"name": "d"}, {"name": "g", "asize": 50}]]])",
                  older);
    ReadSavedScan(R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 300}]])", newer);
    newer.Partial = true;
    const TGrowthSummary summary = SummarizeGrowth(newer, &older, {kUnitBytes, 0, 0, false});
    EXPECT_EQ(Texts(summary), (Lines{"300   +200   f", "  0   not read whole   /d"}));
    EXPECT_EQ(summary.Change, 200);
    // Nor is what it lacked new in a scan made after it.
    EXPECT_EQ(Texts(SummarizeGrowth(older, &newer, {kUnitBytes, 0, 0, false})),
              (Lines{"100   -200   f", " 50   not read whole   /d"}));
}

TEST(GrowthSummaryText, HumanSizes)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1048524, "1023.9 KB"},
        {1536, "1.5 KB"},
        {1048550, "1.0 MB"},
        {1.5 * 1024 * 1024 * 1024, "1.5 GB"},
        {1e18 * 1024, "888.2 EB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(HumanSizeText(bytes), text) << bytes;
}

} // namespace
