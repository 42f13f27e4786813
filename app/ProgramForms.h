// The program's four forms, made in the order the program relies on: the main window first,
// so that closing it ends the program, then the site details, About and allowed space dialogs.
#pragma once

#include "AboutForm.h"
#include "MainForm.h"
#include "OpenForm.h"
#include "SpaceForm.h"

#include <memory>

struct TProgramForms {
    explicit TProgramForms(std::unique_ptr<TCredentialStore> Credentials);
    // The dialogs go first: the main window writes the settings as it is destroyed.
    std::unique_ptr<TFormMain> FormMain;
    std::unique_ptr<TFormOpenFTP> FormOpenFTP;
    std::unique_ptr<TAboutBoxKeldor1> AboutBox;
    std::unique_ptr<TFormSpace> FormSpace;
};
