// Orvanta: shows where the space on an FTP site goes.
#include "KeychainCredentialStore.h"
#include "ProgramForms.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/orvanta.png"));
    TProgramForms forms(std::make_unique<TKeychainCredentialStore>());
    forms.FormMain->show();
    return QApplication::exec();
}
