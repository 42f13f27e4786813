// Writes the README's window pictures into a folder, on the offscreen platform against the
// scripted server: a long name on the chart and in the list, a deep folder with its totals, an
// unreadable folder marked, the dark theme, the maximised window, the notice of a password kept
// without a credential store, the window with the site dialog offered again after a failed
// login, the usage bar at three levels, the allowed space dialog with the server's figure, and a
// file of two hard links counted at one of its names.
// Not a test:
// tests/app/screenshot_window_states.sh runs it.
//   app_window_screenshots OUTPUT_DIR
#include "MemoryCredentialStore.h"
#include "ModalSteps.h"
#include "PieChart.h"
#include "ScanFixture.h"
#include "SpaceForm.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The quotes belong to the result, which goes as it is into a "lines" array of the server's JSON
// script. Name is not escaped, so it must hold no quote or backslash.
QString FileLine(const char* Name, long long Size)
{
    return QString("\"-rw-r--r-- 1 o g %1 Jan 1 2000 %2\"").arg(Size).arg(Name);
}

QString FolderLine(const char* Name)
{
    return QString("\"drwxr-xr-x 2 o g 0 Jan 1 2000 %1\"").arg(Name);
}

// A web site's root: folders, files, and one folder the server refuses.
std::string SiteScript()
{
    // Each arg call fills the lowest numbers still open: the first takes %1 to %7, the root's
    // seven lines, and the second %8 to %12, the files of the subfolders. A line added to the root
    // shifts all later numbers. The 550 reply to cgi-bin is what makes that folder unreadable.
    return QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3, %4, %5, %6, %7]},
        "/images/": {"lines": [%8, %9]}, "/downloads/": {"lines": [%10]},
        "/gallery/": {"lines": [%11]}, "/cgi-bin/": {"cwd": "550 Permission denied."},
        "/css/": {"lines": [%12]}}})")
        .arg(FolderLine("images"), FolderLine("downloads"), FolderLine("gallery"),
             FolderLine("cgi-bin"), FolderLine("css"), FileLine("index.html", 8600),
             FileLine("favicon.ico", 98000))
        .arg(FileLine("photo-1.jpg", 3100000), FileLine("photo-2.jpg", 1640000),
             FileLine("setup.zip", 2265000), FileLine("album.tar", 1515000),
             FileLine("site.css", 542000))
        .toStdString();
}

// Opens Site at Directory in a new window of Width x Height (maximised when Maximised).
std::unique_ptr<TWindowRun> OpenSite(TCredentialStore& Store, const std::string& Site,
                                     const QString& Directory, QSize Size, bool Maximised)
{
    auto run = std::make_unique<TWindowRun>(Store);
    // Set for each new window, so that a unit left in the stored settings does not decide the
    // picture.
    run->Window().Settings->Units.Value = 1;
    run->Window().setWindowState(Maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    if (!Maximised) run->Window().resize(Size);
    // Has to exist before show() and stay until the dialog is answered, as its destructor takes
    // the event filter away.
    TNextShowing answer(run->SiteDialog(), [&] {
        const std::pair<const char*, QString> fields[] = {
            {"EditSite", QString::fromStdString(Site)},
            {"EditUser", "anonymous"},
            {"EditPass", "x"},
            {"EditRoot", Directory}};
        for (const auto& [name, text] : fields)
            run->SiteDialog().findChild<QLineEdit*>(name)->setText(text);
        // Closes the dialog and starts the scan; a dialog still open after these steps would be
        // rejected by TNextShowing.
        run->SiteDialog().findChild<QPushButton*>("ButtonOpen")->click();
    });
    run->Window().show();
    // The start dialog, its answer and the scan all happen in the event loop of this wait.
    run->WaitForScan();
    return run;
}

// Selects the line whose label ends in Label, as a click would.
void SelectLine(const TFormMain& Window, const QString& Label)
{
    // Compares only the end of a line, because the size before the label depends on the unit. With
    // several matches the last one stays selected; with none the selection is left alone.
    const QAbstractItemModel& lines = *Window.ListBoxFiles->model();
    for (int i = 0; i < lines.rowCount(); ++i)
        if (lines.index(i, 0).data().toString().endsWith(Label))
            Window.ListBoxFiles->setCurrentIndex(lines.index(i, 0));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<QString> folder = ScreenshotFolder(argc, argv);
    if (!folder) return 2;
    const QString& out = *folder;
    TMemoryCredentialStore store;
    bool ok = true;

    const QString deep = "/htdocs/customer-uploads-archive/2024-season-photographs/"
                         "originals-full-resolution/images/";
    ScriptedServer deepServer(QString(R"({"folders": {"%1": {"lines": [%2, %3, %4]}}})")
                                  .arg(deep, FileLine("backup-2024.tar", 4600000000LL),
                                       FileLine("thumbnails.zip", 1250000000LL),
                                       FileLine("index.html", 12000))
                                  .toStdString());
    {
        auto run = OpenSite(store, deepServer.Site(), deep, {553, 370}, false);
        run->Window().MenuUnitsBytes->trigger();
        ok &= SaveScreenshot(run->Window(), out + "/window-deep-folder.png");
    }

    // A backup with a long name beside the site's files, in a window of its first size and
    // place; under Xvfb the whole screen too, to show where the window opened.
    ScriptedServer longNameServer(
        QString(R"({"folders": {"/": {"lines": [%1, %2, %3, %4]}}})")
            .arg(FileLine("WordPress-full-backup-2026-12-31-before-plugin-update-final.tar.gz",
                          6400000),
                 FileLine("index.html", 1800000), FileLine("favicon.ico", 980000),
                 FileLine("wp-config-sample-with-a-long-explanatory-name.php", 1200000))
            .toStdString());
    {
        auto run = std::make_unique<TWindowRun>(store);
        run->Window().Settings->Units.Value = 1;
        TNextShowing answer(run->SiteDialog(), [&] {
            EnterSite(run->SiteDialog(), QString::fromStdString(longNameServer.Site()), "anonymous",
                      "x");
        });
        run->Window().show();
        run->WaitForScan();
        SelectLine(run->Window(), "final.tar.gz");
        ok &= SaveScreenshot(run->Window(), out + "/window-long-name.png");
        if (QGuiApplication::platformName() == "xcb")
            ok &= run->Window().screen()->grabWindow(0).save(out + "/window-on-screen.png");
    }

    {
        // A saved scan of a backup folder where the newest backup is also linked as "latest":
        // one file at two names, counted at the first.
        QTemporaryDir saved;
        const QString file = saved.filePath("backups.json");
        QFile scan(file);
        scan.open(QIODevice::WriteOnly);
        scan.write(R"([1, 2, {"progname": "ncdu", "progver": "1.18", "timestamp": 1767225600},
            [{"name": "/backups", "dev": 2049},
             {"name": "site-2026-12-31.tar.gz", "asize": 2400000, "dsize": 2400256,
              "ino": 41, "nlink": 2, "hlnkc": true},
             {"name": "site-2026-11-30.tar.gz", "asize": 2150000, "dsize": 2150400},
             {"name": "site-2026-10-31.tar.gz", "asize": 1980000, "dsize": 1980416},
             {"name": "latest.tar.gz", "asize": 2400000, "dsize": 2400256,
              "ino": 41, "nlink": 2, "hlnkc": true},
             {"name": "db.sql", "asize": 640000, "dsize": 643072}]])");
        scan.close();
        auto run = std::make_unique<TWindowRun>(store);
        run->Window().Settings->Units.Value = 1;
        run->Window().resize(760, 370); // room for the repeat's mark in the list
        run->Window().StartScanFile = file;
        TNextShowing noDialog(run->SiteDialog(), [] {});
        QSignalSpy tick(run->Window().TimerRun, &QTimer::timeout);
        run->Window().show();
        tick.wait(10000);
        SelectLine(run->Window(), "latest.tar.gz (hard link, counted at another name)");
        run->Window().ListBoxFiles->setFocus();
        ok &= SaveScreenshot(run->Window(), out + "/window-hard-link.png");
    }

    ScriptedServer site(SiteScript());
    {
        auto run = OpenSite(store, site.Site(), "/", {553, 370}, false);
        SelectLine(run->Window(), "/cgi-bin (unreadable)");
        run->Window().ListBoxFiles->setFocus();
        ok &= SaveScreenshot(run->Window(), out + "/window-unreadable.png");
    }
    {
        auto run = OpenSite(store, site.Site(), "/", {}, true);
        ok &= SaveScreenshot(run->Window(), out + "/window-maximised.png");
    }
    {
        QApplication::setPalette(DarkPalette());
        auto run = OpenSite(store, site.Site(), "/", {553, 370}, false);
        QApplication::setActiveWindow(&run->Window());
        run->Window().PieChart->setFocus();
        QTest::keyClick(run->Window().PieChart, Qt::Key_Right); // the first slice outlined
        ok &= SaveScreenshot(run->Window(), out + "/window-dark.png");
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
    {
        // The password saved with no credential store to take it.
        TMemoryCredentialStore unreachable;
        unreachable.Reachable = false;
        TMessageBoxAnswerer yes(QMessageBox::Yes);
        auto run = std::make_unique<TWindowRun>(unreachable);
        run->Window().Settings->Units.Value = 1;
        run->Window().resize(553, 370);
        TNextShowing answer(run->SiteDialog(), [&] {
            run->SiteDialog().findChild<QCheckBox*>("CheckBoxSavePW")->click();
            EnterSite(run->SiteDialog(), QString::fromStdString(site.Site()), "anonymous", "x");
        });
        run->Window().show();
        run->WaitForScan();
        ok &= SaveScreenshot(run->Window(), out + "/window-password-notice.png");
    }
    {
        ScriptedServer refusing(R"({"user": "web", "password": "right", "folders": {}})");
        TMessageBoxAnswerer box(QMessageBox::Ok);
        auto run = std::make_unique<TWindowRun>(store);
        run->Window().resize(553, 370);
        // Taken while the dialog is offered again: the window behind it, then the dialog.
        std::optional<TNextShowing> again;
        TNextShowing answer(run->SiteDialog(), [&] {
            EnterSite(run->SiteDialog(), QString::fromStdString(refusing.Site()), "web", "wrong");
            again.emplace(run->SiteDialog(), [&] {
                ok &= SaveScreenshot(run->Window(), out + "/window-failed-login.png");
                ok &= SaveScreenshot(run->SiteDialog(),
                                     out + "/dialogs/site-details-offered-again.png");
            });
        });
        run->Window().show();
        run->WaitForScan();
    }
    // The usage bar at 30, 85 and 97 % of a 10 GB account, as proftpd's SITE QUOTA tells it,
    // and the allowed space dialog with the server's figure.
    for (const int percent : {30, 85, 97}) {
        constexpr long long kLimit = 10LL << 30;
        ScriptedServer quotaServer(
            QString(R"({"site_quota": ["200-Name: web", "200-  Uploaded bytes:\t%1.00/%2.00",
                                       "200 End"],
                        "folders": {"/": {"lines": [%3, %4, %5]}}})")
                .arg(kLimit * percent / 100)
                .arg(kLimit)
                .arg(FileLine("backup.tar", kLimit * percent / 100 * 6 / 10),
                     FileLine("photos.zip", kLimit * percent / 100 * 3 / 10),
                     FileLine("index.html", 12000))
                .toStdString());
        auto run = OpenSite(store, quotaServer.Site(), "/", {640, 370}, false);
        ok &= SaveScreenshot(run->Window(), out + QString("/window-quota-%1.png").arg(percent));
        if (percent != 85) continue;
        TFormSpace& dialog = *run->Window().FormSpace;
        TNextShowing answer(dialog, [&] {
            ok &= SaveScreenshot(dialog, out + "/dialogs/allowed-space-server.png");
            dialog.reject();
        });
        run->Window().OptionsAllowedSpace->trigger();
    }
    return ok ? 0 : 1;
}
