// The credential store through QtKeychain: Secret Service or KWallet on Linux, the Credential
// Manager on Windows, the Keychain on macOS. Never falls back to a plain-text file of its own.
#pragma once

#include "CredentialStore.h"

#include <QString>

#include <chrono>

// Each call waits for its job in a local event loop that takes no user input. A job that does
// not finish in time counts as unreachable, and so does every later call of this object, so
// that a hung service costs the wait only once.
class TKeychainCredentialStore : public TCredentialStore {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    // Entries are filed under Service; each call names its entry by its key.
    explicit TKeychainCredentialStore(QString Service = QStringLiteral("Orvanta"),
                                      std::chrono::milliseconds Timeout = kDefaultTimeout);

    TCredentialStatus Save(const std::string& Key, const std::string& Secret) override;
    TLoadedCredential Load(const std::string& Key) override;
    TCredentialStatus Forget(const std::string& Key) override;

private:
    QString Service;
    std::chrono::milliseconds Timeout;
    bool TimedOut = false;
};
