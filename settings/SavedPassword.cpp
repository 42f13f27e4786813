// The saved password: the credential store first, the scrambled place as the fallback.
#include "SavedPassword.h"

#include "PasswordScrambler.h"

#include <QCoreApplication>

// Translated when said: a translation is installed only after this text is made.
const QString TSavedPassword::kFallbackNotice = QString::fromUtf8(
    QT_TRANSLATE_NOOP("TSavedPassword", "No credential store could be reached: the password is "
                                        "saved scrambled in the settings file instead"));

TSavedPassword::TSavedPassword(std::unique_ptr<TCredentialStore> Credentials, TNoticeEvent OnNotice)
    : Credentials(std::move(Credentials)), OnNotice(std::move(OnNotice))
{
}

void TSavedPassword::Save(const TPasswordPlace& Place, const std::string& Password)
{
    if (Credentials->Save(Place.Key, Password) == TCredentialStatus::Done) {
        Place.Scrambled.clear();
        return;
    }
    Place.Scrambled = ScramblePassword(Password);
    Notice();
}

std::string TSavedPassword::Load(const TPasswordPlace& Place, const std::string& FormerKey)
{
    if (!Place.Scrambled.empty()) {
        const std::string password = ScramblePassword(Place.Scrambled);
        if (Credentials->Save(Place.Key, password) == TCredentialStatus::Done)
            Place.Scrambled.clear();
        else
            Notice();
        return password;
    }
    TLoadedCredential loaded = Credentials->Load(Place.Key);
    if (loaded.Status == TCredentialStatus::NotFound && !FormerKey.empty()) {
        loaded = Credentials->Load(FormerKey);
        if (loaded.Status == TCredentialStatus::Done &&
            Credentials->Save(Place.Key, loaded.Secret) == TCredentialStatus::Done)
            Credentials->Forget(FormerKey);
    }
    if (loaded.Status == TCredentialStatus::Unreachable) Notice();
    return std::move(loaded.Secret);
}

void TSavedPassword::Forget(const TPasswordPlace& Place)
{
    Credentials->Forget(Place.Key);
    Place.Scrambled.clear();
}

void TSavedPassword::Notice()
{
    // Without a handler Noticed stays false, as nobody was told.
    if (Noticed || !OnNotice) return;
    Noticed = true;
    // The untranslated text is itself the key by which the translation is looked up.
    OnNotice(QCoreApplication::translate("TSavedPassword", kFallbackNotice.toUtf8().constData()));
}
