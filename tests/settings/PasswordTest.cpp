// The password scrambler, its key setting, and where a saved password goes with and without a
// reachable credential store.
#include "MemoryCredentialStore.h"
#include "PasswordScrambler.h"
#include "RegistryVariables.h"
#include "SavedPassword.h"
#include "TempSettingsHome.h"

#include <QStringList>

#include <memory>

namespace {

// Bytes of 128 and more fail this test whether char is signed or not: they are either negative or
// above 126.
bool IsPrintable(char ch) { return ch >= 32 && ch <= 126; }

// The 95 characters from the space to the tilde, in order.
std::string AllPrintable()
{
    std::string text;
    for (char ch = 32; ch <= 126; ++ch)
        text += ch;
    return text;
}

// PasswordKey reads the variable when it is called, so a value left set would change the key for
// the tests that run later in this process. TearDown also runs after a failed assertion.
class KeyFromEnvironment : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv(kPasswordKeyVariable); }
};

TEST(ScramblePassword, TheEmptyTextStaysEmpty) { EXPECT_EQ(ScramblePassword(""), ""); }

TEST(ScramblePassword, EveryPrintableCharacterComesBackAtEveryKeyPosition)
{
    // The second key mixes bytes that leave characters alone (0x00, 0x80, 0xFF) with ones that
    // push some results out of the printable range.
    const TPasswordKey keys[] = {PasswordKey(), {0x00, 0x7F, 0x80, 0xFF, 0x20, 0x40, 0x01, 0x5A}};
    for (const TPasswordKey& key : keys) {
        for (char ch = 32; ch <= 126; ++ch) {
            const std::string text(8, ch); // positions 1..8 use K[1]..K[7], K[0]
            const std::string scrambled = ScramblePassword(text, key);
            ASSERT_EQ(scrambled.size(), text.size());
            // A combination that is not printable is dropped and the character kept: 'a' (0x61)
            // with 0x7F gives 0x1E, so it stays 'a'. The same happens on the way back, which is
            // why scrambling twice restores the text.
            for (size_t i = 0; i < text.size(); ++i)
                EXPECT_TRUE(IsPrintable(scrambled[i]) || scrambled[i] == text[i]);
            EXPECT_EQ(ScramblePassword(scrambled, key), text) << "character " << int(ch);
        }
    }
}

TEST(ScramblePassword, SeventeenCharactersWalkTheKeyFromK1)
{
    // All eight bytes differ and each gives a printable result with 'a', so a wrong index shows
    // up. K[1] to K[7] and then K[0] give "`cbedgfq"; seventeen characters go through that twice
    // and begin a third time.
    const TPasswordKey key = {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    const int expectedKeyIndex[17] = {1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1};
    const std::string text(17, 'a');
    std::string expected;
    for (int index : expectedKeyIndex)
        expected += char('a' ^ key[index]);
    EXPECT_EQ(ScramblePassword(text, key), expected);
}

TEST(ScramblePassword, KeyBytesOfZeroOrAbove127LeaveEveryCharacterAlone)
{
    // Zero changes nothing in an exclusive or, and a byte above 127 sets the top bit of an ASCII
    // character, which takes it out of the printable range.
    const TPasswordKey key = {0x00, 0x00, 0x80, 0x00, 0xFF, 0x00, 0x00, 0x00};
    const std::string text = AllPrintable();
    EXPECT_EQ(ScramblePassword(text, key), text);
    // A non-ASCII password stays valid UTF-8 in the settings file.
    const TPasswordKey high = {0xC0, 0x80, 0x83, 0xFF, 0xA9, 0x80, 0x80, 0x80};
    const std::string accented = "\xC3\xA9t\xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(ScramblePassword(accented, high), accented);
}

TEST(ScramblePassword, ACharacterOutsideThePrintableRangeBecomesItsPrintableCombination)
{
    // The first character meets K[1] = 0x2A, which turns the leading 'a' (0x61) into 'K' (0x4B) in
    // the lines below. The second character meets 0x01.
    const TPasswordKey key = {0x01, 0x2A, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    EXPECT_EQ(ScramblePassword("\n", key), " ");                // 0x0A ^ 0x2A
    EXPECT_EQ(ScramblePassword("a\x7F", key), "K~");            // 0x7F ^ 0x01
    EXPECT_EQ(ScramblePassword("a\x01", key), "K\x01");         // 0x00 is not printable
    EXPECT_EQ(ScramblePassword("a\xC3\xA9", key), "K\xC3\xA9"); // bytes of 128 and more stay
}

TEST(ScramblePassword, TheBuiltInKeyChangesNearlyEveryPrintableCharacterAtEachPosition)
{
    const TPasswordKey key = PasswordKey();
    const std::string printable = AllPrintable();
    for (size_t position = 1; position <= key.size(); ++position) {
        int changed = 0;
        for (char ch : printable) {
            // The filler moves ch to the position under test, so that back() is ch combined with
            // that position's key byte; position 8 uses K[0]. Up to five of the 95 characters may
            // stay as they are, because their combination is not printable.
            const std::string text = std::string(position - 1, 'a') + ch;
            changed += ScramblePassword(text, key).back() != ch;
        }
        EXPECT_GE(changed, 90) << "position " << position;
    }
}

TEST_F(KeyFromEnvironment, SixteenHexDigitsReplaceTheBuiltInKey)
{
    // A value inherited from the shell would otherwise be taken for the built-in key.
    qunsetenv(kPasswordKeyVariable);
    const TPasswordKey builtIn = PasswordKey();
    // A byte of zero or above 127 would leave its positions unscrambled.
    for (const uint8_t byte : builtIn)
        EXPECT_TRUE(byte >= 1 && byte <= 127);

    qputenv(kPasswordKeyVariable, "0102030405060a7F");
    EXPECT_EQ(PasswordKey(), (TPasswordKey{1, 2, 3, 4, 5, 6, 10, 127}));
    EXPECT_EQ(ScramblePassword("abc"), ScramblePassword("abc", PasswordKey()));
    EXPECT_NE(ScramblePassword("abc"), ScramblePassword("abc", builtIn));

    // A malformed value is refused as a whole, never used in part: 14 digits, 18 digits, a letter
    // that is no hex digit, and a space that makes up the right length of 16.
    for (const char* malformed :
         {"", "01020304050607", "010203040506070809", "0102030405060z08", " 102030405060708"}) {
        qputenv(kPasswordKeyVariable, malformed);
        EXPECT_EQ(PasswordKey(), builtIn) << '"' << malformed << '"';
    }
}

// The "PW" settings variable of this test program, a fake credential store and the notices.
class SavedPasswordTest : public TempSettingsHome {
protected:
    void SetUp() override
    {
        // The base comes first, so that the temporary home is in place before the settings
        // variable is created.
        TempSettingsHome::SetUp();
        PW = std::make_unique<TRegistryString>("PW", "");
        auto credentials = std::make_unique<TMemoryCredentialStore>();
        // The pointer is taken before the store is moved into Saved, as the local unique_ptr is
        // null after that.
        Credentials = credentials.get();
        Saved = std::make_unique<TSavedPassword>(std::move(credentials),
                                                 [this](const QString& text) { Notices << text; });
    }

    // Ends the run: the settings file then holds what the program leaves behind.
    QByteArray SettingsFileAtExit()
    {
        // A settings variable is saved when it is destroyed, so the file is read only after PW is
        // reset. Place() and Credentials must not be used after this call.
        Saved.reset();
        PW.reset();
        return ReadFile(SettingsFile("settings_password_test"));
    }

    // The one password an earlier version saved: under the key path, scrambled in "PW".
    TPasswordPlace Place() const { return {PW->KeyPath, PW->Value}; }

    std::unique_ptr<TRegistryString> PW;
    // Not owned: it points into the store that Saved holds and is valid only as long as Saved is.
    TMemoryCredentialStore* Credentials = nullptr;
    std::unique_ptr<TSavedPassword> Saved;
    QStringList Notices;
};

TEST_F(SavedPasswordTest, GoesToTheCredentialStoreUnderTheKeyPathAndNotToPW)
{
    // Place() makes a new TPasswordPlace for each call. It refers to PW->Value and does not copy
    // it, which is how Save and Load can change the setting through a temporary.
    Saved->Save(Place(), "s3cret!");
    EXPECT_EQ(Credentials->Secrets, (std::map<std::string, std::string>{
                                        {"Software/Keldor/settings_password_test", "s3cret!"}}));
    EXPECT_EQ(PW->Value, "");
    EXPECT_EQ(Saved->Load(Place()), "s3cret!");

    Saved->Forget(Place());
    EXPECT_TRUE(Credentials->Secrets.empty());
    EXPECT_EQ(Saved->Load(Place()), "");
    EXPECT_TRUE(Notices.isEmpty());
    const QByteArray file = SettingsFileAtExit();
    EXPECT_EQ(QJsonDocument::fromJson(file).object(), QJsonObject({{"PW", ""}}));
}

TEST_F(SavedPasswordTest, FallsBackToTheScrambledPWAndSaysSoOnce)
{
    Credentials->Reachable = false;
    Saved->Save(Place(), "s3cret!");
    EXPECT_EQ(PW->Value, ScramblePassword("s3cret!"));
    EXPECT_NE(PW->Value, "s3cret!");
    EXPECT_EQ(Saved->Load(Place()), "s3cret!");
    // Save and Load both met the unreachable store, yet there is one notice.
    EXPECT_EQ(Notices, QStringList{TSavedPassword::kFallbackNotice});

    const QByteArray file = SettingsFileAtExit();
    EXPECT_FALSE(file.contains("s3cret"));
    EXPECT_EQ(QJsonDocument::fromJson(file).object().value("PW"),
              QString::fromStdString(ScramblePassword("s3cret!")));
}

TEST_F(SavedPasswordTest, APasswordLeftInPWMovesToTheCredentialStore)
{
    PW->Value = ScramblePassword("old pass");
    // This Load unscrambles the setting, puts the password in the store and empties the setting.
    // The second Load below can therefore have it only from the store.
    EXPECT_EQ(Saved->Load(Place()), "old pass");
    EXPECT_EQ(Credentials->Secrets.at(PW->KeyPath), "old pass");
    EXPECT_EQ(PW->Value, "");
    EXPECT_EQ(Saved->Load(Place()), "old pass");
    EXPECT_TRUE(Notices.isEmpty());
}

TEST_F(SavedPasswordTest, APasswordInPWStaysThereWhileNoCredentialStoreAnswers)
{
    Credentials->Reachable = false;
    PW->Value = ScramblePassword("old pass");
    EXPECT_EQ(Saved->Load(Place()), "old pass");
    // The move did not succeed, so the setting must keep its value: it is the only copy of the
    // password.
    EXPECT_EQ(PW->Value, ScramblePassword("old pass"));
    EXPECT_EQ(Notices.size(), 1);

    // Forget empties the setting even when the store cannot be reached.
    Saved->Forget(Place());
    EXPECT_EQ(PW->Value, "");
}

TEST_F(SavedPasswordTest, APasswordUnderTheFormerKeyMovesToTheSitesKey)
{
    Credentials->Secrets[PW->KeyPath] = "old pass";
    // The place refers to this string, so it has to outlive site.
    std::string scrambled;
    const TPasswordPlace site{PW->KeyPath + "/tester@ftp.example.com", scrambled};
    EXPECT_EQ(Saved->Load(site), "");
    // Without the former key the password is not found. With it, the password is stored under the
    // site's key and the former entry is removed, as the comparison of the whole map shows.
    EXPECT_EQ(Saved->Load(site, PW->KeyPath), "old pass");
    EXPECT_EQ(Credentials->Secrets, (std::map<std::string, std::string>{{site.Key, "old pass"}}));
    EXPECT_EQ(Saved->Load(site, PW->KeyPath), "old pass");

    // A site's own password wins over a former one.
    Credentials->Secrets[PW->KeyPath] = "older";
    // The site's own key is looked up first, so the former entry does not replace it.
    EXPECT_EQ(Saved->Load(site, PW->KeyPath), "old pass");
    EXPECT_TRUE(Notices.isEmpty());
}

} // namespace
