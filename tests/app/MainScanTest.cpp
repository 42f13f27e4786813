// Scanning from the main window on the offscreen platform: a window that stays alive while a
// listing is held, Cancel, Close during a scan, the error box, and a scan through a proxy.
#include "AnonymousLogin.h"
#include "MainForm.h"
#include "ModalSteps.h"
#include "PieChart.h"
#include "ScanArchive.h"
#include "ScanFixture.h"
#include "ScanMeter.h"
#include "WindowTestKit.h"

#include "ElidedLabel.h"
#include "NoticeBar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

const QString kAnonymous = "anonymous";

QString FileLine(const char* Name, int Size)
{
    return QString("\"-rw-r--r-- 1 o g %1 Jan 1 2000 %2\"").arg(Size).arg(Name);
}

QString FolderLine(const char* Name)
{
    return QString("\"drwxr-xr-x 2 o g 0 Jan 1 2000 %1\"").arg(Name);
}

// The commands that would show, navigate, open or refresh.
QList<QAction*> ViewCommands(const TFormMain& Window)
{
    QList<QAction*> commands = {Window.MenuFileOpen,        Window.MenuViewRefresh,
                                Window.MenuUnitsBytes,      Window.MenuUnitsKB,
                                Window.MenuUnitsMB,         Window.MenuUnitsCount,
                                Window.OptionsAllowedSpace, Window.OptionsIncludeFolderSpace};
    for (QAction* item : Window.ClusterSizeItems)
        commands << item;
    return commands;
}

bool AllEnabled(const QList<QAction*>& Commands, bool Enabled)
{
    return std::all_of(Commands.begin(), Commands.end(), [Enabled](const QAction* Command) {
        return Command->isEnabled() == Enabled;
    });
}

} // namespace

class MainScanTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;

    TFormMain& Window() { return Run->Window(); }

    // A new window whose start dialog is answered with a login to Site, through Proxy if given.
    // Unless told otherwise it lists one folder at a time, as the tree is built.
    void StartScanOf(const std::string& Site, const QString& User, const QString& Password,
                     const QString& Proxy = {}, int ProxyPort = 0, int Connections = 1)
    {
        Run = std::make_unique<TWindowRun>(Store);
        Window().Settings->Connections.Value = Connections;
        Window().Settings->RecursiveListing.Value = Connections > 1;
        const TFormOpenFTP& dialog = Run->SiteDialog();
        Run->ShowAndAnswer([&] {
            if (!Proxy.isEmpty()) {
                Child<QLineEdit>(dialog, "EditProxy")->setText(Proxy);
                Child<QLineEdit>(dialog, "EditProxyPort")->setText(QString::number(ProxyPort));
            }
            EnterSite(dialog, QString::fromStdString(Site), User, Password);
        });
    }

    void WaitForProgress(const QString& Text)
    {
        QTRY_COMPARE_WITH_TIMEOUT(Panel(Window(), 3), Text, kScanWaitMs);
    }

private slots:
    void init() { ForgetSettings(); }
    void cleanup() { Run.reset(); }

    void errorBoxText_data();
    void errorBoxText();
    void cancelDuringAHeldListingKeepsWhatWasScanned();
    void refusedLoginShowsTheErrorAndKeepsRunning();
    void refusedStartFolderIsAnError();
    void closeDuringAScanCutsTheListingShort();
    void scanThroughAProxy();
    void siteUrlGivesTheLoginAndFolder();
    void siteFromTheCommandLineFillsTheDialog_data();
    void siteFromTheCommandLineFillsTheDialog();
    void connectionsMenuAndFewerConnectionsInTheStatusBar();
    void unreadableFoldersAreMarked();
    void serverTextShowsNoControlCharacters();
    void cancelDuringTheLoginEndsWithinASecond();
    void statusBarKeepsTotalsWholeAndCutsThePath();
    void countsGrowInsideTheOneFolderAndTheSecondScanIsEstimated();
};

void MainScanTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter gets a full stop") << "Login incorrect"
                                               << "Login incorrect.";
    QTest::newRow("a colon or slash too") << "Folder /a/"
                                          << "Folder /a/.";
    QTest::newRow("a full stop stays alone") << "Refused."
                                             << "Refused.";
    QTest::newRow("so does a blank") << "Refused "
                                     << "Refused ";
    QTest::newRow("or what sorts before the full stop") << "Refused (550)"
                                                        << "Refused (550)";
    QTest::newRow("an empty message stays empty") << ""
                                                  << "";
    QTest::newRow("control characters of a reply are replaced")
        << QString("421 Bye\x1b[2J\a\r\nnow") + QChar(0x9B) + "x"
        << "421 Bye?[2J???now?x.";
}

void MainScanTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void MainScanTest::cancelDuringAHeldListingKeepsWhatWasScanned()
{
    TempDir hold;
    const std::string release = hold.Path() + "/release";
    ScriptedServer server(QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3]},
        "/b_slow/": {"lines": [%4, %5], "hold_until": "%6"},
        "/c_later/": {"lines": [%7]}}})")
                              .arg(FileLine("a.txt", 100), FolderLine("b_slow"),
                                   FolderLine("c_later"), FileLine("f1", 1000),
                                   FileLine("f2", 2000), QString::fromStdString(release),
                                   FileLine("z", 5))
                              .toStdString());
    StartScanOf(server.Site(), kAnonymous, "x");

    // Held in the listing of /b_slow/: the root's counts so far, nothing of the old tree.
    WaitForProgress("Scanning /b_slow/...");
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 1"));
    QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 1"));
    QVERIFY(Window().Scanning());
    QCOMPARE(Window().cursor().shape(), Qt::BusyCursor);
    QVERIFY(AllEnabled(ViewCommands(Window()), false));
    QVERIFY(!Window().BitBtnUp->isEnabled());
    QCOMPARE(LineCount(Window()), 0);

    // The window answers meanwhile: the About box opens and closes.
    TNextShowing about(*Run->Forms.AboutBox, [&] {
        QTest::mouseClick(Child<QPushButton>(*Run->Forms.AboutBox, "OKButton"), Qt::LeftButton);
    });
    Window().MenuHelpAbout->trigger();
    QCOMPARE(about.Answered, 1);
    QVERIFY(Window().Scanning());

    QTest::mouseClick(Window().ButtonCancel, Qt::LeftButton);
    QVERIFY(Run->WaitForScan());
    // The held listing of /b_slow/ is cut short and left out, and the root ends with it.
    QCOMPARE(ListLines(Window()), QStringList({"0.1   a.txt"}));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 1"));
    QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 0"));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QVERIFY(server.CommandLog().find("c_later") == std::string::npos);
    QCOMPARE(Window().cursor().shape(), Qt::ArrowCursor);
    QVERIFY(AllEnabled(ViewCommands(Window()), true));

    // A Cancel with no scan running does not hold back the next one.
    std::ofstream(release).close();
    QTest::mouseClick(Window().ButtonCancel, Qt::LeftButton);
    Window().MenuViewRefresh->trigger();
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ListLines(Window()), QStringList({"2.9   /b_slow", "0.1   a.txt", "0.0   /c_later"}));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
}

void MainScanTest::refusedLoginShowsTheErrorAndKeepsRunning()
{
    ScriptedServer server(QString(R"({"user": "u", "password": "p",
        "folders": {"/": {"lines": [%1]}}})")
                              .arg(FileLine("x", 7))
                              .toStdString());
    const QString site = QString::fromStdString(server.Site());
    TMessageBoxAnswerer ok(QMessageBox::Ok);
    StartScanOf(server.Site(), "u", "wrong");
    // The site dialog comes back after the error box, as typed, the password too.
    const TFormOpenFTP& dialog = Run->SiteDialog();
    QStringList offered;
    auto fields = [&] {
        for (const char* name : {"EditSite", "EditUser", "EditPass", "EditRoot"})
            offered << Child<QLineEdit>(dialog, name)->text();
        offered << Panel(Window(), 3) << QString::number(ok.Count);
    };
    {
        TNextShowing again(Run->SiteDialog(), [&] {
            fields();
            Child<QPushButton>(dialog, "ButtonCancel")->click();
        });
        QVERIFY(Run->WaitForScan());
        QCOMPARE(again.Answered, 1);
    }
    QCOMPARE(offered, QStringList({site, "u", "wrong", "/", "", "1"}));

    QCOMPARE(ok.Count, 1);
    QCOMPARE(ok.Caption, QStringLiteral("Orvanta"));
    QCOMPARE(ok.Icon, QMessageBox::Critical);
    QCOMPARE(ok.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(ok.Text.contains("530 Login incorrect"), qPrintable(ok.Text));
    QVERIFY2(ok.Text.back() <= QChar('.'), qPrintable(ok.Text));

    // Still running, with nothing shown, Refresh off until a site opens, the details kept.
    QVERIFY(Window().isVisible());
    QVERIFY(!Window().Scanning());
    QCOMPARE(LineCount(Window()), 0);
    QCOMPARE(Panel(Window(), 3), QString());
    QVERIFY(!Window().BitBtnUp->isEnabled());
    QVERIFY(!Window().MenuViewRefresh->isEnabled());
    QVERIFY(Window().MenuFileOpen->isEnabled());
    QCOMPARE(Window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(Window().windowTitle(), "Keldor's Orvanta - " + site);
    QCOMPARE(QString::fromStdString(Window().Settings->Host.Value), site);

    Run->OpenAndAnswer([&] { EnterSite(Run->SiteDialog(), site, "u", "p"); });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ok.Count, 1);
    QCOMPARE(ListLines(Window()), QStringList({"0.0   x"}));
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 7"));
    QVERIFY(Window().MenuViewRefresh->isEnabled());

    // A failed scan leaves no total of the site shown before it; the password put right in
    // the dialog offered again scans the site.
    Run->OpenAndAnswer([&] { EnterSite(Run->SiteDialog(), site, "u", "wrong"); });
    offered.clear();
    TNextShowing corrected(Run->SiteDialog(), [&] {
        offered << Panel(Window(), 0);
        fields();
        EnterSite(dialog, site, "u", "p");
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ok.Count, 2);
    QCOMPARE(offered, QStringList({"", site, "u", "wrong", "/", "", "2"}));
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ListLines(Window()), QStringList({"0.0   x"}));
    QVERIFY(Window().MenuViewRefresh->isEnabled());
}

// A start folder the server refuses is the scan's failure, with the server's answer, not an
// empty chart.
void MainScanTest::refusedStartFolderIsAnError()
{
    ScriptedServer server(R"({"folders": {"/": {"list": "550 Permission denied"}}})");
    TMessageBoxAnswerer ok(QMessageBox::Ok);
    StartScanOf(server.Site(), "u", "p");
    // Offered again, to name another start folder.
    QString folder;
    TNextShowing again(Run->SiteDialog(), [&] {
        folder = Child<QLineEdit>(Run->SiteDialog(), "EditRoot")->text();
        Run->SiteDialog().reject();
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(folder, QStringLiteral("/"));
    QCOMPARE(ok.Count, 1);
    QCOMPARE(ok.Icon, QMessageBox::Critical);
    QVERIFY2(ok.Text.contains("The start folder / could not be read: 550 Permission denied"),
             qPrintable(ok.Text));
    QCOMPARE(LineCount(Window()), 0);
    QVERIFY(!Window().MenuViewRefresh->isEnabled());
}

void MainScanTest::closeDuringAScanCutsTheListingShort()
{
    // A listing that never comes: only cutting it short lets the window close in time.
    ScriptedServer server(QString(R"({"folders": {
        "/": {"lines": [%1]}, "/stuck/": {"stall": true}}})")
                              .arg(FolderLine("stuck"))
                              .toStdString());
    TMessageBoxAnswerer ok(QMessageBox::Ok);
    StartScanOf(server.Site(), kAnonymous, "x");
    WaitForProgress("Scanning /stuck/...");

    Window().Exit1->trigger();
    QVERIFY(Window().isVisible()); // until the scan has stopped
    QVERIFY(Run->WaitForScan());
    QVERIFY(!Window().isVisible());
    QVERIFY(!Window().Scanning());
    QCOMPARE(ok.Count, 0);
}

void MainScanTest::scanThroughAProxy()
{
    TempDir site;
    site.Add("p/q", 42);
    const auto server = StartPyftpd(site.Path());
    TempDir logs;
    const std::string userLog = logs.Path() + "/users.log";
    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py"), userLog});

    StartScanOf(server->Site(), kAnonymous, "x", "127.0.0.1", proxy.Port());
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ListLines(Window()), QStringList({"0.0   /p"}));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 1"));
    // The scan is kept, under its login, site and start folder, for a later comparison.
    const std::vector<TArchivedScan> kept =
        TScanArchive().List(kAnonymous.toStdString() + "@" + server->Site() + "/");
    QCOMPARE(kept.size(), size_t(1));
    QCOMPARE(kept[0].Total, 42.0);
    std::ifstream in(userLog);
    std::string firstUser;
    std::getline(in, firstUser);
    QCOMPARE(firstUser, "USER anonymous@" + server->Site());
    QCOMPARE(Window().Settings->ProxyPort.Value, proxy.Port());
}

// The URL's login and folder reach the scan; the settings keep the site without the password.
void MainScanTest::siteUrlGivesTheLoginAndFolder()
{
    ScriptedServer server(QString(R"({"user": "u", "password": "p:w",
        "folders": {"/": {"lines": [%1]}, "/sub/": {"lines": [%2]}}})")
                              .arg(FolderLine("sub"), FileLine("in-sub", 9))
                              .toStdString());
    const QString site = QString::fromStdString(server.Site());
    StartScanOf("ftp://u:p%3Aw@" + server.Site() + "/sub", "ignored", "ignored");
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ListLines(Window()), QStringList({"0.0   in-sub"}));
    QCOMPARE(QString::fromStdString(Window().Settings->Host.Value), site);
    QCOMPARE(QString::fromStdString(Window().Settings->User.Value), QStringLiteral("u"));
    QCOMPARE(QString::fromStdString(Window().Settings->Root.Value), QStringLiteral("/sub"));
    QCOMPARE(Window().windowTitle(), "Keldor's Orvanta - " + site);
}

void MainScanTest::siteFromTheCommandLineFillsTheDialog_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QStringList>("fields"); // site, user, password, directory
    // The last run kept site "home.example.org", user "me", directory "/old" and a password.
    QTest::newRow("an FTP URL without a user is anonymous")
        << "ftp://ftp.example.org/pub/"
        << QStringList{"ftp.example.org", "anonymous", QString::fromUtf8(kAnonymousPassword),
                       "/pub/"};
    QTest::newRow("the login it names")
        << "ftpes://u:pw@files.example.org:2121"
        << QStringList{"ftpes://files.example.org:2121", "u", "pw", "/old"};
    QTest::newRow("the saved password only for its own site and user")
        << "sftp://home.example.org/x" << QStringList{"sftp://home.example.org", "me", "", "/x"};
    QTest::newRow("the same site gets it")
        << "ftp://me@home.example.org" << QStringList{"home.example.org", "me", "saved", "/old"};
    QTest::newRow("a bare host keeps the login")
        << "home.example.org:21" << QStringList{"home.example.org", "me", "saved", "/old"};
    QTest::newRow("a text that does not read is shown as given")
        << "gopher://x" << QStringList{"gopher://x", "me", "", "/old"};
}

// "orvanta SITE", as a file manager hands over an ftp:// location: the dialog opens with it.
void MainScanTest::siteFromTheCommandLineFillsTheDialog()
{
    QFETCH(QString, given);
    QFETCH(QStringList, fields);
    Run = std::make_unique<TWindowRun>(Store);
    TMainSettings& settings = *Window().Settings;
    settings.Host.Value = "home.example.org";
    settings.User.Value = "me";
    settings.Root.Value = "/old";
    settings.SavePW.Value = true;
    Store.Secrets[settings.PW.KeyPath] = "saved";
    Window().StartSiteUrl = given;
    QStringList shown;
    Run->ShowAndAnswer([&] {
        for (const char* name : {"EditSite", "EditUser", "EditPass", "EditRoot"})
            shown << Child<QLineEdit>(Run->SiteDialog(), name)->text();
    });
    QCOMPARE(shown, fields);
}

void MainScanTest::connectionsMenuAndFewerConnectionsInTheStatusBar()
{
    // The host takes two logins; the listing of /d7/ is held so the status bar can be read.
    TempDir hold;
    const std::string release = hold.Path() + "/release";
    QStringList root;
    QString folders;
    for (int i = 0; i < 8; ++i) {
        const QString name = QString("d%1").arg(i);
        root << FolderLine(name.toUtf8().constData());
        folders +=
            QString(R"(, "/%1/": {"lines": [%2]%3})")
                .arg(name, FileLine("f", 1024),
                     i == 7
                         ? QString(R"(, "hold_until": "%1")").arg(QString::fromStdString(release))
                         : QString());
    }
    ScriptedServer server(QString(R"({"max_connections": 2, "folders": {"/": {"lines": [%1]}%2}})")
                              .arg(root.join(", "), folders)
                              .toStdString());
    StartScanOf(server.Site(), kAnonymous, "x", {}, 0, 4);
    // The notice reads whole in the notice bar, beside the progress, and stays once the scan ends.
    const QString fewer = "Using 2 connections: the server refused more";
    QTRY_COMPARE_WITH_TIMEOUT(Notice(Window()), fewer, kScanWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(Panel(Window(), 3) == "Scanning /d7/...", kScanWaitMs);
    std::ofstream(release).close();
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 8"));
    QCOMPARE(Notice(Window()), fewer);

    // The menu marks follow the setting: the count goes with the site, and shows once it is
    // opened.
    const auto marked = [this] {
        QStringList captions;
        for (const QAction* item : Window().ConnectionsItems)
            if (item->isChecked()) captions << item->text();
        return captions;
    };
    QCOMPARE(marked(), QStringList({"&4"}));
    Window().ConnectionsItems[4]->trigger();
    QCOMPARE(Window().Settings->Connections.Value, 8);
    QCOMPARE(marked(), QStringList({"&8"}));
    Window().ConnectionsItems[0]->trigger();
    QCOMPARE(Window().Settings->Connections.Value, kAutomaticConnections);
    QCOMPARE(marked(), QStringList({"&Automatic"}));
    QVERIFY(Window().OptionsRecursiveListing->isChecked());
    Window().OptionsRecursiveListing->trigger();
    QVERIFY(!Window().Settings->RecursiveListing.Value);
    QVERIFY(!Window().OptionsRecursiveListing->isChecked());
    QVERIFY(Window().OptionsStatListing->isChecked());
    Window().OptionsStatListing->trigger();
    QVERIFY(!Window().Settings->StatListing.Value);
    QVERIFY(!Window().OptionsStatListing->isChecked());
}

// A refused folder is told apart from an empty one: in its line, in its hint, in the status
// bar after the scan, and in the path when it is shown.
void MainScanTest::unreadableFoldersAreMarked()
{
    ScriptedServer server(QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3, %4]},
        "/empty/": {"lines": []},
        "/private/": {"cwd": "550 Permission denied."},
        "/public/": {"lines": [%5]}}})")
                              .arg(FolderLine("empty"), FolderLine("private"), FolderLine("public"),
                                   FileLine("a.txt", 100), FileLine("b", 2048))
                              .toStdString());
    StartScanOf(server.Site(), kAnonymous, "x");
    QVERIFY(Run->WaitForScan());

    QCOMPARE(SortedListLines(Window()), QStringList({"0.0   /empty", "0.0   /private (unreadable)",
                                                     "0.1   a.txt", "2.0   /public"}));
    QCOMPARE(Window().PieChart->Slices().Count(), size_t(4)); // the chart still reads every line
    QCOMPARE(Notice(Window()), QStringLiteral("1 folder could not be read"));
    QVERIFY2(Window().NoticeBar->toolTip().contains("/private/: 550 Permission denied."),
             qPrintable(Window().NoticeBar->toolTip()));

    ClickLine(Window(), "/private (unreadable)");
    QCOMPARE(CurrentHint(Window()),
             QStringLiteral("/private (unreadable): 550 Permission denied."));
    ClickLine(Window(), "/empty");
    QCOMPARE(CurrentHint(Window()), QStringLiteral("/empty"));
    DoubleClickLine(Window(), "/private (unreadable)");
    QCOMPARE(Panel(Window(), 3),
             QStringLiteral("/private/.... (not read whole: 550 Permission denied.)"));
    QCOMPARE(Notice(Window()), QStringLiteral("1 folder could not be read"));
}

// A server's escape sequences, bells and line breaks reach the window only as "?": in the
// lines, the hints, the status bar and an error box.
void MainScanTest::serverTextShowsNoControlCharacters()
{
    const QString listing = "drwxr-xr-x 2 o g 0 Jan 1 2000 e\\u001b[2Jvil\\r\\n"
                            "drwxr-xr-x 2 o g 0 Jan 1 2000 locked\\r\\n"
                            "-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt\\r\\n";
    ScriptedServer server(QString(R"({"folders": {"/": {"raw": "%1"},
        "/locked/": {"cwd": "550 No\u001b]0;pwned\u0007 way."}}})")
                              .arg(listing)
                              .toStdString());
    StartScanOf(server.Site(), kAnonymous, "x");
    QVERIFY(Run->WaitForScan());

    const QString reply = "550 No?]0;pwned? way.";
    // A name with a control character never goes into a command: that folder is unreadable.
    QCOMPARE(SortedListLines(Window()), QStringList({"0.0   /e?[2Jvil (unreadable)",
                                                     "0.0   /locked (unreadable)", "0.1   a.txt"}));
    QVERIFY2(Window().NoticeBar->toolTip().contains("/locked/: " + reply),
             qPrintable(Window().NoticeBar->toolTip()));
    ClickLine(Window(), "/locked (unreadable)");
    QCOMPARE(CurrentHint(Window()), "/locked (unreadable): " + reply);
    QCOMPARE(Window().PieChart->HintOf(*Window().PieChart->CurrentSlice()).section('\n', 0, 0),
             "/locked (unreadable): " + reply);
    DoubleClickLine(Window(), "/locked (unreadable)");
    QCOMPARE(Panel(Window(), 3), "/locked/.... (not read whole: " + reply + ")");
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    ClickLine(Window(), "/e?[2Jvil (unreadable)");
    const QString hint = CurrentHint(Window());
    QVERIFY2(hint.startsWith("/e?[2Jvil (unreadable): ") && !hint.contains(QChar(0x1b)),
             qPrintable(hint));
    DoubleClickLine(Window(), "/e?[2Jvil (unreadable)");
    QVERIFY2(Panel(Window(), 3).startsWith("/e?[2Jvil/.... (not read whole: "),
             qPrintable(Panel(Window(), 3)));

    // A reply that ends the scan reaches the error box.
    ScriptedServer closing(QString(R"({"folders": {"/": {"lines": [%1]},
        "/sub/": {"list": "421 Bye\u001b[2J\u0007 now"}}})")
                               .arg(FolderLine("sub"))
                               .toStdString());
    TMessageBoxAnswerer ok(QMessageBox::Ok);
    Run->OpenAndAnswer([&] {
        EnterSite(Run->SiteDialog(), QString::fromStdString(closing.Site()), kAnonymous, "x");
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ok.Count, 1);
    QVERIFY2(ok.Text.contains("421 Bye?[2J? now"), qPrintable(ok.Text));
}

// Cancel cuts a login to a server that never answers short: the scan ends within a second of
// the click and the status bar says the tree is partial.
void MainScanTest::cancelDuringTheLoginEndsWithinASecond()
{
    ScriptedServer server(R"({"greeting": null})");
    TMessageBoxAnswerer ok(QMessageBox::Ok);
    StartScanOf(server.Site(), kAnonymous, "x");
    QVERIFY(Window().Scanning());
    // Nothing of a silent login can be watched for; give it time to be waiting for the greeting.
    QTest::qWait(300);
    QVERIFY(Window().Scanning());

    QElapsedTimer sinceClick;
    sinceClick.start();
    QTest::mouseClick(Window().ButtonCancel, Qt::LeftButton);
    QVERIFY(Run->WaitForScan());
    const qint64 elapsed = sinceClick.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QString("%1 ms").arg(elapsed)));
    QCOMPARE(ok.Count, 0);
    QVERIFY2(Notice(Window()).startsWith("Cancelled"), qPrintable(Notice(Window())));
    QCOMPARE(LineCount(Window()), 0);
}

// A 4.6-billion-byte folder deep below the root: the totals show whole, and the path is cut in
// the middle with the whole path in its tooltip.
void MainScanTest::statusBarKeepsTotalsWholeAndCutsThePath()
{
    const QString deep = "/htdocs/customer-uploads-archive/2024-season-photographs/"
                         "originals-full-resolution/images/";
    ScriptedServer server(QString(R"({"folders": {"%1": {"lines": [
            "-rw-r--r-- 1 o g 4600000000 Jan 1 2000 backup.tar", %2]}}})")
                              .arg(deep, FileLine("index.html", 1000))
                              .toStdString());
    Run = std::make_unique<TWindowRun>(Store);
    Window().Settings->RecursiveListing.Value = false;
    Run->ShowAndAnswer([&] {
        EnterSite(Run->SiteDialog(), QString::fromStdString(server.Site()), kAnonymous, "x", deep);
    });
    QVERIFY(Run->WaitForScan());

    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 4,600,001,000"));
    for (int panel = 0; panel < 3; ++panel) {
        const QLabel& label = *Window().StatusPanels[panel];
        QVERIFY2(label.width() >= label.sizeHint().width(), qPrintable(label.text()));
    }
    const QString path = deep + "....";
    QCOMPARE(Panel(Window(), 3), path);
    QCOMPARE(Window().MessagePanel->toolTip(), path);
    // Once the scan's meter has given its room back to the message.
    const auto shown = [&] { return Window().MessagePanel->ShownText(); };
    QTRY_VERIFY2(shown().startsWith("/htdocs/") && shown().contains(QChar(0x2026)) &&
                     shown().endsWith("...."),
                 qPrintable(shown()));
}

// A site whose root holds one folder with everything: the counts shown are those of every
// entry read, not of the root's finished folders, which stay at none until the very end. The
// second scan is judged by the first one kept.
void MainScanTest::countsGrowInsideTheOneFolderAndTheSecondScanIsEstimated()
{
    TempDir hold;
    const std::string release = hold.Path() + "/release";
    ScriptedServer server(QString(R"({"folders": {
        "/": {"lines": [%1]},
        "/all/": {"lines": [%2, %3, %4, %5]},
        "/all/held/": {"lines": [%6], "hold_until": "%7"}}})")
                              .arg(FolderLine("all"), FileLine("f1", 1000), FileLine("f2", 2000),
                                   FileLine("f3", 3000), FolderLine("held"), FileLine("g", 4000),
                                   QString::fromStdString(release))
                              .toStdString());
    StartScanOf(server.Site(), kAnonymous, "x");
    const QProgressBar& bar = *Window().ScanMeter->Bar;

    for (const bool second : {false, true}) {
        WaitForProgress("Scanning /all/held/...");
        QTRY_COMPARE_WITH_TIMEOUT(Panel(Window(), 1), QStringLiteral("Files: 3"), kScanWaitMs);
        QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 2"));
        QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 6,000"));
        QVERIFY(Window().ScanMeter->isVisible());
        QVERIFY(Window().ScanMeter->Time->text().startsWith("Time: 0:"));
        if (!second) {
            QCOMPARE(bar.maximum(), 0); // busy: nothing kept tells how long the scan takes
        } else {
            // 3 of the 4 files the first scan found.
            QCOMPARE(bar.maximum(), 1000);
            QCOMPARE(bar.value(), 750);
            QVERIFY2(bar.text().startsWith("about ") && bar.text().endsWith(" left"),
                     qPrintable(bar.text()));
        }
        std::ofstream(release).close();
        QVERIFY(Run->WaitForScan());
        QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 4"));
        QVERIFY(!Window().ScanMeter->isVisible());
        std::filesystem::remove(release);
        if (!second) Window().MenuViewRefresh->trigger();
    }
}

QTEST_MAIN(MainScanTest)
#include "MainScanTest.moc"
