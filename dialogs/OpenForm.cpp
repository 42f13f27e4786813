// The site details dialog; see OpenForm.h.
#include "OpenForm.h"

#include "AnonymousLogin.h"
#include "SiteError.h"
#include "SiteUrl.h"
#include "TextRules.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Fills a form from the exchange fields and hands it back through them when the user opens a site.
// A saved site takes the same way in: its record goes into the exchange fields and from there into
// the controls. When the user leaves it for another, the controls are written straight to its
// record. The list and the fields share SiteIndex, the record the fields belong to, so the fields
// must be saved before it moves. Ready is false while code fills the controls, which keeps the
// slots from taking those changes for the user's.
constexpr int kEditWidth = 200;
constexpr int kPortEditWidth = 60;
constexpr int kSiteListWidth = 160;

// Makes a password edit show "*" for every character, whatever the style would draw.
class TAsteriskEchoStyle : public QProxyStyle {
public:
    // Only this one hint is answered here; the others go on to the base style, so the edit
    // otherwise looks like its neighbours. The hint's value is the code of the character to draw.
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        if (Hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

// Takes its argument by value, since replace() works in place: the caller's own string stays as it
// was. "pub\tmp" comes back as "pub/tmp".
QString WithForwardSlashes(QString Path)
{
    return Path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QLineEdit* NewEdit(QWidget* Parent, const char* Name)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    return Edit;
}

// The label's access key moves the focus to its field, and a screen reader names the field
// after it.
QLabel* NewFieldLabel(const QString& Caption, QWidget* Field, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label->setBuddy(Field);
    // The access key mark is no part of the spoken name: "Pro&file" becomes "Profile". The removal
    // works on a copy, as the label needs the mark.
    Field->setAccessibleName(QString(Caption).remove(QLatin1Char('&')));
    return Label;
}

} // namespace

TFormOpenFTP::TFormOpenFTP(QWidget* Parent) : TNoEscapeDialog(Parent)
{
    setWindowTitle(tr("Please enter FTP site details"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The order is fixed. The layout and the tab order use the widgets through their pointers,
    // which are null until CreateControls has run, and LayOutControls makes the site list and its
    // buttons, which SetTabOrder names.
    CreateControls();
    LayOutControls();
    SetTabOrder();
}

void TFormOpenFTP::CreateControls()
{
    EditSite = NewEdit(this, "EditSite");
    EditSite->setToolTip(
        tr("The site, in one of these forms:\n"
           "host[:port] - plain FTP (port 21 unless given)\n"
           "ftp://host - plain FTP (port 21)\n"
           "ftpes://host - FTP with explicit TLS (port 21)\n"
           "ftps://host - FTP with implicit TLS (port 990)\n"
           "sftp://host - SFTP over SSH (port 22)\n"
           "s3://bucket - an S3 bucket, at the Endpoint given below\n"
           "Each URL may add user@ before the host, :port after it and a /folder at the end: "
           "they go to the User and Directory fields."));
    // editingFinished waits until the user has finished with the field, so a URL is split when it
    // is complete and not at each letter. The rows follow textChanged instead, which setText()
    // sends too.
    connect(EditSite, &QLineEdit::editingFinished, this, &TFormOpenFTP::SplitSiteUrl);
    connect(EditSite, &QLineEdit::textChanged, this, &TFormOpenFTP::UpdateProtocolRows);
    EditUser = NewEdit(this, "EditUser");
    EditPass = NewEdit(this, "EditPass");
    EditPass->setEchoMode(QLineEdit::Password);
    auto* EchoStyle = new TAsteriskEchoStyle;
    // setStyle() does not take ownership of a style, so the edit is made its parent and deletes
    // it.
    EchoStyle->setParent(EditPass);
    EditPass->setStyle(EchoStyle);
    EditRoot = NewEdit(this, "EditRoot");
    EditKeyFile = NewEdit(this, "EditKeyFile");
    EditKeyFile->setToolTip(
        tr("SFTP only: the private key file to log in with, its passphrase in the password "
           "field. Leave it blank to log in with the keys of the ssh agent and ~/.ssh, then "
           "with the password."));
    ButtonKeyFile = new QPushButton(tr("&Browse..."), this);
    ButtonKeyFile->setObjectName(QStringLiteral("ButtonKeyFile"));
    connect(ButtonKeyFile, &QPushButton::clicked, this, &TFormOpenFTP::ButtonKeyFileClick);
    EditEndpoint = NewEdit(this, "EditEndpoint");
    EditEndpoint->setToolTip(
        tr("S3 only: the storage service's URL, e.g. https://s3.example.org. Leave it blank "
           "for AWS_ENDPOINT_URL, the profile's endpoint_url, or AWS itself. The user and "
           "password fields take the access key and its secret; left blank, the keys come "
           "from the AWS variables or ~/.aws."));
    EditProfile = NewEdit(this, "EditProfile");
    EditProfile->setToolTip(tr("S3 only: the profile of ~/.aws/config and ~/.aws/credentials; "
                               "blank for AWS_PROFILE or \"default\"."));
    EditProxy = NewEdit(this, "EditProxy");
    EditProxy->setToolTip(
        tr("An FTP gateway proxy, for plain FTP sites only: the scan logs in to it as "
           "user@site, and every connection goes through it. Leave it blank for none. An "
           "ftpes://, ftps:// or sftp:// site is not scanned while a proxy is given, rather than "
           "reached around it."));
    EditProxyPort = NewEdit(this, "EditProxyPort");
    EditProxyPort->setToolTip(tr("The FTP gateway proxy's port number, e.g. 80 (plain FTP "
                                 "sites only)"));
    for (QLineEdit* Edit : {EditSite, EditUser, EditPass, EditRoot, EditProxy})
        Edit->setMinimumWidth(kEditWidth);
    EditProxyPort->setFixedWidth(kPortEditWidth);
    EditProxyPort->setAccessibleName(tr("Proxy port"));

    EditCpanel = NewEdit(this, "EditCpanel");
    EditCpanel->setPlaceholderText(QStringLiteral("https://HOST:2083"));
    EditCpanel->setToolTip(tr("The host's cPanel, where it is not at https://HOST:2083"));
    CheckBoxCpanel = new QCheckBox(tr("Ask it"), this);
    CheckBoxCpanel->setObjectName(QStringLiteral("CheckBoxCpanel"));
    CheckBoxCpanel->setToolTip(
        tr("Also ask the host's cPanel how full the account is. The login then goes to the "
           "panel too, over HTTPS, its certificate checked."));
    connect(CheckBoxCpanel, &QCheckBox::toggled, EditCpanel, &QLineEdit::setEnabled);

    ButtonAnon = new QPushButton(tr("&Anon"), this);
    ButtonAnon->setObjectName(QStringLiteral("ButtonAnon"));
    ButtonAnon->setToolTip(tr("Click for anonymous FTP access"));
    connect(ButtonAnon, &QPushButton::clicked, this, &TFormOpenFTP::ButtonAnonClick);

    CheckBoxSavePW = new QCheckBox(tr("Save..."), this);
    CheckBoxSavePW->setObjectName(QStringLiteral("CheckBoxSavePW"));
    connect(CheckBoxSavePW, &QCheckBox::toggled, this, &TFormOpenFTP::CheckBoxSavePWClick);

    ButtonOpen = new QPushButton(tr("Open site"), this);
    ButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    ButtonOpen->setDefault(true);
    connect(ButtonOpen, &QPushButton::clicked, this, &TFormOpenFTP::ButtonOpenClick);

    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fields one under the other on the left, the proxy row below a line, the buttons at the right.
void TFormOpenFTP::LayOutControls()
{
    // Made without a parent, since a widget has one top layout only; Whole adopts this one through
    // addLayout().
    auto* Fields = new QGridLayout;
    Fields->addWidget(NewFieldLabel(tr("&Site"), EditSite, this), 0, 0);
    // The grid has three columns: captions, edits, and small controls at the right. The numbers
    // are row, column, row span and column span, so 0, 1, 1, 2 spreads the site edit over columns
    // 1 and 2, while the password edit leaves column 2 to its check box.
    Fields->addWidget(EditSite, 0, 1, 1, 2);
    Fields->addWidget(ButtonAnon, 1, 1, Qt::AlignLeft);
    Fields->addWidget(NewFieldLabel(tr("&User"), EditUser, this), 2, 0);
    Fields->addWidget(EditUser, 2, 1, 1, 2);
    Fields->addWidget(NewFieldLabel(tr("&Password"), EditPass, this), 3, 0);
    Fields->addWidget(EditPass, 3, 1);
    Fields->addWidget(CheckBoxSavePW, 3, 2);
    Fields->addWidget(NewFieldLabel(tr("&Directory"), EditRoot, this), 4, 0);
    Fields->addWidget(EditRoot, 4, 1, 1, 2);
    Fields->addWidget(NewFieldLabel(tr("&Key file"), EditKeyFile, this), 5, 0);
    Fields->addWidget(EditKeyFile, 5, 1);
    Fields->addWidget(ButtonKeyFile, 5, 2);
    Fields->addWidget(NewFieldLabel(tr("Endpo&int"), EditEndpoint, this), 6, 0);
    Fields->addWidget(EditEndpoint, 6, 1, 1, 2);
    Fields->addWidget(NewFieldLabel(tr("Pro&file"), EditProfile, this), 7, 0);
    Fields->addWidget(EditProfile, 7, 1, 1, 2);
    auto* Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Fields->addWidget(Bevel1, 8, 0, 1, 3);
    Fields->addWidget(NewFieldLabel(tr("P&roxy"), EditProxy, this), 9, 0);
    Fields->addWidget(EditProxy, 9, 1);
    Fields->addWidget(EditProxyPort, 9, 2, Qt::AlignLeft);
    Fields->addWidget(NewFieldLabel(tr("cPan&el"), EditCpanel, this), 10, 0);
    Fields->addWidget(EditCpanel, 10, 1);
    Fields->addWidget(CheckBoxCpanel, 10, 2);

    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(ButtonOpen);
    Buttons->addWidget(ButtonCancel);
    Buttons->addStretch();

    auto* Whole = new QHBoxLayout(this);
    Whole->addLayout(CreateSiteList());
    Whole->addSpacing(8);
    Whole->addLayout(Fields);
    Whole->addSpacing(8);
    Whole->addLayout(Buttons);
    // Holds the dialog at the size the layout asks for, so the user cannot resize it.
    Whole->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormOpenFTP::SetTabOrder()
{
    QWidget* const Order[] = {ButtonOpen,  ButtonCancel,  EditSite,         ButtonAnon,
                              EditUser,    EditPass,      EditRoot,         CheckBoxSavePW,
                              EditKeyFile, ButtonKeyFile, EditEndpoint,     EditProfile,
                              EditProxy,   EditProxyPort, EditCpanel,       CheckBoxCpanel,
                              ListSites,   ButtonAddSite, ButtonRenameSite, ButtonRemoveSite};
    // setTabOrder() links two widgets at a time, so the list is walked in pairs: i = 1 links
    // ButtonOpen to ButtonCancel, i = 2 ButtonCancel to EditSite, and so on. A new control needs
    // its place in Order to be reached in turn.
    for (size_t i = 1; i < std::size(Order); ++i)
        setTabOrder(Order[i - 1], Order[i]);
}

void TFormOpenFTP::showEvent(QShowEvent* Event)
{
    // A window restored from the task bar is not a new showing: keep what the user typed.
    if (!Event->spontaneous()) FormShow();
    TNoEscapeDialog::showEvent(Event);
}

void TFormOpenFTP::FormShow()
{
    Ready = false;
    // The renamings count for one showing, so the pairs of the last one go before the user can add
    // new ones.
    Renamed.clear();
    // The list comes first and only marks the chosen site. The fields then come from what the
    // caller set, not from the record at SiteIndex, so the two may differ when the dialog opens.
    ShowSiteList();
    ShowFields();
    ButtonOpen->setFocus();
    Ready = true;
}

// The exchange fields into the controls; Ready is false meanwhile.
void TFormOpenFTP::ShowFields()
{
    EditSite->setText(Site);
    EditUser->setText(UserName);
    EditPass->setText(Password);
    EditProxy->setText(ProxyHost);
    EditProxyPort->setText(QString::number(ProxyPortNumber));
    // Written back to the exchange field as well, so Directory holds forward slashes even if the
    // dialog is then cancelled.
    Directory = WithForwardSlashes(Directory);
    EditRoot->setText(Directory);
    EditKeyFile->setText(KeyFile);
    EditEndpoint->setText(Endpoint);
    EditProfile->setText(Profile);
    // Called directly because textChanged stays silent when the new text equals the old one. On a
    // first showing with an empty site, the rows would otherwise stay enabled.
    UpdateProtocolRows();
    // Has to follow the line that sets the password: for the anonymous user, the fixed password
    // replaces whatever Password holds.
    if (EditUser->text() == QLatin1String(kAnonymousUser))
        EditPass->setText(QString::fromUtf8(kAnonymousPassword));
    // Ready is false here, so the slot returns at once: no question is asked and SavePassword
    // keeps its value.
    CheckBoxSavePW->setChecked(SavePassword);
    EditCpanel->setText(CpanelAddress);
    CheckBoxCpanel->setChecked(AskCpanel);
    // toggled is sent only when the tick changes. Setting a clear box to clear again would leave
    // the address edit as it was, so its state is set here too.
    EditCpanel->setEnabled(AskCpanel);
}

// A URL in the site field gives its login and folder to their own fields, where the user sees
// and can change them; a password in it goes to the password field and so never into the
// site, which the settings keep. A text that does not read as a URL stays as typed: the scan
// names what is wrong with it.
void TFormOpenFTP::SplitSiteUrl()
{
    // Without "://" the text is taken as a plain host, which has no login or folder to move.
    if (!EditSite->text().contains(QLatin1String("://"))) return;
    TSiteUrl url;
    try {
        // Parsed before a control is touched, so an exception cannot leave the fields half split.
        url = ParseSiteUrl(EditSite->text().toStdString());
    } catch (const ESiteError&) {
        return;
    }
    // This sends textChanged, so the protocol rows are worked out again from the shortened site.
    EditSite->setText(QString::fromStdString(SiteText(url)));
    if (url.User) EditUser->setText(QString::fromStdString(*url.User));
    if (url.Password) EditPass->setText(QString::fromStdString(*url.Password));
    if (url.Folder) EditRoot->setText(QString::fromStdString(*url.Folder));
}

// Only an SFTP login takes a key file, and only an S3 one an endpoint and a profile: their rows
// are greyed for any other site, and for a text that does not read as a site.
void TFormOpenFTP::UpdateProtocolRows()
{
    // Stays empty when the parsing throws. An empty optional equals no protocol, so the four
    // comparisons below are then false and the rows are greyed without a case of their own.
    std::optional<TSiteProtocol> Protocol;
    // This runs at each letter typed, so a half-typed site is ordinary here and its exception is
    // dropped.
    try {
        Protocol = ParseSiteUrl(EditSite->text().toStdString()).Protocol;
    } catch (const ESiteError&) {
    }
    // Disabling an edit keeps its text: a key file comes back into use if the site is changed to
    // another protocol and then back to SFTP. The text is also still handed to the caller
    // meanwhile.
    EditKeyFile->setEnabled(Protocol == TSiteProtocol::Sftp);
    ButtonKeyFile->setEnabled(Protocol == TSiteProtocol::Sftp);
    EditEndpoint->setEnabled(Protocol == TSiteProtocol::S3);
    EditProfile->setEnabled(Protocol == TSiteProtocol::S3);
}

void TFormOpenFTP::ButtonKeyFileClick()
{
    // The picker starts at the key file already given, or else in .ssh under the home folder.
    // Cancelling returns an empty string, and the field then keeps its text.
    const QString Chosen = QFileDialog::getOpenFileName(
        this, tr("Private key file"),
        EditKeyFile->text().isEmpty() ? QDir::homePath() + QLatin1String("/.ssh")
                                      : EditKeyFile->text());
    if (!Chosen.isEmpty()) EditKeyFile->setText(Chosen);
}

void TFormOpenFTP::ButtonOpenClick()
{
    // Has to come before the reads below, since it may change the site, user, password and
    // directory edits. A Site read first could still hold a URL with its password.
    SplitSiteUrl();
    Site = EditSite->text();
    UserName = EditUser->text();
    Password = EditPass->text();
    Directory = WithForwardSlashes(EditRoot->text());
    KeyFile = EditKeyFile->text();
    Endpoint = EditEndpoint->text().trimmed();
    Profile = EditProfile->text().trimmed();
    ProxyHost = EditProxy->text();
    AskCpanel = CheckBoxCpanel->isChecked();
    CpanelAddress = EditCpanel->text().trimmed();
    // A port that does not read as a number falls back to the default, 80.
    if (!TryStrToInt(EditProxyPort->text().toStdString(), ProxyPortNumber))
        ProxyPortNumber = kDefaultProxyPort;
    // Done before accept(), so that Sites is up to date when exec() returns. With SiteIndex at -1
    // it does nothing, and the exchange fields alone carry the site.
    KeepFieldsIn(SiteIndex);
    accept();
}

void TFormOpenFTP::ButtonAnonClick()
{
    // Only the edits change here; UserName and Password follow on "Open site".
    EditUser->setText(QString::fromUtf8(kAnonymousUser));
    EditPass->setText(QString::fromUtf8(kAnonymousPassword));
}

// Runs on every change of the box. After a "No" it unticks the box, which runs it once more
// with the box clear; that run changes nothing further, so one tick asks only once.
void TFormOpenFTP::CheckBoxSavePWClick()
{
    if (!Ready) return;
    if (CheckBoxSavePW->isChecked()) {
        const auto Answer =
            QMessageBox::warning(this, tr("Orvanta - confirm save password"),
                                 tr("Saving your password on this system may be a security risk.  "
                                    "Are you sure you want to do this?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        SavePassword = Answer == QMessageBox::Yes;
    } else {
        SavePassword = false;
    }
    // After a Yes or an untick the box already agrees, so no further signal comes of this.
    CheckBoxSavePW->setChecked(SavePassword);
}

// The saved sites at the left, with the buttons that add, rename and remove them under them.
QLayout* TFormOpenFTP::CreateSiteList()
{
    ListSites = new QListWidget(this);
    ListSites->setObjectName(QStringLiteral("ListSites"));
    ListSites->setMinimumWidth(kSiteListWidth);
    // In the list itself only the platform's edit key starts a renaming; a double click merely
    // chooses the site. The New and Rename buttons call editItem() instead.
    ListSites->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(ListSites, &QListWidget::currentRowChanged, this, &TFormOpenFTP::ListSitesChange);
    // itemChanged is also sent for changes made by code, so methods that alter items block the
    // list's signals meanwhile.
    connect(ListSites, &QListWidget::itemChanged, this, &TFormOpenFTP::SiteNameEdited);
    ButtonAddSite = new QPushButton(tr("&New"), this);
    ButtonAddSite->setObjectName(QStringLiteral("ButtonAddSite"));
    ButtonAddSite->setToolTip(tr("Adds a site to the list, to be named and filled in"));
    connect(ButtonAddSite, &QPushButton::clicked, this, &TFormOpenFTP::ButtonAddSiteClick);
    ButtonRenameSite = new QPushButton(tr("Rena&me"), this);
    ButtonRenameSite->setObjectName(QStringLiteral("ButtonRenameSite"));
    connect(ButtonRenameSite, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* Item = ListSites->currentItem()) ListSites->editItem(Item);
    });
    ButtonRemoveSite = new QPushButton(tr("Rem&ove"), this);
    ButtonRemoveSite->setObjectName(QStringLiteral("ButtonRemoveSite"));
    ButtonRemoveSite->setToolTip(tr("Removes the site from the list, with its saved password"));
    connect(ButtonRemoveSite, &QPushButton::clicked, this, &TFormOpenFTP::ButtonRemoveSiteClick);
    // Push buttons in a dialog are auto-default: with the focus on one of these, Return would
    // press it and not "Open site".
    for (QPushButton* Button : {ButtonAddSite, ButtonRenameSite, ButtonRemoveSite})
        Button->setAutoDefault(false);

    auto* Column = new QVBoxLayout;
    auto* Caption = new QLabel(tr("Sa&ved sites"), this);
    Caption->setBuddy(ListSites);
    ListSites->setAccessibleName(tr("Saved sites"));
    Column->addWidget(Caption);
    Column->addWidget(ListSites);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(ButtonAddSite);
    Buttons->addWidget(ButtonRenameSite);
    Buttons->addWidget(ButtonRemoveSite);
    Column->addLayout(Buttons);
    return Column;
}

// The names, the chosen one current; choosing here changes no field.
void TFormOpenFTP::ShowSiteList()
{
    // Clearing and refilling would send currentRowChanged and itemChanged. After a removal,
    // ListSitesChange would then save the removed site's fields into the record that took its
    // place.
    const QSignalBlocker Quiet(ListSites);
    ListSites->clear();
    for (const TSavedSite& Saved : Sites) {
        auto* Item = new QListWidgetItem(QString::fromStdString(Saved.Name), ListSites);
        Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    }
    // An index past the end, such as 3 with three sites, becomes -1. setCurrentRow(-1) then leaves
    // no site chosen, and Rename and Remove are greyed.
    if (SiteIndex >= int(Sites.size())) SiteIndex = -1;
    ListSites->setCurrentRow(SiteIndex);
    ButtonRenameSite->setEnabled(SiteIndex >= 0);
    ButtonRemoveSite->setEnabled(SiteIndex >= 0);
}

// A URL in the site field is split first, so that a password in it never goes into the site.
void TFormOpenFTP::KeepFieldsIn(int Index)
{
    // An index of -1 is the ordinary case of no site chosen, so callers need no test of their own.
    if (Index < 0 || Index >= int(Sites.size())) return;
    SplitSiteUrl();
    // A reference, so the record changes in place. Its name, its SavePassword and its connection
    // and listing options are not assigned below and keep their values.
    TSavedSite& Saved = Sites[size_t(Index)];
    Saved.Host = EditSite->text().toStdString();
    Saved.User = EditUser->text().toStdString();
    Saved.Root = WithForwardSlashes(EditRoot->text()).toStdString();
    Saved.KeyFile = EditKeyFile->text().toStdString();
    Saved.Endpoint = EditEndpoint->text().toStdString();
    Saved.Profile = EditProfile->text().toStdString();
    Saved.Proxy = EditProxy->text().toStdString();
    if (!TryStrToInt(EditProxyPort->text().toStdString(), Saved.ProxyPort))
        Saved.ProxyPort = kDefaultProxyPort;
    Saved.AskCpanel = CheckBoxCpanel->isChecked();
    Saved.CpanelAddress = EditCpanel->text().toStdString();
}

// The fields of site Index, its saved password among them; "Save..." is set without asking.
void TFormOpenFTP::ShowSite(int Index)
{
    // Index must be a valid one, as it is not checked here; callers rule out -1 first. The record
    // goes into the exchange fields, and ShowFields alone brings those into the controls.
    const TSavedSite& Saved = Sites[size_t(Index)];
    Site = QString::fromStdString(Saved.Host);
    UserName = QString::fromStdString(Saved.User);
    Directory = QString::fromStdString(Saved.Root);
    KeyFile = QString::fromStdString(Saved.KeyFile);
    Endpoint = QString::fromStdString(Saved.Endpoint);
    Profile = QString::fromStdString(Saved.Profile);
    ProxyHost = QString::fromStdString(Saved.Proxy);
    ProxyPortNumber = Saved.ProxyPort;
    AskCpanel = Saved.AskCpanel;
    CpanelAddress = QString::fromStdString(Saved.CpanelAddress);
    SavePassword = Saved.SavePassword;
    // The function is asked only if the record says a password is saved and the caller has set
    // one, since calling an empty std::function throws. Otherwise Password is emptied, so that the
    // last site's password is not carried over to this one.
    Password = Saved.SavePassword && SavedPasswordOf ? SavedPasswordOf(Saved) : QString();
    Ready = false;
    ShowFields();
    Ready = true;
}

void TFormOpenFTP::ListSitesChange(int Row)
{
    // A row equal to SiteIndex is no change of site; loading its record again would drop what the
    // user has typed.
    if (!Ready || Row == SiteIndex) return;
    // The controls still hold the site being left, so they are saved under the old index before it
    // moves. Going from row 0 to row 2 writes record 0, then shows record 2.
    KeepFieldsIn(SiteIndex);
    SiteIndex = Row;
    ButtonRenameSite->setEnabled(Row >= 0);
    ButtonRemoveSite->setEnabled(Row >= 0);
    if (Row >= 0) ShowSite(Row);
    ListSites->setFocus();
}

// The new site starts empty but for the options of the site it was added beside, and its
// name is open for editing.
void TFormOpenFTP::ButtonAddSiteClick()
{
    // Saved while SiteIndex still names the site these fields belong to; further down it moves to
    // the new one.
    KeepFieldsIn(SiteIndex);
    TSavedSite Added;
    if (SiteIndex >= 0) {
        // This reference must not outlive the block: push_back() may move the records and leave it
        // dangling.
        const TSavedSite& Beside = Sites[size_t(SiteIndex)];
        Added.Connections = Beside.Connections;
        Added.RecursiveListing = Beside.RecursiveListing;
        Added.StatListing = Beside.StatListing;
    }
    Added.Name = UniqueSiteName(Sites, tr("New site").toStdString());
    Sites.push_back(Added);
    SiteIndex = int(Sites.size()) - 1;
    ShowSiteList();
    // ShowSiteList chose the new row with signals blocked, so ListSitesChange did not run and the
    // fields have to be filled here.
    ShowSite(SiteIndex);
    // Comes last, because ShowSiteList replaces the items and an editor opened earlier would go
    // with its item.
    ListSites->editItem(ListSites->currentItem());
}

void TFormOpenFTP::ButtonRemoveSiteClick()
{
    if (SiteIndex < 0) return;
    // The fields are not saved first, since the record they belong to is going away.
    Sites.erase(Sites.begin() + SiteIndex);
    // Chooses the site that moves up into the gap, or else the new last one. Of three sites,
    // removing index 1 gives 1 again, now the former third; removing index 2 gives min(2, 1) = 1.
    // Removing an only site gives min(0, -1) = -1.
    const int Next = std::min(SiteIndex, int(Sites.size()) - 1);
    SiteIndex = Next;
    ShowSiteList();
    // When no site remains, the fields keep their text but belong to no record.
    if (Next >= 0) ShowSite(Next);
}

// A name must say which site it is: an empty one, or one another site has, is taken back.
void TFormOpenFTP::SiteNameEdited(QListWidgetItem* Item)
{
    // Rows and records run in the same order, so the row is also the index into Sites. row() gives
    // -1 for an item that is not in the list.
    const int Row = ListSites->row(Item);
    if (Row < 0 || Row >= int(Sites.size())) return;
    const std::string Name = Item->text().trimmed().toStdString();
    // The new name is tested against a copy without this site, so that its own present name cannot
    // stand in the way.
    std::vector<TSavedSite> Others = Sites;
    Others.erase(Others.begin() + Row);
    std::string& Kept = Sites[size_t(Row)].Name;
    // UniqueSiteName gives a free name back unchanged, so a result equal to Name means no other
    // site has it.
    if (!Name.empty() && Name != Kept && UniqueSiteName(Others, Name) == Name) {
        // Recorded before the assignment, because Kept refers to the record's name and would
        // already hold the new one. Renaming A to B and then B to C leaves two pairs, which only
        // make sense in that order.
        Renamed.emplace_back(Kept, Name);
        Kept = Name;
    }
    // Without the blocker, setText() would send itemChanged and run this slot again. The text is
    // set for an accepted name too, so that the list shows it trimmed: " Mirror " becomes
    // "Mirror".
    const QSignalBlocker Quiet(ListSites);
    Item->setText(QString::fromStdString(Kept));
}
