// The settings variables on a temporary store: first run, loading every kind of stored value,
// broken files, and what reaches the file at exit.
#include "RegistryVariables.h"
#include "JsonFileStore.h"
#include "SettingsKeyPath.h"
#include "TempSettingsHome.h"

#include <QJsonArray>

#include <memory>
#include <vector>

namespace {

// The test program is the executable whose settings these are.
const QString kProgram = QStringLiteral("settings_registry_test");

// The eleven values of the main window, in its order.
struct TMainWindowSettings {
    // A member loads its value under this name when constructed and writes it back when destroyed.
    // Creating the struct therefore plays the start of the program, and destroying it the exit.
    TRegistryInteger Units{"Units", 1};
    TRegistryString Host{"Host", "ftp.example.com"};
    TRegistryString User{"User", "first.last"};
    TRegistryString Root{"Root", "/"};
    TRegistryInteger BytesAllowed{"BytesAllowed", 0};
    TRegistryInteger ClusterSize{"ClusterSize", 0};
    TRegistryBoolean IncludeFolders{"IncludeFolders", false};
    TRegistryBoolean SavePW{"SavePW", false};
    TRegistryString PW{"PW", ""};
    TRegistryString Proxy{"Proxy", ""};
    TRegistryInteger ProxyPort{"ProxyPort", 80};
};

using RegistryVariables = TempSettingsHome;

TEST_F(RegistryVariables, FirstRunUsesDefaultsAndWritesEveryValueOnlyAtExit)
{
    const QString file = SettingsFile(kProgram);
    // Held by pointer so that the test decides when the values are destroyed and thus written.
    auto settings = std::make_unique<TMainWindowSettings>();
    EXPECT_EQ(settings->Units.KeyPath, "Software/Keldor/" + kProgram.toStdString());
    EXPECT_EQ(settings->Units.Value, 1);
    EXPECT_EQ(settings->Host.Value, "ftp.example.com");
    EXPECT_EQ(settings->Root.Value, "/");
    EXPECT_FALSE(settings->SavePW.Value);
    EXPECT_EQ(settings->ProxyPort.Value, 80);

    settings->Units.Value = 2;
    settings->SavePW.Value = true;
    // Checks the folder around the file, so even an empty settings folder would fail here.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path())) << "nothing is created at start";

    settings.reset();
    // Two values were changed above, the others are defaults, and they are written all the same.
    // Booleans go into the file as the numbers 0 and 1.
    const QJsonObject expected{{"Units", 2},
                               {"Host", "ftp.example.com"},
                               {"User", "first.last"},
                               {"Root", "/"},
                               {"BytesAllowed", 0},
                               {"ClusterSize", 0},
                               {"IncludeFolders", 0},
                               {"SavePW", 1},
                               {"PW", ""},
                               {"Proxy", ""},
                               {"ProxyPort", 80}};
    EXPECT_EQ(ReadValues(file), expected);
    // Readable by a person: one value a line.
    EXPECT_TRUE(ReadFile(file).contains("\n    \"Units\": 2,\n"));
    // It may come to hold a scrambled password: nobody but its owner may read it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(file) & others, QFileDevice::Permissions());
}

enum class TKind { Boolean, Integer, String };

// Loaded and Written are separate because a boolean is true or false in memory but 1 or 0 in the
// file: a stored 2 loads as true and is written back as 1.
struct TLoadCase {
    const char* Name;
    TKind Kind;
    QByteArray Stored; // the JSON text of the stored value; empty for a missing value
    // Must suit Kind, since LoadAndSave converts it with toBool, toInt or toString.
    QJsonValue Default;
    QJsonValue Loaded;  // Value after construction
    QJsonValue Written; // what the file holds after destruction
};

class LoadValue : public TempSettingsHome, public ::testing::WithParamInterface<TLoadCase> {};

// Loads the value "V" of the given kind and reports it as JSON; destroys it before returning.
QJsonValue LoadAndSave(TKind Kind, const QJsonValue& Default)
{
    switch (Kind) {
    case TKind::Boolean:
        // The result is made from Value first, and the temporary is destroyed at the end of this
        // statement. So the file is already rewritten when the caller gets the result; the other
        // two cases rely on the same order.
        return TRegistryBoolean("V", Default.toBool()).Value;
    case TKind::Integer:
        return TRegistryInteger("V", Default.toInt()).Value;
    case TKind::String:
        return QString::fromStdString(TRegistryString("V", Default.toString().toStdString()).Value);
    }
    return {};
}

TEST_P(LoadValue, LoadsOrKeepsTheDefaultAndRewritesInItsOwnType)
{
    const TLoadCase& c = GetParam();
    const QString file = SettingsFile(kProgram);
    // An empty Stored leaves "V" out altogether. With "3" the file reads {"V": 3, "Other": [1,
    // 2]}.
    const QByteArray stored = c.Stored.isEmpty() ? "" : "\"V\": " + c.Stored + ", ";
    WriteFile(file, "{" + stored + "\"Other\": [1, 2]}");

    // Must run before the file is read below, as this one call both loads the value and rewrites
    // it.
    EXPECT_EQ(LoadAndSave(c.Kind, c.Default), c.Loaded);

    const QJsonObject values = ReadValues(file);
    EXPECT_EQ(values.value("V"), c.Written);
    EXPECT_EQ(values.value("Other"), QJsonValue(QJsonArray{1, 2})) << "other values are kept";
}

// A value of the wrong type is not converted: the default is loaded and then overwrites it, so
// text stored as 5 ends up as "dflt". The smallest 32-bit integer is accepted, while 4294967296,
// which would be 0 if cut to 32 bits, gives the default 7, and 1.5 is not rounded. A null keeps an
// integer's default but empties a text, and a text ends at its first zero character. The names
// become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, LoadValue,
    ::testing::Values(TLoadCase{"MissingInteger", TKind::Integer, "", 1, 1, 1},
                      TLoadCase{"Integer", TKind::Integer, "3", 1, 3, 3},
                      TLoadCase{"NegativeInteger", TKind::Integer, "-2147483648", 1, -2147483648.0,
                                -2147483648.0},
                      TLoadCase{"IntegerStoredAsText", TKind::Integer, "\"2\"", 1, 1, 1},
                      TLoadCase{"IntegerBeyond32Bits", TKind::Integer, "4294967296", 7, 7, 7},
                      TLoadCase{"FractionalInteger", TKind::Integer, "1.5", 7, 7, 7},
                      TLoadCase{"IntegerWithoutData", TKind::Integer, "null", 7, 7, 7},
                      TLoadCase{"BooleanStoredAs2", TKind::Boolean, "2", false, true, 1},
                      TLoadCase{"BooleanStoredAs0", TKind::Boolean, "0", true, false, 0},
                      TLoadCase{"BooleanStoredAsJsonTrue", TKind::Boolean, "true", false, false, 0},
                      TLoadCase{"BooleanStoredAsText", TKind::Boolean, "\"1\"", false, false, 0},
                      TLoadCase{"MissingText", TKind::String, "", "dflt", "dflt", "dflt"},
                      TLoadCase{"Text", TKind::String, "\"ftp.b\\u00fccher.example\"", "dflt",
                                "ftp.b\u00fccher.example", "ftp.b\u00fccher.example"},
                      TLoadCase{"TextStoredAsNumber", TKind::String, "5", "dflt", "dflt", "dflt"},
                      TLoadCase{"TextWithZeroInside", TKind::String, "\"ab\\u0000cd\"", "dflt",
                                "ab", "ab"},
                      TLoadCase{"TextWithoutData", TKind::String, "null", "dflt", "", ""},
                      TLoadCase{"EmptyText", TKind::String, "\"\"", "/", "", ""},
                      TLoadCase{"TextStoredAsObject", TKind::String, "{}", "dflt", "dflt", "dflt"}),
    [](const auto& info) { return std::string(info.param.Name); });

using BrokenFile = TempSettingsHome;

TEST_F(BrokenFile, LoadsDefaultsAndIsReplacedByAWholeFileAtExit)
{
    const QString file = SettingsFile(kProgram);
    // A cut-off object, an array at the top level, an empty file and bytes that are no JSON. The 3
    // in the first one is not rescued; the default 1 is loaded.
    for (const QByteArray& content : {QByteArray("{\"Units\": 3"), QByteArray("[1, 2]"),
                                      QByteArray(""), QByteArray("\xff\xfe garbage")}) {
        SCOPED_TRACE(content.toStdString());
        WriteFile(file, content);
        {
            // The inner block ends the variable's life, and with it writes the file, before the
            // check below.
            TRegistryInteger units("Units", 1);
            EXPECT_EQ(units.Value, 1);
            units.Value = 4;
        }
        EXPECT_EQ(ReadValues(file), QJsonObject({{"Units", 4}}));
    }
}

TEST_F(BrokenFile, AFolderInPlaceOfTheFileCountsAsMissingAndIsLeftAlone)
{
    const QString file = SettingsFile(kProgram);
    ASSERT_TRUE(QDir().mkpath(file));
    {
        TRegistryString host("Host", "dflt");
        EXPECT_EQ(host.Value, "dflt");
        // This change is lost without an exception, because the folder stands where the file would
        // have to be written.
        host.Value = "changed";
    }
    EXPECT_TRUE(QFileInfo(file).isDir());
}

using StoreWrites = TempSettingsHome;

TEST_F(StoreWrites, EveryValueIsWrittenAtExitSoTheLastToExitWins)
{
    const QString file = SettingsFile(kProgram);
    WriteFile(file, R"({"Units": 2})");
    auto units = std::make_unique<TRegistryInteger>("Units", 1);
    EXPECT_EQ(units->Value, 2);
    // Another copy of the program exits in between with another value.
    WriteFile(file, R"({"Units": 3})");
    EXPECT_EQ(units->Value, 2) << "loaded once, at construction";
    units.reset();
    // The 3 of the other copy is overwritten by the 2 loaded earlier, although this copy never
    // changed the value.
    EXPECT_EQ(ReadValues(file).value("Units"), 2);
}

TEST(StoreLocation, TheKeyPathNamesAFileUnderTheRootWithoutTheSoftwareBranch)
{
    const TJsonFileStore store("/cfg");
    EXPECT_EQ(store.FileForKey("Software/Keldor/orvanta"), "/cfg/Keldor/orvanta.json");
    // The .json is appended and does not replace what follows the last dot, so ".chart" stays in
    // the file name.
    EXPECT_EQ(store.FileForKey("Software/Keldor/space.chart"), "/cfg/Keldor/space.chart.json");
    // A key with nothing below the branch names no file, and the answer is an empty path. An empty
    // root gives the same.
    EXPECT_EQ(store.FileForKey("Software"), "");
    EXPECT_EQ(TJsonFileStore("").FileForKey("Software/Keldor/orvanta"), "");
}

TEST(StoreLocation, AStoreWithoutARootHoldsAndWritesNothing)
{
    TJsonFileStore store("");
    // Without a root there is no path to use: writing reports false and reading gives an empty
    // optional, neither of them an exception.
    EXPECT_FALSE(store.WriteValue("Software/Keldor/orvanta", "Units", 1));
    EXPECT_FALSE(store.ReadValue("Software/Keldor/orvanta", "Units").has_value());
}

struct TBaseNameCase {
    const char* Path;
    const char* BaseName;
};

class ExecutableBaseName : public ::testing::TestWithParam<TBaseNameCase> {};

TEST_P(ExecutableBaseName, CutsTheFolderAndTheLastExtension)
{
    // The leading :: is needed because the fixture class has the same name as the function under
    // test and would be found first.
    EXPECT_EQ(::ExecutableBaseName(GetParam().Path), GetParam().BaseName);
}

// Slash, backslash and a drive colon all end the folder part, and a dot in a folder name, as in
// orvanta.d, is no extension. Just the last extension goes, so "name.x.y" gives "name.x". For
// ".hidden" the whole name counts as the extension, which leaves an empty text.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecutableBaseName,
    ::testing::Values(TBaseNameCase{"C:\\Tools\\space.chart.exe", "space.chart"},
                      TBaseNameCase{"/usr/bin/orvanta", "orvanta"},
                      TBaseNameCase{"/opt/orvanta.d/orvanta", "orvanta"},
                      TBaseNameCase{"C:orvanta.exe", "orvanta"},
                      TBaseNameCase{"dir\\sub/name.x.y", "name.x"},
                      TBaseNameCase{"orvanta", "orvanta"}, TBaseNameCase{"/usr/bin/name.", "name"},
                      TBaseNameCase{"/usr/bin/.hidden", ""}));

} // namespace
