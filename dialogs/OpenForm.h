// The site details dialog: the site, login, start directory, key file (SFTP), endpoint and
// profile (S3) and proxy (plain FTP) to scan with, and whether the password is to be saved.
#pragma once

#include "NoEscapeDialog.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Kept for the whole run and shown with exec(). The caller sets the exchange fields before
// each showing and reads them back only after QDialog::Accepted ("Open site"); the dialog
// owns nothing but its widgets and never touches the settings store.
class TFormOpenFTP : public TNoEscapeDialog {
    Q_OBJECT
public:
    // The proxy port of a proxy field left without a number: the common port of web proxies.
    static constexpr int32_t kDefaultProxyPort = 80;

    explicit TFormOpenFTP(QWidget* Parent = nullptr);

    // Exchange fields. Site is "host[:port]" or a URL without login or folder (see SiteUrl.h).
    QString Password;  // plain text
    QString ProxyHost; // empty for none
    int32_t ProxyPortNumber = 0;
    QString Directory;         // returned with "/" for every "\"
    bool SavePassword = false; // kept current by the check box, even before "Open site"
    QString Site;
    QString UserName;
    QString KeyFile;  // SFTP: the private key to log in with; empty for the agent and ~/.ssh
    QString Endpoint; // S3: the service's URL; empty for the AWS variables, ~/.aws or AWS
    QString Profile;  // S3: the profile of ~/.aws; empty for AWS_PROFILE or "default"

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void CreateControls();
    void LayOutControls();
    void SetTabOrder();

    void FormShow();
    void SplitSiteUrl();
    void UpdateProtocolRows();
    void ButtonKeyFileClick();
    void ButtonOpenClick();
    void ButtonAnonClick();
    void CheckBoxSavePWClick();

    // False while FormShow fills the controls, so that setting the check box asks nothing.
    bool Ready = false;

    QLineEdit* EditSite = nullptr;
    QPushButton* ButtonAnon = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPass = nullptr;
    QCheckBox* CheckBoxSavePW = nullptr;
    QLineEdit* EditRoot = nullptr;
    QLineEdit* EditKeyFile = nullptr;
    QPushButton* ButtonKeyFile = nullptr;
    QLineEdit* EditEndpoint = nullptr;
    QLineEdit* EditProfile = nullptr;
    QLineEdit* EditProxy = nullptr;
    QLineEdit* EditProxyPort = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
