// Writes the README's picture of what grew: the window in the Growth unit beside an earlier
// scan of a web site. Not a test: tests/app/screenshot_what_grew.sh runs it under Xvfb.
//   app_what_grew_screenshot OUTPUT_FILE
#include "CompareForm.h"
#include "CompareTrees.h"
#include "MainForm.h"
#include "PieChart.h"
#include "WindowTestKit.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>

namespace {

// 16 October 2026, a month before the scan shown.
constexpr int64_t kLastMonth = 1792137600;

QString FileLine(const char* Name, long long Size)
{
    return QString("\"-rw-r--r-- 1 o g %1 Jan 1 2026 %2\"").arg(Size).arg(Name);
}

QString FolderLine(const char* Name)
{
    return QString("\"drwxr-xr-x 2 o g 0 Jan 1 2026 %1\"").arg(Name);
}

// A web site last month: pictures, downloads, a backup, logs, a gallery, a refused cgi-bin.
std::string OlderSite()
{
    return QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3, %4, %5, %6, %7, %8]},
        "/images/": {"lines": [%9, %10]}, "/downloads/": {"lines": [%11]},
        "/backups/": {"lines": [%12]}, "/logs/": {"lines": [%13]},
        "/gallery/": {"lines": [%14]}, "/cgi-bin/": {"list": "550 Permission denied."}}})")
        .arg(FolderLine("images"), FolderLine("downloads"), FolderLine("backups"),
             FolderLine("logs"), FolderLine("gallery"), FolderLine("cgi-bin"),
             FileLine("index.html", 8600), FileLine("favicon.ico", 98000))
        .arg(FileLine("photo-1.jpg", 3100000), FileLine("photo-2.jpg", 1640000),
             FileLine("setup.zip", 2265000), FileLine("site-2026-10.tar.gz", 40200000),
             FileLine("access.log", 12400000), FileLine("album.tar", 1515000))
        .toStdString();
}

// The same site now: a second backup, longer logs, new photos, a video folder, no gallery.
std::string NewerSite()
{
    return QString(R"({"folders": {
        "/": {"lines": [%1, %2, %3, %4, %5, %6, %7, %8]},
        "/images/": {"lines": [%9, %10, %11, %12]}, "/downloads/": {"lines": [%13]},
        "/backups/": {"lines": [%14, %15]}, "/logs/": {"lines": [%16]},
        "/video/": {"lines": [%17]}, "/cgi-bin/": {"list": "550 Permission denied."}}})")
        .arg(FolderLine("images"), FolderLine("downloads"), FolderLine("backups"),
             FolderLine("logs"), FolderLine("video"), FolderLine("cgi-bin"),
             FileLine("index.html", 9100), FileLine("favicon.ico", 98000))
        .arg(FileLine("photo-1.jpg", 3100000), FileLine("photo-2.jpg", 1640000),
             FileLine("photo-3.jpg", 4200000), FileLine("photo-4.jpg", 2800000),
             FileLine("setup.zip", 2400000), FileLine("site-2026-10.tar.gz", 40200000),
             FileLine("site-2026-11.tar.gz", 41100000), FileLine("access.log", 19300000),
             FileLine("intro.mp4", 25300000))
        .toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TMemoryCredentialStore store;
    TWindowRun run(store);
    TFormMain& window = run.Window();
    window.resize(820, 420);
    run.ShowAndAnswer([&] { run.SiteDialog().findChild<QPushButton*>("ButtonCancel")->click(); });
    window.setWindowTitle("Keldor's Orvanta - ftp.example.com");

    const std::string older = OlderSite();
    const std::string newer = NewerSite();
    ScanMemorySite(newer.c_str(), *window.RootList);
    auto lastMonth = std::make_unique<TFolderList>(nullptr, "");
    ScanMemorySite(older.c_str(), *lastMonth);
    window.Settings->ClusterSize.Value = 4096;
    window.ShowFolder(window.RootList.get());
    window.CompareWith(std::move(lastMonth),
                       TFormCompare::tr("the scan of %1").arg(ScanDateText(kLastMonth)));
    window.MenuUnitsGrowth->trigger();
    window.ListBoxFiles->setCurrentIndex(window.ListBoxFiles->model()->index(0, 0));
    window.PieChart->setFocus();

    QTest::qWait(200); // the status bar lays itself out again after its texts change
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
