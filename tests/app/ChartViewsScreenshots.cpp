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
#include <QStyleFactory>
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
    QTest::qWait(150);
    const bool saved = window.grab().save(Path);
    std::printf("%s %s\n", saved ? "Wrote" : "Could not write", qPrintable(Path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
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
