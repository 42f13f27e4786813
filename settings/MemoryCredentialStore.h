// A credential store held in memory, for tests of what uses one: it can be switched to behave
// as if no store could be reached.
#pragma once

#include "CredentialStore.h"

#include <map>

class TMemoryCredentialStore : public TCredentialStore {
public:
    TCredentialStatus Save(const std::string& Key, const std::string& Secret) override
    {
        if (!Reachable) return TCredentialStatus::Unreachable;
        Secrets[Key] = Secret;
        return TCredentialStatus::Done;
    }

    TLoadedCredential Load(const std::string& Key) override
    {
        if (!Reachable) return {TCredentialStatus::Unreachable, {}};
        const auto found = Secrets.find(Key);
        if (found == Secrets.end()) return {TCredentialStatus::NotFound, {}};
        return {TCredentialStatus::Done, found->second};
    }

    TCredentialStatus Forget(const std::string& Key) override
    {
        if (!Reachable) return TCredentialStatus::Unreachable;
        Secrets.erase(Key);
        return TCredentialStatus::Done;
    }

    bool Reachable = true;
    std::map<std::string, std::string> Secrets;
};
