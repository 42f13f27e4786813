// Writes the pictures of the rings and the treemap in docs/: a hosting account's site (uploads,
// a cache folder of many small files, backups, logs, mail) at the window's first size and
// maximised, on a light and a dark theme; and the pie of a folder of many small files. Not a
// test: tests/app/screenshot_chart_views.sh runs it.
//   app_chart_views_screenshots OUTPUT_DIR
#include "HostingTree.h"
#include "MainForm.h"
#include "MemoryCredentialStore.h"
#include "SavedScan.h"
#include "VersInfo.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

// Shows Root in a new window in View, at its first size or maximised, and saves it.
bool Picture(TFolderList& Root, int View, bool Maximised, const QString& Path)
{
    TFormMain window(std::make_unique<TMemoryCredentialStore>(), TVersionInfoResource());
    window.Settings->Units.Value = kUnitMB;
    window.ChartViewItems[View]->trigger();
    // The window's first size, whatever the last picture's window left in the settings.
    window.setWindowState(Maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    if (!Maximised) window.resize(553, 370);
    window.show();
    window.TimerRun->stop(); // no site dialog: the tree is made here
    window.ShowFolder(&Root);
    window.ListBoxFiles->setCurrentIndex(window.ListBoxFiles->model()->index(0, 0));
    const bool saved = SaveScreenshot(window, Path, 150);
    if (saved) std::printf("Wrote %s\n", qPrintable(Path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<QString> folder = ScreenshotFolder(argc, argv);
    if (!folder) return 2;
    const QString& out = *folder;
    TFolderList site(nullptr, ".");
    ReadSavedScan(HostingScanJson(6000), site);
    site.IsRoot = true;
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        const QString theme = dark ? "-dark" : "";
        for (const bool maximised : {false, true}) {
            const QString size = maximised ? "-maximised" : "";
            ok &= Picture(site, kChartRings, maximised, out + "/rings" + theme + size + ".png");
            ok &= Picture(site, kChartTreemap, maximised, out + "/treemap" + theme + size + ".png");
        }
    }
    // A cache folder of 100,000 pages, none large enough for a slice of its own.
    QApplication::setPalette(QApplication::style()->standardPalette());
    TFolderList cache(nullptr, "/cache");
    for (int i = 0; i < 100000; ++i)
        cache.AddFile(
            {"page-" + std::to_string(i) + ".html.gz", TEntryKind::File, 2000 + i % 20000});
    ok &= Picture(cache, kChartPie, false, out + "/pie-many-small-files.png");
    return ok ? 0 : 1;
}
