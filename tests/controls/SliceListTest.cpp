// Reading summary lines into slices: the value-text number rule, trimming, labels, ghost
// lines, skipped lines, and sorting part of the list.
#include "SliceList.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Checks how text becomes slices, from reading a single number up to a sorted list. The number
// rule is tested by itself with a table of texts; the other tests mostly send lines through
// BuildSlices(), which fills a list and returns the total of the sizes, and compare the kept lines
// through LinesOf(). The source objects are plain local variables, of which only the address is
// compared.
struct TNumberCase {
    const char* Text;
    bool Parses;
    double Value;
};

class ValueTextRule : public testing::TestWithParam<TNumberCase> {};

TEST_P(ValueTextRule, ParsesOrRejects)
{
    const TNumberCase& c = GetParam();
    // A start value that none of the cases expects, so a parser that reports success without
    // storing a result is caught. What a failed parse leaves here is not checked.
    double value = -123;
    EXPECT_EQ(TryParseValueText(c.Text, value), c.Parses) << c.Text;
    if (c.Parses) {
        EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
    }
}

// Digits may be missing on either side of the point, and even a lone point is 0, but a sign or an
// exponent needs something after it. The text must be used up to its end, so "5KB" and "5,5" fail.
// "inf", "nan" and "0x10", which strtod would take, are refused, as is "1e999", which overflows a
// double.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextRule,
    testing::Values(
        TNumberCase{"5", true, 5}, TNumberCase{"-20", true, -20}, TNumberCase{"+3", true, 3},
        TNumberCase{"1024.0", true, 1024}, TNumberCase{"0.500", true, 0.5},
        TNumberCase{".5", true, 0.5}, TNumberCase{"5.", true, 5}, TNumberCase{".", true, 0},
        TNumberCase{"-.", true, 0}, TNumberCase{"1e3", true, 1000}, TNumberCase{"1E+3", true, 1000},
        TNumberCase{"2.5e-1", true, 0.25}, TNumberCase{"  42", true, 42}, TNumberCase{"", false, 0},
        TNumberCase{"-", false, 0}, TNumberCase{"+", false, 0}, TNumberCase{"5,5", false, 0},
        TNumberCase{"5KB", false, 0}, TNumberCase{"1e", false, 0}, TNumberCase{"1e+", false, 0},
        TNumberCase{"1.2.3", false, 0}, TNumberCase{"--5", false, 0}, TNumberCase{"inf", false, 0},
        TNumberCase{"nan", false, 0}, TNumberCase{"0x10", false, 0},
        TNumberCase{"1e999", false, 0}));

// Copies the texts out so that a whole list can be compared at once, including its order and
// length.
std::vector<std::string> LinesOf(const TStringListWithDouble& Slices)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < Slices.Count(); ++i)
        lines.push_back(Slices.Strings(i));
    return lines;
}

TEST(BuildSlices, KeepsReadableLinesTrimmedWithTheirObjects)
{
    const int first = 0;
    const int ghost = 0;
    // The unreadable and blank lines stand between good ones, so the checks by index also show
    // that a skipped line leaves no gap and that objects stay with their own lines.
    const std::vector<TSummaryLine> lines = {
        {"  12   /sub  \t", &first}, {"5,5   comma"},           {""},  {"   "},
        {"12KB   letters"},          {"-20   Largest", &ghost}, {"7"}, {"0.0   empty.txt"}};
    TStringListWithDouble slices;
    const double total = BuildSlices(lines, slices);

    EXPECT_EQ(LinesOf(slices),
              (std::vector<std::string>{"12   /sub", "-20   Largest", "7", "0.0   empty.txt"}));
    // 12 + 20 + 7 + 0: the ghost line adds its size without the minus, and the line of 0 is kept
    // although it adds nothing.
    EXPECT_DOUBLE_EQ(total, 39);
    EXPECT_EQ(slices.Objects(0).SourceObject, &first);
    EXPECT_DOUBLE_EQ(slices.Objects(1).Value, 20);
    EXPECT_EQ(slices.Objects(1).SourceObject, &ghost);
    EXPECT_EQ(slices.Objects(2).SourceObject, nullptr);
    EXPECT_DOUBLE_EQ(slices.Objects(3).Value, 0);
}

// A line that comes with its value keeps that value, whatever its text says (the caller wrote
// both), and is trimmed as any other; moving the lines in gives the same slices as copying.
TEST(BuildSlices, LinesWithTheirValueAreNotRead)
{
    const int entry = 0;
    // Builds a new vector for each round, since the moving round may empty the one it is given.
    const auto lines = [&] {
        return std::vector<TSummaryLine>{{" 10   /sub ", &entry, 10.0},
                                         {"oops   unreadable text", nullptr, 2.5},
                                         {"-4   (free space)", nullptr, -4.0},
                                         {"3   read from the text"},
                                         {"x   skipped"}};
    };
    const std::vector<std::string> expected = {"10   /sub", "oops   unreadable text",
                                               "-4   (free space)", "3   read from the text"};
    for (const bool moved : {false, true}) {
        TStringListWithDouble slices;
        std::vector<TSummaryLine> given = lines();
        // std::as_const picks the copying form and std::move the consuming one; the same checks
        // then hold for both.
        const double total = moved ? BuildSlices(std::move(given), slices)
                                   : BuildSlices(std::as_const(given), slices);
        EXPECT_EQ(LinesOf(slices), expected) << moved;
        // 10 + 2.5 + 4 + 3. The given -4.0 counts as 4, as it would when read from text, and the
        // last line has neither a value nor a readable number.
        EXPECT_DOUBLE_EQ(total, 19.5) << moved;
        EXPECT_EQ(slices.Values(), (std::vector<double>{10, 2.5, 4, 3})) << moved;
        EXPECT_EQ(slices.Objects(0).SourceObject, &entry) << moved;
    }
}

TEST(BuildSlices, ReplacesWhatWasThere)
{
    TStringListWithDouble slices;
    BuildSlices({{"1   a"}, {"2   b"}}, slices);
    // The old slices must go even when none of the new lines can be read; otherwise the list and
    // the returned total of 0 would disagree.
    EXPECT_DOUBLE_EQ(BuildSlices({{"bad"}}, slices), 0);
    EXPECT_EQ(slices.Count(), 0u);
}

TEST(SliceLabel, TextFromFirstBlankTrimmedOrEmpty)
{
    EXPECT_EQ(SliceLabel("12   /sub dir"), "/sub dir");
    EXPECT_EQ(SliceLabel("7"), "");
    EXPECT_EQ(SliceLabel("0.5   (free space)"), "(free space)");
    const std::string longName(1200, 'n');
    // A label of 1200 characters is cut to 998.
    EXPECT_EQ(SliceLabel("1 " + longName), std::string(998, 'n'));
}

TEST(IsGhostLine, OnlyALeadingMinus)
{
    EXPECT_TRUE(IsGhostLine("-20   Largest"));
    EXPECT_FALSE(IsGhostLine("20   -dash"));
    EXPECT_FALSE(IsGhostLine(""));
}

TEST(SortSliceRange, SortsOnlyTheGivenRange)
{
    TStringListWithDouble slices;
    BuildSlices({{"1   a"}, {"5   b"}, {"9   c"}, {"2   d"}, {"3   e"}}, slices);
    // Both bounds are inclusive: positions 1 to 3 hold 5, 9 and 2 and become 9, 5 and 2. The 1 in
    // front and the 3 at the end stay, although a full sort would move them.
    SortSliceRange(slices, 1, 3);
    EXPECT_EQ(LinesOf(slices),
              (std::vector<std::string>{"1   a", "9   c", "5   b", "2   d", "3   e"}));
}

} // namespace
