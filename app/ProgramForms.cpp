// The program's forms; see ProgramForms.h.
#include "ProgramForms.h"

#include "CredentialStore.h"
#include "VersInfo.h"

// Makes the main window first, since each dialog's constructor takes it, then gives it pointers to
// the finished dialogs.
TProgramForms::TProgramForms(std::unique_ptr<TCredentialStore> Credentials)
{
    FormMain = std::make_unique<TFormMain>(std::move(Credentials), TVersionInfoResource());
    FormOpenFTP = std::make_unique<TFormOpenFTP>(FormMain.get());
    AboutBox = std::make_unique<TAboutBoxKeldor1>(FormMain.get());
    FormSpace = std::make_unique<TFormSpace>(FormMain.get());
    // get() passes no ownership: the unique_ptr members here still free the dialogs.
    FormMain->FormOpenFTP = FormOpenFTP.get();
    FormMain->AboutBox = AboutBox.get();
    FormMain->FormSpace = FormSpace.get();
}
