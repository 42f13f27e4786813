// Times each chart view drawn from the scanned tree to pixels: a hosting site whose cache
// folder makes the subtree of the top folder ENTRIES entries in all, shown in the window as
// a pie, as rings and as a treemap (the folder shown, the chart's tree, its layout and its
// picture), at the window's first size and maximised; and a flat folder of many files as a
// pie, whose slices are too thin to draw one by one. Not a test; bench/chart_views.sh runs it.
//   bench_chart_views [ENTRIES] [RUNS]
#include "FolderChartTree.h"
#include "HostingTree.h"
#include "MainForm.h"
#include "MedianTime.h"
#include "MemoryCredentialStore.h"
#include "PieChart.h"
#include "RingsChart.h"
#include "RingsPainter.h"
#include "SavedScan.h"
#include "TreemapChart.h"
#include "TreemapPainter.h"
#include "VersInfo.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The window showing Root in View, each run from the tree: the folder shown again and the
// chart painted.
void TimeWindow(TFormMain& Window, const TFolderList& Root, int View, int Runs, const char* Name)
{
    Window.ChartViewItems[View]->trigger();
    QWidget* chart = View == kChartRings     ? static_cast<QWidget*>(Window.RingsChart)
                     : View == kChartTreemap ? static_cast<QWidget*>(Window.TreemapChart)
                                             : Window.PieChart;
    const auto show = [&] {
        Window.ShowFolder(&Root);
        chart->repaint();
    };
    show();
    std::printf("  %-8s %4d x %-4d shown and painted:          %8.1f ms\n", Name, chart->width(),
                chart->height(), MedianMs(Runs, show));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::stoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;

    // The site without its cache, then with as many cache files as make ENTRIES in all.
    TFolderList bare(nullptr, ".");
    ReadSavedScan(HostingScanJson(0), bare);
    const int others = bare.FileCount + bare.FolderCount;
    TFolderList root(nullptr, ".");
    ReadSavedScan(HostingScanJson(std::max(0, entries - others)), root);
    root.IsRoot = true;
    std::printf("subtree of %d entries (%d files, %d folders), median of %d runs\n",
                root.FileCount + root.FolderCount, root.FileCount, root.FolderCount, runs);

    TFormMain window(std::make_unique<TMemoryCredentialStore>(), TVersionInfoResource());
    window.Settings->Units.Value = kUnitMB;
    window.show();
    window.TimerRun->stop(); // no site dialog: the tree is made here
    for (const bool maximised : {false, true}) {
        window.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        if (!maximised) window.resize(553, 370);
        QApplication::processEvents();
        std::printf(maximised ? "maximised window:\n" : "window at its first size:\n");
        TimeWindow(window, root, kChartPie, runs, "pie");
        TimeWindow(window, root, kChartRings, runs, "rings");
        TimeWindow(window, root, kChartTreemap, runs, "treemap");
    }

    // The steps of each view at the maximised size, alone.
    const QSize map = window.TreemapChart->size();
    const QSize disc = window.RingsChart->size();
    const TSummaryOptions options{kUnitMB};
    TChartTree tree;
    const TChartLimits mapLimits{kLeastTileArea / (map.width() * map.height())};
    const double mapTree =
        MedianMs(runs, [&] { tree = FolderChartTree(root, options, mapLimits); });
    std::vector<TTile> tiles;
    const TTreemapFrame frame = FrameFor(window.font());
    const double layout =
        MedianMs(runs, [&] { tiles = LayoutTreemap(tree, map.width(), map.height(), frame); });
    const TTreeLook look{TColourPalette(), 0x00C0C0C0, window.font(), std::nullopt, Qt::black, {}};
    const double picture = MedianMs(runs, [&] { ComposeTreemap(tree, tiles, map, look, frame); });
    std::printf("treemap %d x %d: chart tree %.1f ms (%zu nodes), layout %.1f ms (%zu tiles), "
                "picture %.1f ms\n",
                map.width(), map.height(), mapTree, tree.Nodes.size(), layout, tiles.size(),
                picture);
    const TChartLimits ringLimits{kLeastRingSweep / (2 * std::numbers::pi), kRingLevels};
    const double ringTree =
        MedianMs(runs, [&] { tree = FolderChartTree(root, options, ringLimits); });
    TRingLayout rings;
    const double ringLayout =
        MedianMs(runs, [&] { rings = LayoutRings(tree, disc.width(), disc.height()); });
    const double ringPicture = MedianMs(runs, [&] { ComposeRings(tree, rings, disc, look); });
    std::printf("rings %d x %d: chart tree %.1f ms (%zu nodes), layout %.1f ms (%zu segments), "
                "picture %.1f ms\n",
                disc.width(), disc.height(), ringTree, tree.Nodes.size(), ringLayout,
                rings.Segments.size(), ringPicture);

    // A cache folder of 100,000 files shown alone as a pie: one "other" slice.
    TFolderList flat(nullptr, "/");
    flat.IsRoot = true;
    for (int i = 0; i < 100000; ++i)
        flat.AddFile(
            {"page-" + std::to_string(i) + ".html.gz", TEntryKind::File, 2000 + i % 20000});
    window.ChartViewItems[kChartPie]->trigger();
    const auto showFlat = [&] {
        window.ShowFolder(&flat);
        window.PieChart->repaint();
    };
    showFlat();
    std::printf("a folder of 100,000 files as a pie, shown and painted:   %8.1f ms\n",
                MedianMs(runs, showFlat));
    return 0;
}
