// Writes the pictures of a scan under way and of a site's history: the first scan of a slow
// site with its busy bar, the second with the time it has left, and View > History over the
// site's kept scans, three older ones kept a week apart before them. Not a test:
// tests/app/screenshot_progress.sh runs it.
//   app_progress_screenshots OUTPUT_DIR
#include "HistoryForm.h"
#include "MainForm.h"
#include "MemorySite.h"
#include "ScanArchive.h"
#include "ScanFixture.h"
#include "WindowTestKit.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

QString FileLine(const QString& Name, long long Size)
{
    return QString("\"-rw-r--r-- 1 o g %1 Jan 1 2000 %2\"").arg(Size).arg(Name);
}

QString FolderLine(const char* Name)
{
    return QString("\"drwxr-xr-x 2 o g 0 Jan 1 2000 %1\"").arg(Name);
}

// A web host's root; its uploads are listed only once Release exists. Grown adds to each
// folder, as weeks of use would.
std::string SiteScript(const std::string& Release, int Grown)
{
    QStringList uploads;
    for (int i = 0; i < 10 + 10 * Grown; ++i)
        uploads << FileLine(QString("photo-%1.jpg").arg(i), 2400000 + 10000 * i);
    QStringList www;
    for (int i = 0; i < 30; ++i)
        www << FileLine(QString("page-%1.html").arg(i), 300000 + 100000LL * i * Grown);
    QString script = QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3, %4, %5]},
        "/www/": {"lines": [%6]},
        "/logs/": {"lines": [%7]},
        "/backups/": {"lines": [%8]},
        "/uploads/": {"lines": [%9])")
                         .arg(FolderLine("backups"), FolderLine("logs"), FolderLine("uploads"),
                              FolderLine("www"), FileLine("index.html", 12000), www.join(", "),
                              FileLine("access.log", 20000000LL * (Grown + 1)),
                              FileLine("site-backup.tar.gz", 60000000LL + 15000000LL * Grown),
                              uploads.join(", "));
    if (!Release.empty()) script += QString(R"(, "hold_until": "%1")").arg(Release.c_str());
    return (script + "}}}").toStdString();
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

    TempDir hold;
    const std::string release = hold.Path() + "/release";
    ScriptedServer server(SiteScript(release, 3));
    TWindowRun run(store);
    TFormMain& window = run.Window();
    window.Settings->Units.Value = 2; // MB
    window.Settings->Connections.Value = 1;
    window.Settings->RecursiveListing.Value = false;
    window.resize(640, 420);

    // Three older scans of the site, kept a week apart, as the window would have kept them.
    TLogin login;
    login.Host = "127.0.0.1";
    login.Port = std::stoi(server.Site().substr(server.Site().rfind(':') + 1));
    login.PortWritten = true;
    login.User = "anonymous";
    TScanArchive archive;
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    for (int week = 0; week < 3; ++week) {
        TFolderList older(nullptr, "");
        ScanMemorySite(SiteScript("", week), older);
        archive.Save(KeptScanSite(login, older), older, now - (4 - week) * 7 * 86400);
    }

    run.ShowAndAnswer([&] {
        EnterSite(run.SiteDialog(), QString::fromStdString(server.Site()), "anonymous", "x");
    });
    for (const char* picture : {"/scan-progress.png", "/scan-estimate.png"}) {
        QElapsedTimer waited;
        waited.start();
        while (Panel(window, 3) != "Scanning /uploads/..." && waited.elapsed() < kScanWaitMs)
            QTest::qWait(50);
        // The status bar lays itself out again, and the clock moves on.
        ok &= SaveScreenshot(window, out + picture, 700);
        std::ofstream(release).close();
        run.WaitForScan();
        std::filesystem::remove(release);
        if (std::string(picture) == "/scan-progress.png") window.MenuViewRefresh->trigger();
    }

    TNextShowing history(*window.FormHistory, [&] {
        ok &= SaveScreenshot(*window.FormHistory, out + "/history.png", 700);
        window.FormHistory->reject();
    });
    window.MenuViewHistory->trigger();
    return ok && history.Answered == 1 ? 0 : 1;
}
