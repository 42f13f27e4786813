// The real credential store: a round trip through the Secret Service of a throwaway
// gnome-keyring, the answer when no session bus can be reached at all, and a service that
// never answers.
#include "KeychainCredentialStore.h"
#include "SilentSecretService.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Drives a TKeychainCredentialStore through Save, Load and Forget under one key and checks the
// status that comes back. The round trip needs a working service, while the unreachable case sets
// up nothing itself and relies on the surroundings having no session bus. Where no answer can
// come, the elapsed time shows whether a call waited.
const std::string kKey = "Software/Keldor/settings_keychain_test";

TEST(KeychainRoundTrip, SavesLoadsAndForgetsASecret)
{
    TKeychainCredentialStore store;
    // Non-ASCII UTF-8, a space and a control byte must come back byte for byte.
    const std::string secret = "p\xC3\xA4ss word\x01";
    ASSERT_EQ(store.Save(kKey, secret), TCredentialStatus::Done);
    const TLoadedCredential loaded = store.Load(kKey);
    EXPECT_EQ(loaded.Status, TCredentialStatus::Done);
    EXPECT_EQ(loaded.Secret, secret);

    EXPECT_EQ(store.Forget(kKey), TCredentialStatus::Done);
    EXPECT_EQ(store.Load(kKey).Status, TCredentialStatus::NotFound);
    // Forgetting a key that is already gone still counts as Done.
    EXPECT_EQ(store.Forget(kKey), TCredentialStatus::Done);
}

TEST(KeychainUnreachable, EveryCallAnswersUnreachableWithoutWaitingForTheTimeout)
{
    TKeychainCredentialStore store(QStringLiteral("Orvanta"), 20s);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(store.Save(kKey, "secret"), TCredentialStatus::Unreachable);
    EXPECT_EQ(store.Load(kKey).Status, TCredentialStatus::Unreachable);
    EXPECT_EQ(store.Forget(kKey), TCredentialStatus::Unreachable);
    // Three calls within 10 seconds prove that none of them sat out the timeout of 20 seconds.
    EXPECT_LT(elapsed.elapsed(), 10000);
}

TEST(KeychainSilent, AServiceThatNeverAnswersCostsOneTimeoutOnly)
{
    SilentSecretService service;
    ASSERT_TRUE(service.Register());
    TKeychainCredentialStore store(QStringLiteral("Orvanta"), 500ms);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(store.Save(kKey, "secret"), TCredentialStatus::Unreachable);
    EXPECT_GE(elapsed.elapsed(), 500);
    elapsed.restart();
    // The same store object is used on purpose: after one timeout it must answer at once, both
    // calls together taking less than 100 of the 500 ms.
    EXPECT_EQ(store.Load(kKey).Status, TCredentialStatus::Unreachable);
    EXPECT_EQ(store.Forget(kKey), TCredentialStatus::Unreachable);
    EXPECT_LT(elapsed.elapsed(), 100);
}

} // namespace
