// The palette's count and its text form: reading, writing, and what a bad item leaves behind.
#include "ColourPalette.h"

#include <gtest/gtest.h>

namespace {

// Checks how TColourPalette reads colours from text into its slots and writes them back as text.
// ReadColours gives just the first NumColours slots, so the tests raise the count to see what the
// others hold. WriteColours fills the slots from the first on and sets the count to the number of
// items read, or to 0 when an item cannot be read.
constexpr const char* kStandardSix = "$00E0E0FF,$00E0FFFF,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF";

TEST(ColourPalette, NewPaletteHasSixStandardColours)
{
    const TColourPalette palette;
    EXPECT_EQ(palette.NumColours, 6);
    EXPECT_EQ(palette.ReadColours(), kStandardSix);
    // The two slots beyond the count already hold colours, which appear once the count is raised
    // to 8.
    EXPECT_EQ(palette.ColourSlots[6], 0x00FFFFFFu);
    EXPECT_EQ(palette.ColourSlots[7], 0x00E0E0E0u);
}

TEST(ColourPalette, CountOutsideOneToEightIsIgnored)
{
    TColourPalette palette;
    // A refused count returns false and leaves the old count in place.
    EXPECT_FALSE(palette.SetNumColours(0));
    EXPECT_FALSE(palette.SetNumColours(9));
    EXPECT_FALSE(palette.SetNumColours(-1));
    EXPECT_EQ(palette.NumColours, 6);
    EXPECT_TRUE(palette.SetNumColours(8));
    EXPECT_EQ(palette.ReadColours(), std::string(kStandardSix) + ",$00FFFFFF,$00E0E0E0");
}

TEST(ColourPalette, LoweringTheCountHidesSlotsWithoutClearingThem)
{
    TColourPalette palette;
    ASSERT_TRUE(palette.WriteColours("1,2,3,4,5,6"));
    palette.SetNumColours(3);
    EXPECT_EQ(palette.ReadColours(), "$00000001,$00000002,$00000003");
    // Slots 4 to 6 were only hidden, so raising the count brings their values back.
    palette.SetNumColours(6);
    EXPECT_EQ(palette.ReadColours(), "$00000001,$00000002,$00000003,$00000004,$00000005,$00000006");
}

// One WriteColours call on a new palette: Parses is its result and NumColours the count straight
// after it.
struct TWriteCase {
    const char* Name;
    const char* Text;
    bool Parses;
    int NumColours;
    std::string ReadBack; // with NumColours raised to 8 afterwards when it ends at 0
};

class ColourPaletteWrite : public testing::TestWithParam<TWriteCase> {};

TEST_P(ColourPaletteWrite, SetsSlotsAndCount)
{
    const TWriteCase& c = GetParam();
    TColourPalette palette;
    EXPECT_EQ(palette.WriteColours(c.Text), c.Parses);
    EXPECT_EQ(palette.NumColours, c.NumColours);
    // The count is 0 after an empty text and after a failed write alike. Raising it to 8 then
    // shows which slots the write changed and which still hold their standard colours.
    if (palette.NumColours == 0) {
        EXPECT_EQ(palette.ReadColours(), "");
        palette.SetNumColours(8);
    }
    EXPECT_EQ(palette.ReadColours(), c.ReadBack);
}

// The standard slots a failed write leaves alone.
const std::string kStandardTail = "$00FFFFFF,$00E0E0E0";
// These strings are built at start-up in the order they are defined, so each must stay below those
// it uses.
const std::string kStandardAfterFirst =
    "$00E0FFFF,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF," + kStandardTail;
const std::string kStandardEight = "$00E0E0FF," + kStandardAfterFirst;

// In "1,2,oops,4" the first two slots are written, the third item stops the reading and 4 is never
// reached, so the read-back is 1, 2 and six standard colours. A bad item after the eighth does no
// harm, as reading has ended by then. Negative numbers are kept as their 32-bit pattern: -1 reads
// back as $FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourPaletteWrite,
    testing::Values(
        TWriteCase{"EmptyTextEmptiesThePalette", "", true, 0, kStandardEight},
        TWriteCase{"DecimalAndHexWithBlankAfterComma", "255, $FF00", true, 2,
                   "$000000FF,$0000FF00"},
        TWriteCase{"AllHexPrefixesAndSigns", "x1F X1f 0x10 0X10 +7 -1 $FFFFFFFF -2147483648", true,
                   8,
                   "$0000001F,$0000001F,$00000010,$00000010,$00000007,$FFFFFFFF,$FFFFFFFF,"
                   "$80000000"},
        TWriteCase{"ItemsAfterTheEighthNeverRead", "1,2,3,4,5,6,7,8,nine,ten", true, 8,
                   "$00000001,$00000002,$00000003,$00000004,$00000005,$00000006,$00000007,"
                   "$00000008"},
        TWriteCase{"LeadingZerosAreNotSignificant", "$0000000FF", true, 1, "$000000FF"},
        TWriteCase{"QuotedItemWithLeadingBlank", "\" 12\"", true, 1, "$0000000C"},
        TWriteCase{"WordAfterGoodItem", "$00123456,word", false, 0,
                   "$00123456," + kStandardAfterFirst},
        TWriteCase{"GoodItemsStayWrittenBeforeBadOne", "1,2,oops,4", false, 0,
                   "$00000001,$00000002,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF," + kStandardTail},
        TWriteCase{"LeadingCommaGivesEmptyFirstItem", ",255", false, 0, kStandardEight},
        TWriteCase{"TwoCommasEncloseEmptyItem", "7,,8", false, 0,
                   "$00000007," + kStandardAfterFirst},
        TWriteCase{"TrailingCommaAddsNothing", "7,", true, 1, "$00000007"},
        TWriteCase{"NineHexDigitsTooMany", "$100000000", false, 0, kStandardEight},
        TWriteCase{"DecimalOutOfRange", "2147483648", false, 0, kStandardEight},
        TWriteCase{"SignBeforeHexPrefix", "-$FF", false, 0, kStandardEight},
        TWriteCase{"CharactersAfterDigits", "12a", false, 0, kStandardEight},
        TWriteCase{"QuotedBlankInsideNumber", "\"1 2\"", false, 0, kStandardEight}),
    [](const testing::TestParamInfo<TWriteCase>& info) { return info.param.Name; });

} // namespace
