// The saved sites in the window: the list in the site dialog, File > Recent sites, the
// passwords kept by site, and a settings file of an earlier version that kept one site only.
#include "JsonFileStore.h"
#include "MainForm.h"
#include "MemorySite.h"
#include "ModalSteps.h"
#include "SettingsKeyPath.h"
#include "WindowTestKit.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The start folders the tests open, each with one file.
const char* const kTree = R"({"folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 2048 Jan 1 2000 f"]},
    "/www/": {"lines": ["-rw-r--r-- 1 o g 2048 Jan 1 2000 f"]},
    "/data/": {"lines": ["-rw-r--r-- 1 o g 2048 Jan 1 2000 f"]}}})";

// The path is asked of a store built here for the same root and key, so the test never spells out
// where the file lies.
QString SettingsFile() { return TJsonFileStore(CurrentUserRoot()).FileForKey(SettingsKeyPath()); }

// The names come in row order, so comparing the result checks the order of the sites as well as
// their names.
QStringList SiteNames(const TFormOpenFTP& Dialog)
{
    QStringList names;
    const auto* list = Child<QListWidget>(Dialog, "ListSites");
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

QString Field(const TFormOpenFTP& Dialog, const char* Name)
{
    return Child<QLineEdit>(Dialog, Name)->text();
}

// The click goes to the viewport, since an item view takes its mouse events there and
// visualItemRect gives viewport coordinates. A failed QCOMPARE leaves this helper only, before
// found.front() is reached on an empty list; the calling test runs on.
void ChooseSite(const TFormOpenFTP& Dialog, const QString& Name)
{
    auto* list = Child<QListWidget>(Dialog, "ListSites");
    const QList<QListWidgetItem*> found = list->findItems(Name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.front()).center());
}

QStringList RecentSites(const TFormMain& Window)
{
    // The menu is never opened here, so the signal Qt sends before showing one is emitted by hand;
    // the actions are read only after its slots have run.
    emit Window.MenuFileRecent->aboutToShow();
    QStringList names;
    for (const QAction* item : Window.MenuFileRecent->actions())
        names << item->text();
    return names;
}

// Only host and user are filled in, so finding a secret under this key also shows that the site's
// name and start folder play no part in it. Host is the text as entered, port included, as in
// "old.example:2121".
std::string KeyOf(const char* Host, const char* User)
{
    TSavedSite site;
    site.Host = Host;
    site.User = User;
    return PasswordKey(SettingsKeyPath(), site);
}

} // namespace

class SiteListWindowTest : public QObject {
    Q_OBJECT

private:
    // Outlives each window, which is how a saved password is still there after Run.reset() and
    // NewWindow().
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;
    const TMemorySite Site{kTree};
    QStringList Logins; // user@host:password of each scan

    // Scans read the in-memory tree, and the login each would have used is noted in Logins.
    // Assigning to Run builds the new window before the old one is destroyed, so a restart within
    // a test calls Run.reset() first.
    void NewWindow()
    {
        Run = std::make_unique<TWindowRun>(Store);
        Run->Window().MakeListers = [this](const TLogin& Login, const TScanOptions&,
                                           const std::atomic<bool>&) {
            Logins << QString::fromStdString(Login.User + "@" + Login.Host + ":" + Login.Password);
            return Site.Listers();
        };
    }

private slots:
    // Qt Test runs all the test functions on one object, so secrets and logins left by one test
    // would otherwise show up in the next.
    void init()
    {
        ForgetSettings();
        Store.Secrets.clear();
        Logins.clear();
    }
    // Runs after a failed test too, so its window is gone before the next init() clears the
    // settings.
    void cleanup() { Run.reset(); }

    void olderSettingsFileShowsItsOneSite();
    void sitesAddedRemovedAndOpenedAgain();
};

// The eleven values alone, as an earlier version wrote them, with the one password it saved.
void SiteListWindowTest::olderSettingsFileShowsItsOneSite()
{
    const QJsonObject older{{"Units", 2},
                            {"Host", "old.example:2121"},
                            {"User", "me"},
                            {"Root", "/www"},
                            {"BytesAllowed", 0},
                            {"ClusterSize", 0},
                            {"IncludeFolders", 0},
                            {"SavePW", 1},
                            {"PW", ""},
                            {"Proxy", ""},
                            {"ProxyPort", 80}};
    // Opening a file for writing creates the file but not its folder.
    QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(older).toJson());
    // Closing flushes the text before the window reads it, and lets the same QFile be opened again
    // for reading below.
    file.close();
    // Kept under the bare settings key, not under a site's key as KeyOf makes it.
    Store.Secrets[SettingsKeyPath()] = "old pass";

    NewWindow();
    QCOMPARE(RecentSites(Run->Window()), QStringList({"old.example:2121"}));
    const TFormOpenFTP& dialog = Run->SiteDialog();
    Run->ShowAndAnswer([&] {
        QCOMPARE(SiteNames(dialog), QStringList({"old.example:2121"}));
        QCOMPARE(Child<QListWidget>(dialog, "ListSites")->currentRow(), 0);
        QCOMPARE(Field(dialog, "EditSite"), QStringLiteral("old.example:2121"));
        QCOMPARE(Field(dialog, "EditUser"), QStringLiteral("me"));
        QCOMPARE(Field(dialog, "EditRoot"), QStringLiteral("/www"));
        QCOMPARE(Field(dialog, "EditPass"), QStringLiteral("old pass"));
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QVERIFY(Run->WaitForScan());
    // The port has been split off: Login.Host is "old.example" where the settings hold
    // "old.example:2121".
    QCOMPARE(Logins, QStringList({"me@old.example:old pass"}));
    // The password now belongs to its site; the earlier version's entry is gone.
    QCOMPARE(Store.Secrets,
             (std::map<std::string, std::string>{{KeyOf("old.example:2121", "me"), "old pass"}}));
    // The file is read once the window is gone, so it holds whatever was saved up to its end.
    Run.reset();

    // The eleven keep their names and meaning; the sites are kept beside them.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    // JSON values are compared with their type, so a number written back as a string would fail.
    for (const QString& name : older.keys())
        QCOMPARE(written.value(name), older.value(name));
    QVERIFY(written.value("Sites").toString().contains("old.example:2121"));
}

// Two sites: one added in the dialog with its password saved, then both opened in turn, from
// the list and from File > Recent sites, across a restart; a site removed takes its password.
void SiteListWindowTest::sitesAddedRemovedAndOpenedAgain()
{
    NewWindow();
    const TFormOpenFTP& dialog = Run->SiteDialog();
    TMessageBoxAnswerer yes(QMessageBox::Yes);
    Run->ShowAndAnswer([&] {
        QCOMPARE(SiteNames(dialog), QStringList({"ftp.example.com"}));
        // The new site becomes the current one, so the name, the check box and the fields that
        // follow apply to it and not to ftp.example.com.
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonAddSite"), Qt::LeftButton);
        Child<QListWidget>(dialog, "ListSites")->currentItem()->setText("Storage box");
        QTest::mouseClick(Child<QCheckBox>(dialog, "CheckBoxSavePW"), Qt::LeftButton);
        EnterSite(dialog, "box.example", "b", "box pass", "/data");
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(yes.Count, 1);
    QCOMPARE(Store.Secrets.at(KeyOf("box.example", "b")), "box pass");
    // The site of the first start counts as the last one opened before.
    QCOMPARE(RecentSites(Run->Window()), QStringList({"Storage box", "ftp.example.com"}));

    Run->OpenAndAnswer([&] {
        // The dialog lists sites in the order they were added, while the recent ones run from the
        // last opened back.
        QCOMPARE(SiteNames(dialog), QStringList({"ftp.example.com", "Storage box"}));
        ChooseSite(dialog, "ftp.example.com");
        // Only the host changes. The site keeps the name "ftp.example.com", which is why the lists
        // below still show that name while the settings say web.example.
        EnterSite(dialog, "web.example", "w", "web pass");
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(RecentSites(Run->Window()), QStringList({"ftp.example.com", "Storage box"}));
    QCOMPARE(QString::fromStdString(Run->Window().Settings->Host.Value), "web.example");
    Run.reset();

    NewWindow();
    QCOMPARE(RecentSites(Run->Window()), QStringList({"ftp.example.com", "Storage box"}));
    // The earlier reference, dialog, belonged to the window just destroyed, so the new window's
    // dialog is taken afresh.
    const TFormOpenFTP& reopened = Run->SiteDialog();
    {
        // Set up before the menu entry is triggered, as the dialog has been shown and answered by
        // the time trigger() returns.
        TNextShowing answer(Run->SiteDialog(), [&] {
            QCOMPARE(Child<QListWidget>(reopened, "ListSites")->currentItem()->text(),
                     "Storage box");
            QCOMPARE(Field(reopened, "EditSite"), QStringLiteral("box.example"));
            QCOMPARE(Field(reopened, "EditRoot"), QStringLiteral("/data"));
            QCOMPARE(Field(reopened, "EditPass"), QStringLiteral("box pass"));
            QTest::mouseClick(Child<QPushButton>(reopened, "ButtonOpen"), Qt::LeftButton);
        });
        // Entry 1 is "Storage box", in the menu as the RecentSites call above filled it.
        Run->Window().MenuFileRecent->actions().at(1)->trigger();
        QCOMPARE(answer.Answered, 1);
    }
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Logins.last(), QStringLiteral("b@box.example:box pass"));

    Run->OpenAndAnswer([&] {
        // Removes the current site, "Storage box", and the selection passes to the one left.
        QTest::mouseClick(Child<QPushButton>(reopened, "ButtonRemoveSite"), Qt::LeftButton);
        QCOMPARE(SiteNames(reopened), QStringList({"ftp.example.com"}));
        QCOMPARE(Field(reopened, "EditSite"), QStringLiteral("web.example"));
        QTest::mouseClick(Child<QPushButton>(reopened, "ButtonOpen"), Qt::LeftButton);
    });
    QVERIFY(Run->WaitForScan());
    // The check box was clicked for "Storage box" alone, so with that site's password gone nothing
    // remains.
    QVERIFY(Store.Secrets.empty());
    QCOMPARE(RecentSites(Run->Window()), QStringList({"ftp.example.com"}));

    // A site renamed keeps its place among the recent ones.
    Run->OpenAndAnswer([&] {
        Child<QListWidget>(reopened, "ListSites")->currentItem()->setText("Web host");
        QTest::mouseClick(Child<QPushButton>(reopened, "ButtonOpen"), Qt::LeftButton);
    });
    QVERIFY(Run->WaitForScan());
    // One entry, not two: the new name replaces the old one.
    QCOMPARE(RecentSites(Run->Window()), QStringList({"Web host"}));
}

QTEST_MAIN(SiteListWindowTest)
#include "SiteListWindowTest.moc"
