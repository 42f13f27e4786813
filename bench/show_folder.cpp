// Times the main window showing one folder of many entries: the summary lines, the chart's
// slices, the list filled and both painted; and the same folder compared with an earlier scan
// of it. Not a test; bench/show_folder.sh runs it.
//   bench_show_folder [ENTRIES] [RUNS]
#include "FolderSummary.h"
#include "GrowthSummary.h"
#include "MainForm.h"
#include "MedianTime.h"
#include "MemoryCredentialStore.h"
#include "PieChart.h"
#include "VersInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::stoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;

    // A folder of files of many sizes: a few large ones and a long tail of small ones.
    TFolderList folder(nullptr, "/");
    folder.IsRoot = true;
    for (int i = 0; i < entries; ++i) {
        const std::string name = "file-" + std::to_string(i) + ".jpg";
        folder.AddFile({name, TEntryKind::File, 1000 + (i * 7919) % 100000});
    }

    TFormMain window(std::make_unique<TMemoryCredentialStore>(), TVersionInfoResource());
    window.resize(1000, 700);
    window.show();
    window.TimerRun->stop(); // no site dialog: the folder is made here
    QApplication::processEvents();

    const auto show = [&] {
        window.ShowFolder(&folder);
        window.PieChart->repaint();
        window.ListBoxFiles->viewport()->repaint();
    };
    show(); // the first showing pays for fonts and caches
    const double shown = MedianMs(runs, show);

    const double summary = MedianMs(runs, [&] { SummarizeFolder(folder, {}); });
    // As the window does it: the summary's lines moved into the chart.
    const double summaryAndSlices = MedianMs(runs, [&] {
        TPieChart alone;
        alone.LoadSlices(SummarizeFolder(folder, {}).Lines);
    });
    const TFolderSummary lines = SummarizeFolder(folder, {});
    TPieChart alone;
    const double copied = MedianMs(runs, [&] { alone.LoadSlices(lines.Lines); });
    QListView box;
    alone.SetListBox(&box);
    const double withList = MedianMs(runs, [&] { alone.LoadSlices(lines.Lines); });
    // Letting go of a shown folder's slices, as the next showing does.
    std::vector<double> releases;
    for (int i = 0; i < runs; ++i) {
        alone.LoadSlices(lines.Lines);
        QElapsedTimer timer;
        timer.start();
        alone.LoadSlices({});
        releases.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(releases.begin(), releases.end());
    const double release = releases[releases.size() / 2];
    const double paint = MedianMs(runs, [&] { window.PieChart->repaint(); });
    const double listPaint = MedianMs(runs, [&] { window.ListBoxFiles->viewport()->repaint(); });

    // The list filled as it was before the list model: a QListWidget, one insertion of all
    // the lines, then each item's object.
    QListWidget widget;
    const double oldFill = MedianMs(runs, [&] {
        widget.clear();
        QStringList texts;
        for (size_t i = 0; i < lines.Lines.size(); ++i)
            texts.append(QString::fromStdString(lines.Lines[i].Text));
        widget.setUpdatesEnabled(false);
        widget.insertItems(0, texts);
        QAbstractItemModel* model = widget.model();
        const bool wasBlocked = model->blockSignals(true);
        for (int i = 0; i < widget.count(); ++i)
            widget.item(i)->setData(Qt::UserRole, QVariant::fromValue(lines.Lines[i].Object));
        model->blockSignals(wasBlocked);
        widget.setUpdatesEnabled(true);
    });

    // An earlier scan of the folder: a third of the files of another size, every tenth not yet
    // there, and as many others gone since.
    auto older = std::make_unique<TFolderList>(nullptr, "/");
    older->IsRoot = true;
    for (int i = 0; i < entries; ++i) {
        if (i % 10 == 0) continue;
        const std::string name = "file-" + std::to_string(i) + ".jpg";
        older->AddFile({name, TEntryKind::File, 1000 + (i * 7919) % 100000 + (i % 3 == 0) * 500});
    }
    for (int i = 0; i < entries / 10; ++i)
        older->AddFile({"gone-" + std::to_string(i), TEntryKind::File, 4000});
    const double growth = MedianMs(runs, [&] { SummarizeGrowth(folder, older.get(), {}); });
    window.CompareWith(std::move(older), "then");
    show();
    const double compared = MedianMs(runs, show);

    std::printf("entries %d, median of %d runs\n", entries, runs);
    std::printf("  show folder (summary, chart, list, both painted):        %8.1f ms\n", shown);
    std::printf("    of which summary lines:                               %8.1f ms\n", summary);
    std::printf("    of which chart slices loaded (moved in, no list):     %8.1f ms\n",
                summaryAndSlices - summary);
    std::printf("    of which the last folder's slices let go:             %8.1f ms\n", release);
    std::printf("    of which chart painted:                               %8.1f ms\n", paint);
    std::printf("    of which list painted:                                %8.1f ms\n", listPaint);
    std::printf("  chart slices loaded from copied lines, no list:          %8.1f ms\n", copied);
    std::printf("  the same with the list linked (its model reset):         %8.1f ms\n", withList);
    std::printf("  a QListWidget filled with the lines, as before the model: %7.1f ms\n", oldFill);
    std::printf("  show folder compared with an earlier scan:               %8.1f ms\n", compared);
    std::printf("    of which the comparison's lines (SummarizeGrowth):     %8.1f ms\n", growth);
    return 0;
}
