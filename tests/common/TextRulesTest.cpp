// The shared text rules: integer rule, splitting, trimming, DropField and number formats.
#include "TextRules.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The value counts only where ok is true; the 0 beside a refused text is a filler.
struct IntegerCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(TextRules, IntegerRule)
{
    // Spaces may lead but not follow, and a tab is refused even in front. "$", "x" and "0x" start
    // a hexadecimal number, which takes no sign before it and fills all 32 bits: $FFFFFFFF is -1.
    // Leading zeros do not count towards overflow, so $000000001 passes where $123456789 fails.
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"  42", true, 42},
        {"+7", true, 7},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$FFFFFFFF", true, -1},
        {"$00E0E0FF", true, 0x00E0E0FF},
        {"0x1f", true, 31},
        {"X10", true, 16},
        {"x", false, 0},
        {"0x", false, 0},
        {"$123456789", false, 0},
        {"$000000001", true, 1},
        {"", false, 0},
        {" ", false, 0},
        {"- 1", false, 0},
        {"-", false, 0},
        {"12 ", false, 0},
        {"1a", false, 0},
        {"\t5", false, 0},
        {"-$1", false, 0},
        {"01", true, 1},
        {"+1", true, 1},
        {"$A", true, 10},
        {"0x", false, 0},
        {"1 ", false, 0},
    };
    for (const IntegerCase& c : cases) {
        // No case expects 12345, so a success that leaves the value unwritten shows up.
        int32_t value = 12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(TextRules, SixtyFourBitSizesAndTheConversionMessage)
{
    // One more than an int32_t holds, which TryStrToInt refuses above.
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    try {
        StrToInt("Jan");
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'Jan' is not a valid integer value");
    }
}

TEST(TextRules, SplitListText)
{
    using Items = std::vector<std::string>;
    // Blank text gives no items, not a single empty one.
    EXPECT_EQ(SplitListText(""), Items{});
    EXPECT_EQ(SplitListText("  \t "), Items{});
    EXPECT_EQ(SplitListText("a b\tc"), (Items{"a", "b", "c"}));
    EXPECT_EQ(SplitListText("255, $FF00"), (Items{"255", "$FF00"}));
    // A comma makes an empty item when nothing stands before it, but one at the very end adds
    // none, as "a , b," shows.
    EXPECT_EQ(SplitListText("a,,b"), (Items{"a", "", "b"}));
    EXPECT_EQ(SplitListText(",a"), (Items{"", "a"}));
    EXPECT_EQ(SplitListText("a , b,"), (Items{"a", "b"}));
    EXPECT_EQ(SplitListText("1,234"), (Items{"1", "234"}));
    // Inside quotes a doubled quote stands for one, and commas and spaces are plain text. The
    // closing quote ends the item even with no separator after it, so "d" is an item of its own.
    EXPECT_EQ(SplitListText("\"a \"\"b\"\", c\"d e"), (Items{"a \"b\", c", "d", "e"}));
    // A quote left open runs to the end of the text and gives up its last character.
    EXPECT_EQ(SplitListText("x \"abc"), (Items{"x", "ab"}));
    EXPECT_EQ(SplitListText("x \"a"), (Items{"x", ""}));
    // The length of 7 keeps the NUL inside the string; splitting stops there, so "c" and "d" are
    // not seen.
    EXPECT_EQ(SplitListText(std::string("a b\0c d", 7)), (Items{"a", "b"}));
}

TEST(TextRules, TrimAndDropField)
{
    EXPECT_EQ(TrimText(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimText(" \r\n"), "");
    EXPECT_EQ(DropField("drwx"), "drwx");
    // The first field goes together with all spaces after it, and the end is trimmed. Only a space
    // ends a field: in the next case "a\tb" is dropped as one.
    EXPECT_EQ(DropField("one  two three "), "two three");
    EXPECT_EQ(DropField("a\tb c"), "c");
    // Only the first 1000 characters count: "x " takes 2 and leaves 998.
    EXPECT_EQ(DropField("x " + std::string(2000, 'n')), std::string(998, 'n'));
}

TEST(TextRules, ValueTextAndGrouping)
{
    // Text shorter than three characters is filled with spaces on the left; longer text is never
    // cut.
    EXPECT_EQ(FormatValueText(5, 0), "  5");
    EXPECT_EQ(FormatValueText(42, 0), " 42");
    EXPECT_EQ(FormatValueText(123456, 0), "123456");
    EXPECT_EQ(FormatValueText(512.0 / 1024, 1), "0.5");
    EXPECT_EQ(FormatValueText(3.0 / 1024, 1), "0.0");
    EXPECT_EQ(FormatValueText(0.25, 1), "0.3"); // halves away from zero
    EXPECT_EQ(FormatValueText(524288.0 / 1048576, 3), "0.500");
    // 1023.99 rounds to 1024.0 and stays in its unit.
    EXPECT_EQ(FormatValueText((1048576.0 - 10) / 1024, 1), "1024.0");
    EXPECT_EQ(FormatValueText(45.0 / 1000, 3), "0.045");
    // What rounds to zero loses its minus sign.
    EXPECT_EQ(FormatValueText(-0.04, 1), "0.0");
    EXPECT_EQ(FormatValueText(-1.25, 1), "-1.3");
    EXPECT_EQ(FormatValueText(1e300, 0).size(), 301u); // past whole numbers a double holds
    // Every value the same as the double's own fixed-point text, small and large, halves too.
    for (int decimals = 0; decimals <= 3; ++decimals)
        for (int i = -5000; i <= 5000; ++i)
            for (const double value : {i * 0.0005, i * 0.01337, i * 123456.789}) {
                // The expected text is worked out separately. Steps of 0.0005 bring in halves at
                // three decimals, and the last factor reaches about 617 million.
                const double scale = std::pow(10.0, decimals);
                const double rounded = std::round(value * scale) / scale;
                char buffer[64];
                const char* end =
                    std::to_chars(buffer, std::end(buffer), rounded == 0 ? 0.0 : rounded,
                                  std::chars_format::fixed, decimals)
                        .ptr;
                std::string expected(buffer, size_t(end - buffer));
                if (expected.size() < 3) expected.insert(0, 3 - expected.size(), ' ');
                ASSERT_EQ(FormatValueText(value, decimals), expected) << value << " " << decimals;
            }
    EXPECT_EQ(FormatGrouped(1234567.5, ","), "1,234,568");
    EXPECT_EQ(FormatGrouped(0, "."), "0");
    EXPECT_EQ(FormatGrouped(-0.4, ","), "0");
    EXPECT_EQ(FormatGrouped(-1500, "\u00a0"), "-1\u00a0500");
    EXPECT_EQ(FormatGrouped(999, ","), "999");
}

TEST(TextRules, ClockText)
{
    // Seconds are rounded before they are split, so 59.6 becomes 60 and then 1:00. Hours appear
    // only when there are some: 3723 = 3600 + 2 * 60 + 3. Negative times show as zero.
    for (const auto& [seconds, text] :
         std::vector<std::pair<double, const char*>>{{0, "0:00"},
                                                     {7.4, "0:07"},
                                                     {59.6, "1:00"},
                                                     {754, "12:34"},
                                                     {3723, "1:02:03"},
                                                     {-3, "0:00"}})
        EXPECT_EQ(ClockText(seconds), text) << seconds;
}

} // namespace
