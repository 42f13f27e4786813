// Where the FTP password lives while "SavePW" is on: in the operating system's credential
// store under the settings key path, with "PW" left empty. Only when no credential store can
// be reached is it kept scrambled in "PW" instead, and the user is told so once.
#pragma once

#include "CredentialStore.h"
#include "RegistryVariables.h"

#include <QString>

#include <functional>
#include <memory>

// Owns its credential store; ScrambledPW is the "PW" settings variable, owned by the caller,
// which must outlive this object. The plain password is handed back to the caller only.
class TSavedPassword {
public:
    using TNoticeEvent = std::function<void(const QString& Text)>;

    // The text passed to OnNotice the first time no credential store can be reached.
    static const QString kFallbackNotice;

    TSavedPassword(std::unique_ptr<TCredentialStore> Credentials, TRegistryString& ScrambledPW,
                   TNoticeEvent OnNotice);

    // Keeps Password for the next run.
    void Save(const std::string& Password);
    // The password kept by Save, or the empty text. A password still found in "PW" while the
    // credential store works is moved there and "PW" cleared.
    std::string Load();
    // Drops the kept password from both places.
    void Forget();

private:
    void Notice();

    std::unique_ptr<TCredentialStore> Credentials;
    TRegistryString& ScrambledPW;
    TNoticeEvent OnNotice;
    bool Noticed = false;
};
