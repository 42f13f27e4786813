// The site details dialog driven through exec(), its fields and its controls.
#include "OpenForm.h"
#include "AnonymousLogin.h"
#include "ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

const QString kAnonPassword = QString::fromUtf8(kAnonymousPassword);

void Retype(QLineEdit* Edit, const QString& Text)
{
    Edit->clear();
    QTest::keyClicks(Edit, Text);
}

TSavedSite SavedSite(const char* Name, const char* Host, const char* User, const char* Root)
{
    TSavedSite Site;
    Site.Name = Name;
    Site.Host = Host;
    Site.User = User;
    Site.Root = Root;
    return Site;
}

// A click on the list's line of that row, as a person chooses a site.
void ChooseSite(QListWidget* List, int Row)
{
    const QRect Line = List->visualItemRect(List->item(Row));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Line.center());
}

// Types Name into the list's editor of the site name under way and confirms it with Enter.
void TypeSiteName(QListWidget* List, const QString& Name)
{
    QLineEdit* Editor = nullptr;
    for (QLineEdit* Open : List->viewport()->findChildren<QLineEdit*>())
        if (Open->isVisible()) Editor = Open;
    QVERIFY(Editor);
    Editor->selectAll();
    QTest::keyClicks(Editor, Name);
    QTest::keyClick(Editor, Qt::Key_Return);
    // The list takes the name from its editor a moment later.
    QTRY_VERIFY(!Editor->isVisible());
}

} // namespace

class OpenFormTest : public QObject {
    Q_OBJECT
private slots:
    void showsFieldsAndReturnsTyped();
    void emptyTextsComeBackEmpty();
    void siteUrlFillsTheFields_data();
    void siteUrlFillsTheFields();
    void siteUrlSplitsWhenTheFieldIsLeft();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void anonymousRuleAtShow_data();
    void anonymousRuleAtShow();
    void anonButtonFillsLoginOnly();
    void proxyPortText_data();
    void proxyPortText();
    void savePasswordSetAtShowWithoutAsking_data();
    void savePasswordSetAtShowWithoutAsking();
    void tickingSaveAsksOnce_data();
    void tickingSaveAsksOnce();
    void untickingNeverAsks();
    void keyboard();
    void passwordShowsAsterisks();
    void keyFileOnlyForSftpSites();
    void siteListAddRenameRemoveAndSwitch();
};

void OpenFormTest::showsFieldsAndReturnsTyped()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral(" ftp.example.org:2121 ");
    Dialog.UserName = QStringLiteral("first.last");
    Dialog.Password = QStringLiteral("s3cret");
    Dialog.Directory = QStringLiteral("\\pub\\www");
    Dialog.ProxyHost = QStringLiteral("proxy.lan");
    Dialog.ProxyPortNumber = -3128;

    const int Result = ExecWith(Dialog, [&] {
        QCOMPARE(Child<QLineEdit>(Dialog, "EditSite")->text(), Dialog.Site);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditUser")->text(), Dialog.UserName);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditPass")->text(), Dialog.Password);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditProxy")->text(), Dialog.ProxyHost);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditProxyPort")->text(), QStringLiteral("-3128"));
        QCOMPARE(Child<QLineEdit>(Dialog, "EditRoot")->text(), QStringLiteral("/pub/www"));
        QCOMPARE(Dialog.Directory, QStringLiteral("/pub/www"));

        Retype(Child<QLineEdit>(Dialog, "EditUser"), QStringLiteral("someone"));
        Retype(Child<QLineEdit>(Dialog, "EditRoot"), QStringLiteral("\\data\\logs\\"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });

    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Site, QStringLiteral(" ftp.example.org:2121 "));
    QCOMPARE(Dialog.UserName, QStringLiteral("someone"));
    QCOMPARE(Dialog.Password, QStringLiteral("s3cret"));
    QCOMPARE(Dialog.Directory, QStringLiteral("/data/logs/"));
    QCOMPARE(Dialog.ProxyHost, QStringLiteral("proxy.lan"));
    QCOMPARE(Dialog.ProxyPortNumber, -3128);
}

void OpenFormTest::emptyTextsComeBackEmpty()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("old.example.org");
    Dialog.UserName = QStringLiteral("old");
    Dialog.Directory = QStringLiteral("/old");
    const int Result = ExecWith(Dialog, [&] {
        for (const char* Name : {"EditSite", "EditUser", "EditPass", "EditRoot", "EditProxy"})
            Child<QLineEdit>(Dialog, Name)->clear();
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    for (const QString& Field :
         {Dialog.Site, Dialog.UserName, Dialog.Password, Dialog.Directory, Dialog.ProxyHost})
        QVERIFY(Field.isEmpty());
}

void OpenFormTest::siteUrlFillsTheFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("directory");
    // The dialog opens with user "old", password "saved" and directory "/old".
    QTest::newRow("everything") << "sftp://me:p%40ss@files.example.org:2222/srv/www"
                                << "sftp://files.example.org:2222"
                                << "me"
                                << "p@ss"
                                << "/srv/www";
    QTest::newRow("host alone keeps the login") << "ftps://h"
                                                << "ftps://h"
                                                << "old"
                                                << "saved"
                                                << "/old";
    QTest::newRow("plain FTP as a bare host") << "ftp://h:2121/"
                                              << "h:2121"
                                              << "old"
                                              << "saved"
                                              << "/";
    QTest::newRow("user without password") << "ftpes://me@h/pub"
                                           << "ftpes://h"
                                           << "me"
                                           << "saved"
                                           << "/pub";
    QTest::newRow("a web address is a WebDAV site") << "https://me:pw@h/remote.php/dav/"
                                                    << "davs://h"
                                                    << "me"
                                                    << "pw"
                                                    << "/remote.php/dav/";
    QTest::newRow("unknown scheme stays as typed") << "gopher://me:pw@h"
                                                   << "gopher://me:pw@h"
                                                   << "old"
                                                   << "saved"
                                                   << "/old";
}

// What the settings keep as the site never holds the password typed into a URL.
void OpenFormTest::siteUrlFillsTheFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, site);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, directory);
    TFormOpenFTP Dialog;
    Dialog.UserName = QStringLiteral("old");
    Dialog.Password = QStringLiteral("saved");
    Dialog.Directory = QStringLiteral("/old");
    const int Result = ExecWith(Dialog, [&] {
        Retype(Child<QLineEdit>(Dialog, "EditSite"), typed);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Site, site);
    QCOMPARE(Dialog.UserName, user);
    QCOMPARE(Dialog.Password, password);
    QCOMPARE(Dialog.Directory, directory);
}

// The user sees where the URL's parts went before pressing "Open site", and may change them.
void OpenFormTest::siteUrlSplitsWhenTheFieldIsLeft()
{
    TFormOpenFTP Dialog;
    const int Result = ExecWith(Dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
        auto* EditSite = Child<QLineEdit>(Dialog, "EditSite");
        EditSite->setFocus();
        Retype(EditSite, QStringLiteral("ftpes://me:pw@h/pub"));
        QTest::keyClick(EditSite, Qt::Key_Tab);
        QCOMPARE(EditSite->text(), QStringLiteral("ftpes://h"));
        QCOMPARE(Child<QLineEdit>(Dialog, "EditUser")->text(), QStringLiteral("me"));
        QCOMPARE(Child<QLineEdit>(Dialog, "EditPass")->text(), QStringLiteral("pw"));
        QCOMPARE(Child<QLineEdit>(Dialog, "EditRoot")->text(), QStringLiteral("/pub"));
        Retype(Child<QLineEdit>(Dialog, "EditRoot"), QStringLiteral("/other"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Site, QStringLiteral("ftpes://h"));
    QCOMPARE(Dialog.Directory, QStringLiteral("/other"));
}

void OpenFormTest::cancelAndCloseBoxWriteNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void OpenFormTest::cancelAndCloseBoxWriteNothing()
{
    QFETCH(bool, closeBox);
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("ftp.example.org");
    Dialog.ProxyPortNumber = 21;
    const int Result = ExecWith(Dialog, [&] {
        Retype(Child<QLineEdit>(Dialog, "EditSite"), QStringLiteral("other.example.org"));
        Retype(Child<QLineEdit>(Dialog, "EditProxyPort"), QStringLiteral("x"));
        if (closeBox)
            Dialog.close();
        else
            QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Rejected));
    QCOMPARE(Dialog.Site, QStringLiteral("ftp.example.org"));
    QCOMPARE(Dialog.ProxyPortNumber, 21);
}

void OpenFormTest::anonymousRuleAtShow_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("shownPassword");
    QTest::newRow("anonymous replaces a saved password") << "anonymous" << kAnonPassword;
    QTest::newRow("capital A keeps it") << "Anonymous"
                                        << "saved";
    QTest::newRow("capitals keep it") << "ANONYMOUS"
                                      << "saved";
    QTest::newRow("trailing blank keeps it") << "anonymous "
                                             << "saved";
    QTest::newRow("other user keeps it") << "first.last"
                                         << "saved";
}

void OpenFormTest::anonymousRuleAtShow()
{
    QFETCH(QString, user);
    QFETCH(QString, shownPassword);
    TFormOpenFTP Dialog;
    Dialog.UserName = user;
    Dialog.Password = QStringLiteral("saved");
    const int Result = ExecWith(Dialog, [&] {
        QCOMPARE(Child<QLineEdit>(Dialog, "EditPass")->text(), shownPassword);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.UserName, user);
    QCOMPARE(Dialog.Password, shownPassword);
}

void OpenFormTest::anonButtonFillsLoginOnly()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("ftp.example.org");
    Dialog.UserName = QStringLiteral("first.last");
    Dialog.Password = QStringLiteral("s3cret");
    Dialog.SavePassword = true;
    TMessageBoxAnswerer Answerer(QMessageBox::No);
    const int Result = ExecWith(Dialog, [&] {
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonAnon"), Qt::LeftButton);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditUser")->text(), QStringLiteral("anonymous"));
        QCOMPARE(Child<QLineEdit>(Dialog, "EditPass")->text(), kAnonPassword);
        QVERIFY(Child<QCheckBox>(Dialog, "CheckBoxSavePW")->isChecked());
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.UserName, QStringLiteral("anonymous"));
    QCOMPARE(Dialog.Password, kAnonPassword);
    QCOMPARE(Dialog.Site, QStringLiteral("ftp.example.org"));
    QVERIFY(Dialog.SavePassword);
    QCOMPARE(Answerer.Count, 0);
}

void OpenFormTest::proxyPortText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("port");
    QTest::newRow("empty") << "" << 80;
    QTest::newRow("letters") << "proxy" << 80;
    QTest::newRow("trailing blank") << "21 " << 80;
    QTest::newRow("plus alone") << "+" << 80;
    QTest::newRow("minus alone") << "-" << 80;
    QTest::newRow("above 32 bits") << "2147483648" << 80;
    QTest::newRow("sign before hex") << "-$10" << 80;
    QTest::newRow("leading blank") << " 21" << 21;
    QTest::newRow("plus sign") << "+8080" << 8080;
    QTest::newRow("dollar hex") << "$50" << 80;
    QTest::newRow("0x hex") << "0x1F90" << 8080;
    QTest::newRow("x hex, lower case") << "x1f90" << 8080;
    QTest::newRow("hex fills 32 bits") << "$FFFFFFFF" << -1;
    QTest::newRow("negative kept") << "-1" << -1;
    QTest::newRow("above 65535 kept") << "70000" << 70000;
    QTest::newRow("most negative") << "-2147483648" << int(INT32_MIN);
}

void OpenFormTest::proxyPortText()
{
    QFETCH(QString, typed);
    QFETCH(int, port);
    TFormOpenFTP Dialog;
    Dialog.ProxyPortNumber = 1234;
    const int Result = ExecWith(Dialog, [&] {
        Retype(Child<QLineEdit>(Dialog, "EditProxyPort"), typed);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.ProxyPortNumber, port);
}

void OpenFormTest::savePasswordSetAtShowWithoutAsking_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("now");
    QTest::newRow("ticks") << false << true;
    QTest::newRow("unticks") << true << false;
}

// The box is set from SavePassword at each showing, and that never asks.
void OpenFormTest::savePasswordSetAtShowWithoutAsking()
{
    QFETCH(bool, before);
    QFETCH(bool, now);
    TMessageBoxAnswerer Answerer(QMessageBox::No);
    TFormOpenFTP Dialog;
    for (const bool Saved : {before, now}) {
        Dialog.SavePassword = Saved;
        const int Result = ExecWith(Dialog, [&] {
            QCOMPARE(Child<QCheckBox>(Dialog, "CheckBoxSavePW")->isChecked(), Saved);
            QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        QCOMPARE(Dialog.SavePassword, Saved);
    }
    QCOMPARE(Answerer.Count, 0);
}

void OpenFormTest::tickingSaveAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Escape") << int(QMessageBox::NoButton) << false;
}

void OpenFormTest::tickingSaveAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    TFormOpenFTP Dialog;
    TMessageBoxAnswerer Answerer{QMessageBox::StandardButton(answer)};
    const int Result = ExecWith(Dialog, [&] {
        auto* SaveBox = Child<QCheckBox>(Dialog, "CheckBoxSavePW");
        QTest::mouseClick(SaveBox, Qt::LeftButton);
        QCOMPARE(SaveBox->isChecked(), saved);
        QCOMPARE(Dialog.SavePassword, saved);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.SavePassword, saved);
    QCOMPARE(Answerer.Count, 1);
    QCOMPARE(Answerer.Caption, QStringLiteral("Orvanta - confirm save password"));
    QCOMPARE(Answerer.Text, QStringLiteral("Saving your password on this system may be a security "
                                           "risk.  Are you sure you want to do this?"));
    QCOMPARE(Answerer.Icon, QMessageBox::Warning);
    QCOMPARE(Answerer.Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Answerer.DefaultButton, QMessageBox::Yes);
}

void OpenFormTest::untickingNeverAsks()
{
    TFormOpenFTP Dialog;
    Dialog.SavePassword = true;
    TMessageBoxAnswerer Answerer(QMessageBox::Yes);
    const int Result = ExecWith(Dialog, [&] {
        QTest::mouseClick(Child<QCheckBox>(Dialog, "CheckBoxSavePW"), Qt::LeftButton);
        QVERIFY(!Dialog.SavePassword);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QVERIFY(!Dialog.SavePassword);
    QCOMPARE(Answerer.Count, 0);
}

// Focus starts on "Open site" and Tab walks the fixed order; Escape does nothing and Enter
// in an edit presses the default button "Open site".
void OpenFormTest::keyboard()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("ftp.example.org");
    const int Result = ExecWith(Dialog, [&] {
        QStringList Order{Dialog.focusWidget()->objectName()};
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(Dialog.focusWidget(), Qt::Key_Tab);
            Order << Dialog.focusWidget()->objectName();
        }
        // The panel's address is greyed until the panel is to be asked; with no site chosen,
        // renaming and removing are greyed and left out.
        QCOMPARE(Order, QStringList({"ButtonOpen", "ButtonCancel", "EditSite", "ButtonAnon",
                                     "EditUser", "EditPass", "EditRoot", "CheckBoxSavePW",
                                     "EditProxy", "EditProxyPort", "CheckBoxCpanel", "ListSites",
                                     "ButtonAddSite", "ButtonOpen"}));

        QTest::keyClick(Dialog.focusWidget(), Qt::Key_Escape);
        auto* EditSite = Child<QLineEdit>(Dialog, "EditSite");
        EditSite->setFocus();
        QTest::keyClick(EditSite, Qt::Key_Escape);
        QVERIFY(Dialog.isVisible());
        // Alt+A reaches the Anon button from a field, and types nothing into it.
        QApplication::setActiveWindow(&Dialog);
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
        QTest::keyClick(EditSite, Qt::Key_A, Qt::AltModifier);
        // A mnemonic clicks its button as an animation, a moment later.
        QTRY_COMPARE(Child<QLineEdit>(Dialog, "EditUser")->text(), QStringLiteral("anonymous"));
        QCOMPARE(EditSite->text(), QStringLiteral("ftp.example.org"));
        Retype(EditSite, QStringLiteral("typed.example.org"));
        QTest::keyClick(EditSite, Qt::Key_Return);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Site, QStringLiteral("typed.example.org"));
}

void OpenFormTest::passwordShowsAsterisks()
{
    TFormOpenFTP Dialog;
    const auto* EditPass = Child<QLineEdit>(Dialog, "EditPass");
    QCOMPARE(EditPass->echoMode(), QLineEdit::Password);
    QCOMPARE(EditPass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, EditPass),
             int('*'));
}

// Only an SFTP login takes a key file: its row follows the site as it is typed, and is greyed
// for a text that reads as no site at all.
void OpenFormTest::keyFileOnlyForSftpSites()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("ftp.example.org");
    Dialog.KeyFile = QStringLiteral("/home/me/.ssh/id_site");
    int Result = ExecWith(Dialog, [&] {
        auto* EditSite = Child<QLineEdit>(Dialog, "EditSite");
        auto* EditKeyFile = Child<QLineEdit>(Dialog, "EditKeyFile");
        auto* ButtonKeyFile = Child<QPushButton>(Dialog, "ButtonKeyFile");
        QCOMPARE(EditKeyFile->text(), Dialog.KeyFile);
        QVERIFY(!EditKeyFile->isEnabled());
        const struct {
            const char* Site;
            bool Enabled;
        } Steps[] = {{"sftp://h", true},  {"SFTP://me@h:2222/x", true},
                     {"ftps://h", false}, {"sftp://h:bad", false},
                     {"h:22", false},     {"sftp://h", true}};
        for (const auto& Step : Steps) {
            Retype(EditSite, QString::fromLatin1(Step.Site));
            QCOMPARE(EditKeyFile->isEnabled(), Step.Enabled);
            QCOMPARE(ButtonKeyFile->isEnabled(), Step.Enabled);
        }
        Retype(EditKeyFile, QStringLiteral("/home/me/.ssh/other"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.KeyFile, QStringLiteral("/home/me/.ssh/other"));

    // Shown again for the SFTP site it was left with, the row is ready at once.
    Result = ExecWith(Dialog, [&] {
        QVERIFY(Child<QLineEdit>(Dialog, "EditKeyFile")->isEnabled());
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Rejected));
}

// Choosing a site fills the fields with it, its saved password asked for only where it has
// one; what was typed for the site left stays with it, and "Open site" returns the list.
void OpenFormTest::siteListAddRenameRemoveAndSwitch()
{
    TFormOpenFTP Dialog;
    TSavedSite Web = SavedSite("Web host", "web.example", "me", "/htdocs");
    Web.SavePassword = true;
    TSavedSite Vps = SavedSite("VPS", "sftp://vps.example", "root", "/srv");
    Vps.KeyFile = "/home/me/.ssh/id_vps";
    Dialog.Sites = {Web, Vps};
    Dialog.SiteIndex = 0;
    Dialog.Site = QStringLiteral("web.example");
    Dialog.UserName = QStringLiteral("me");
    Dialog.Directory = QStringLiteral("/htdocs");
    Dialog.Password = QStringLiteral("web pass");
    Dialog.SavePassword = true;
    QStringList AskedFor;
    Dialog.SavedPasswordOf = [&](const TSavedSite& Site) {
        AskedFor << QString::fromStdString(Site.Name);
        return QStringLiteral("saved pass");
    };
    TMessageBoxAnswerer Boxes(QMessageBox::Yes);
    const int Result = ExecWith(Dialog, [&] {
        auto* List = Child<QListWidget>(Dialog, "ListSites");
        const auto Field = [&](const char* Name) { return Child<QLineEdit>(Dialog, Name)->text(); };
        const auto Names = [&] {
            QStringList Shown;
            for (int Row = 0; Row < List->count(); ++Row)
                Shown << List->item(Row)->text();
            return Shown;
        };
        QCOMPARE(Names(), QStringList({"Web host", "VPS"}));
        QCOMPARE(List->currentRow(), 0);
        Retype(Child<QLineEdit>(Dialog, "EditRoot"), QStringLiteral("/www"));

        ChooseSite(List, 1);
        QCOMPARE(Field("EditSite"), QStringLiteral("sftp://vps.example"));
        QCOMPARE(Field("EditUser"), QStringLiteral("root"));
        QCOMPARE(Field("EditRoot"), QStringLiteral("/srv"));
        QCOMPARE(Field("EditKeyFile"), QStringLiteral("/home/me/.ssh/id_vps"));
        QVERIFY(Child<QLineEdit>(Dialog, "EditKeyFile")->isEnabled());
        QCOMPARE(Field("EditPass"), QString());
        QVERIFY(!Child<QCheckBox>(Dialog, "CheckBoxSavePW")->isChecked());
        ChooseSite(List, 0);
        QCOMPARE(Field("EditRoot"), QStringLiteral("/www"));
        QCOMPARE(Field("EditPass"), QStringLiteral("saved pass"));
        QVERIFY(Child<QCheckBox>(Dialog, "CheckBoxSavePW")->isChecked());
        QCOMPARE(AskedFor, QStringList({"Web host"}));

        // A new site starts empty with its name open for editing; an empty name or one
        // another site has is taken back.
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonAddSite"), Qt::LeftButton);
        QCOMPARE(Field("EditSite"), QString());
        QCOMPARE(Field("EditRoot"), QStringLiteral("/"));
        TypeSiteName(List, QStringLiteral("Storage box"));
        QCOMPARE(Names(), QStringList({"Web host", "VPS", "Storage box"}));
        for (const QString& Refused : {QStringLiteral("VPS"), QStringLiteral("  ")}) {
            QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonRenameSite"), Qt::LeftButton);
            TypeSiteName(List, Refused);
            QCOMPARE(Names(), QStringList({"Web host", "VPS", "Storage box"}));
        }
        Retype(Child<QLineEdit>(Dialog, "EditSite"), QStringLiteral("ftp://box@box.example"));

        ChooseSite(List, 1);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonRemoveSite"), Qt::LeftButton);
        QCOMPARE(Names(), QStringList({"Web host", "Storage box"}));
        QCOMPARE(List->currentRow(), 1);
        QCOMPARE(Field("EditSite"), QStringLiteral("box.example"));
        QCOMPARE(Field("EditUser"), QStringLiteral("box"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Boxes.Count, 0); // "Save..." set by a choice of site asks nothing
    QCOMPARE(Dialog.SiteIndex, 1);
    QCOMPARE(Dialog.Site, QStringLiteral("box.example"));
    QCOMPARE(Dialog.Sites.size(), size_t(2));
    QCOMPARE(Dialog.Sites[0].Root, std::string("/www"));
    QCOMPARE(Dialog.Sites[1].Name, std::string("Storage box"));
    QCOMPARE(Dialog.Sites[1].Host, std::string("box.example"));
    QCOMPARE(Dialog.Sites[1].User, std::string("box"));
}

QTEST_MAIN(OpenFormTest)
#include "OpenFormTest.moc"
