// Where a site's FTP password lives while its "SavePW" is on: in the operating system's
// credential store under the site's key, with its scrambled place left empty. Only when no
// credential store can be reached is it kept scrambled there instead, and the user is told so
// once.
#pragma once

#include "CredentialStore.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

// Where one site's password is kept: its credential store key, and its scrambled place in the
// settings (the "PW" value, or a saved site's), owned by the caller.
struct TPasswordPlace {
    std::string Key;
    std::string& Scrambled;
};

// Owns its credential store. The plain password is handed back to the caller only.
class TSavedPassword {
public:
    using TNoticeEvent = std::function<void(const QString& Text)>;

    // The text passed to OnNotice the first time no credential store can be reached.
    static const QString kFallbackNotice;

    TSavedPassword(std::unique_ptr<TCredentialStore> Credentials, TNoticeEvent OnNotice);

    // Keeps Password for the next run.
    void Save(const TPasswordPlace& Place, const std::string& Password);
    // The password kept by Save, or the empty text. A password still found scrambled while the
    // credential store works is moved there and its scrambled place cleared; so is one found
    // only under FormerKey, where an earlier version kept the one password it saved.
    std::string Load(const TPasswordPlace& Place, const std::string& FormerKey = {});
    // Drops the kept password from both places.
    void Forget(const TPasswordPlace& Place);

private:
    void Notice();

    std::unique_ptr<TCredentialStore> Credentials;
    TNoticeEvent OnNotice;
    bool Noticed = false;
};
