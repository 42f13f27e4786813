// The site details dialog: the site, login, start directory, key file (SFTP), endpoint and
// profile (S3) and proxy (plain FTP) to scan with, and whether the password is to be saved.
#pragma once

#include "NoEscapeDialog.h"
#include "SavedSites.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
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
    // Whether the host's cPanel is also asked for the account's quota, with this login, and
    // its address (empty for https://HOST:2083).
    bool AskCpanel = false;
    QString CpanelAddress;
    // The saved sites beside the fields, and the one the fields are of (-1: none). Choosing
    // another site keeps what the fields hold in the site left, all but its password and
    // "Save...", which count for the site opened only; on "Open site" the fields are also
    // kept in the site chosen. A site's saved password comes from SavedPasswordOf.
    std::vector<TSavedSite> Sites;
    int SiteIndex = -1;
    // The renamings of this showing, in order: each site's name before and after.
    std::vector<std::pair<std::string, std::string>> Renamed;
    std::function<QString(const TSavedSite& Site)> SavedPasswordOf;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void CreateControls();
    void LayOutControls();
    void SetTabOrder();

    void FormShow();
    void ShowFields();
    void SplitSiteUrl();
    void UpdateProtocolRows();
    void ButtonKeyFileClick();
    void ButtonOpenClick();
    void ButtonAnonClick();
    void CheckBoxSavePWClick();
    QLayout* CreateSiteList();
    void ShowSiteList();
    void KeepFieldsIn(int Index);
    void ShowSite(int Index);
    void ListSitesChange(int Row);
    void ButtonAddSiteClick();
    void ButtonRemoveSiteClick();
    void SiteNameEdited(QListWidgetItem* Item);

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
    QLineEdit* EditCpanel = nullptr;
    QCheckBox* CheckBoxCpanel = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QListWidget* ListSites = nullptr;
    QPushButton* ButtonAddSite = nullptr;
    QPushButton* ButtonRenameSite = nullptr;
    QPushButton* ButtonRemoveSite = nullptr;
};
