// The saved password: the credential store first, the scrambled "PW" value as the fallback.
#include "SavedPassword.h"

#include "PasswordScrambler.h"

#include <QCoreApplication>

// Translated when said: a translation is installed only after this text is made.
const QString TSavedPassword::kFallbackNotice = QString::fromUtf8(
    QT_TRANSLATE_NOOP("TSavedPassword", "No credential store could be reached: the password is "
                                        "saved scrambled in the settings file instead"));

TSavedPassword::TSavedPassword(std::unique_ptr<TCredentialStore> Credentials,
                               TRegistryString& ScrambledPW, TNoticeEvent OnNotice)
    : Credentials(std::move(Credentials)), ScrambledPW(ScrambledPW), OnNotice(std::move(OnNotice))
{
}

void TSavedPassword::Save(const std::string& Password)
{
    if (Credentials->Save(ScrambledPW.KeyPath, Password) == TCredentialStatus::Done) {
        // Load looks at this value first, so an old scrambled password left here would win over
        // the one just stored.
        ScrambledPW.Value.clear();
        return;
    }
    // Changes the variable in memory only; the settings file gets it when ScrambledPW is
    // destroyed.
    ScrambledPW.Value = ScramblePassword(Password);
    Notice();
}

std::string TSavedPassword::Load()
{
    if (!ScrambledPW.Value.empty()) {
        const std::string password = ScramblePassword(ScrambledPW.Value);
        // The scrambled copy is cleared only once the credential store has the password; until
        // then it is the one kept, and the next Load tries the move again.
        if (Credentials->Save(ScrambledPW.KeyPath, password) == TCredentialStatus::Done)
            ScrambledPW.Value.clear();
        else
            Notice();
        return password;
    }
    TLoadedCredential loaded = Credentials->Load(ScrambledPW.KeyPath);
    // NotFound is an ordinary answer, meaning no password was kept, and gives the empty text
    // without a notice.
    if (loaded.Status == TCredentialStatus::Unreachable) Notice();
    return std::move(loaded.Secret);
}

void TSavedPassword::Forget()
{
    Credentials->Forget(ScrambledPW.KeyPath);
    ScrambledPW.Value.clear();
}

void TSavedPassword::Notice()
{
    // Without a handler Noticed stays false, as nobody was told.
    if (Noticed || !OnNotice) return;
    Noticed = true;
    // The untranslated text is itself the key by which the translation is looked up.
    OnNotice(QCoreApplication::translate("TSavedPassword", kFallbackNotice.toUtf8().constData()));
}
