// The operating system's store for secrets, as the saved password needs it: save, load and
// forget one secret by key, synchronously.
#pragma once

#include <string>

enum class TCredentialStatus {
    Done,
    NotFound,   // the store works but holds nothing under the key
    Unreachable // no store, a refused or failed request, or no answer in time
};

struct TLoadedCredential {
    TCredentialStatus Status;
    std::string Secret; // only with Done
};

class TCredentialStore {
public:
    virtual ~TCredentialStore() = default;

    virtual TCredentialStatus Save(const std::string& Key, const std::string& Secret) = 0;
    virtual TLoadedCredential Load(const std::string& Key) = 0;
    // Done also when there was nothing to forget.
    virtual TCredentialStatus Forget(const std::string& Key) = 0;
};
