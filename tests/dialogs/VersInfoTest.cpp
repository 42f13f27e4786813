// Reading version records: the translation rule, the version numbers, missing parts.
#include "VersInfo.h"

#include <gtest/gtest.h>

namespace {

// A record with a table for each block, whose "ProductName" names the block, so that the
// entry read tells which block the translation rule chose.
TVersionRecord RecordWithTables(std::vector<TVersionTranslation> Translations)
{
    TVersionRecord Record;
    Record.Translations = std::move(Translations);
    // The key is the language as four hex digits followed by the code page as four, in upper case,
    // so the pair 0x0407, 0x04B0 selects "040704B0".
    for (const char* Block : {"040904E4", "040704B0", "0C0A04E4", "040904B0"})
        Record.StringTables[QLatin1String(Block)][QStringLiteral("ProductName")] =
            QLatin1String(Block);
    return Record;
}

struct TranslationCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* Name;
    std::vector<TVersionTranslation> Translations;
    const char* Block; // the block read, empty when none matches
};

class TranslationRule : public testing::TestWithParam<TranslationCase> {};

} // namespace

TEST_P(TranslationRule, PicksTheBlockOfTheFirstPair)
{
    const TVersionInfoResource VI(RecordWithTables(GetParam().Translations));
    // For a pair without a table the entry reads as empty text, which equals an empty Block.
    EXPECT_EQ(VI.StringEntry(QStringLiteral("ProductName")).toStdString(), GetParam().Block);
}

// The two halves default separately: a zero language becomes 0409 and a zero code page 04E4, so
// {0x0C0A, 0} reads "0C0A04E4". A pair with no table, such as 0x0411 with 0x03A4, does not fall
// back to another one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationRule,
    testing::Values(TranslationCase{"NoList", {}, "040904E4"},
                    TranslationCase{"Zeros", {{0, 0}}, "040904E4"},
                    TranslationCase{"Given", {{0x0407, 0x04B0}}, "040704B0"},
                    TranslationCase{"UpperCaseHexAndDefaultCodePage", {{0x0C0A, 0}}, "0C0A04E4"},
                    TranslationCase{"DefaultLanguage", {{0, 0x04B0}}, "040904B0"},
                    TranslationCase{
                        "FirstPairOnly", {{0x0407, 0x04B0}, {0x0409, 0x04E4}}, "040704B0"},
                    TranslationCase{"NoSuchBlock", {{0x0411, 0x03A4}}, ""}),
    [](const testing::TestParamInfo<TranslationCase>& Info) { return Info.param.Name; });

TEST(VersionInfo, VersionPartsAreUnsigned16BitWordsMostSignificantFirst)
{
    TVersionRecord Record;
    // The high word 0xFFFF must print as 65535; read as a signed 16-bit value it would print as
    // -1. The low word gives the 1 after it.
    Record.FileVersionMS = 0xFFFF0001;
    Record.FileVersionLS = 0x00020003;
    Record.ProductVersionMS = 0x00040005;
    Record.ProductVersionLS = 0x0006FFFE;
    const TVersionInfoResource VI(Record);
    EXPECT_EQ(VI.FileVersion(), QStringLiteral("65535.1.2.3"));
    EXPECT_EQ(VI.ProductVersion(), QStringLiteral("4.5.6.65534"));
}

TEST(VersionInfo, MissingEntryAndMissingRecordReadAsEmpty)
{
    // The empty list selects "040904E4", which exists but holds only "ProductName", so it is the
    // entry that is missing here and not the table.
    const TVersionInfoResource WithRecord(RecordWithTables({}));
    EXPECT_TRUE(WithRecord.StringEntry(QStringLiteral("Comments")).isEmpty());

    const TVersionInfoResource WithoutRecord(std::nullopt);
    EXPECT_TRUE(WithoutRecord.FileVersion().isEmpty());
    EXPECT_TRUE(WithoutRecord.ProductVersion().isEmpty());
    EXPECT_TRUE(WithoutRecord.StringEntry(QStringLiteral("ProductName")).isEmpty());
}

// The program's record carries the project version and the entries the build was given.
TEST(VersionInfo, ProgramRecordComesFromTheBuild)
{
    // Without an argument the object reads the running program's own record, whereas std::nullopt
    // above means no record.
    const TVersionInfoResource VI;
    // QStringLiteral needs a literal at compile time, so each EXPECTED_ macro must expand to a
    // quoted string.
    EXPECT_EQ(VI.FileVersion(), QStringLiteral(EXPECTED_VERSION));
    EXPECT_EQ(VI.ProductVersion(), QStringLiteral(EXPECTED_VERSION));
    EXPECT_EQ(VI.StringEntry(QStringLiteral("ProductName")), QStringLiteral(EXPECTED_PRODUCT_NAME));
    EXPECT_EQ(VI.StringEntry(QStringLiteral("Comments")), QStringLiteral(EXPECTED_COMMENTS));
    EXPECT_EQ(VI.StringEntry(QStringLiteral("LegalCopyright")), QStringLiteral(EXPECTED_COPYRIGHT));
    EXPECT_EQ(VI.StringEntry(QStringLiteral("Web site")), QStringLiteral(EXPECTED_WEB_SITE));
}
