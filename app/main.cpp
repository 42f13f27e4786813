// Orvanta: shows where the space on an FTP site goes.
#include "KeychainCredentialStore.h"
#include "ProgramForms.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TProgramForms forms(std::make_unique<TKeychainCredentialStore>());
    forms.FormMain->show();
    const int result = QApplication::exec();
    return result;
}
