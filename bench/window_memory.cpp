// Prints the main window's resident memory as it shows a large tree again and again: a saved
// scan opened and refreshed, or a site held in memory scanned and refreshed. Not a test;
// bench/window_memory.sh runs it, one mode per process.
//   bench_window_memory write FILE        writes the site's tree as a saved scan
//   bench_window_memory saved FILE [N]    opens FILE, then refreshes it N times (10)
//   bench_window_memory site [N]          scans the site, then refreshes it N times (10)
#include "FreedMemory.h"
#include "MainForm.h"
#include "MemoryCredentialStore.h"
#include "SavedScan.h"
#include "StringOverlapAlarm.h"
#include "VersInfo.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The generated site: folder i holds the folders kBranches * i + 1 ... kBranches * i +
// kBranches that exist, and ten files (nine in the first thousand folders): 91,000 folders
// and 909,000 files, a million entries, five levels deep, named as bench/make_site.py names.
constexpr size_t kFolders = 91000;
constexpr size_t kBranches = 10;

class TGeneratedSite : public TFolderLister {
public:
    BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        // "/" is folder 0; every other path ends in ".../data<i>/".
        const size_t nameStart = Folder.find_last_of('/', Folder.size() - 2) + 1;
        const size_t folder =
            Folder == "/" ? 0 : std::stoul(Folder.substr(nameStart + 4, Folder.size() - 1));
        for (size_t child = kBranches * folder + 1;
             child <= kBranches * folder + kBranches && child < kFolders; ++child)
            OnEntry({"data" + std::to_string(child), TEntryKind::Folder});
        const size_t files = folder < 1000 ? 9 : 10;
        for (size_t k = 0; k < files; ++k) {
            const size_t n = folder * 10 + k;
            const int64_t size = int64_t((n * 2654435761u) % (1u << 24)) << (n % 7);
            OnEntry({"f" + std::to_string(n) + ".jpg", TEntryKind::File, size, true,
                     int64_t(1700000000 + n)});
        }
        return {};
    }
    END_GCC12_STRING_OVERLAP_ALARM_OFF
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
    {
        return {"not offered"};
    }
    bool HasLoggedIn() const override { return true; }
};

TListerFactory GeneratedListers()
{
    return [] { return std::make_unique<TGeneratedSite>(); };
}

// VmRSS and VmHWM of this process in MB.
std::pair<double, double> ResidentMb()
{
    std::ifstream status("/proc/self/status");
    double rss = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    }
    return {rss, peak};
}

// Prints the memory after Step, with the peak since the last report.
void Report(const char* Step)
{
    const auto [rss, peak] = ResidentMb();
    std::printf("%-22s resident %6.1f MB   peak since the last line %6.1f MB\n", Step, rss, peak);
    std::fflush(stdout);
    std::ofstream("/proc/self/clear_refs") << "5"; // starts the next peak afresh
}

void ScanAndWait(TFormMain& Window)
{
    QEventLoop wait;
    QObject::connect(&Window, &TFormMain::ScanEnded, &wait, &QEventLoop::quit);
    Window.MenuViewRefreshClick();
    wait.exec();
}

} // namespace

int main(int argc, char** argv)
{
    ShareOneHeap(); // as the program's main does
    QApplication app(argc, argv);
    Report("started");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc > 2) {
        TFolderList root(nullptr, "/");
        TScanOptions options;
        options.Lister = GeneratedListers();
        root.Scan(std::atomic<bool>(false), options);
        Report("scanned, no window");
        std::ofstream out(argv[2]);
        WriteSavedScan(out, root, {"orvanta-bench", "1", 1700000000});
        std::printf("%d files, %d folders\n", root.FileCount, root.FolderCount);
        return out ? 0 : 1;
    }
    const bool saved = mode == "saved" && argc > 2;
    if (!saved && mode != "site") {
        std::fprintf(stderr, "usage: %s write FILE | saved FILE [N] | site [N]\n", argv[0]);
        return 2;
    }
    const int refreshes = std::stoi(argc > (saved ? 3 : 2) ? argv[saved ? 3 : 2] : "10");

    TFormMain window(std::make_unique<TMemoryCredentialStore>(), TVersionInfoResource());
    window.resize(1000, 700);
    window.show();
    window.TimerRun->stop(); // no site dialog
    QApplication::processEvents();
    Report("window shown");
    if (saved) {
        window.ReadScanFile(QString::fromLocal8Bit(argv[2]));
        Report("opened");
    } else {
        window.MakeListers = [](const TLogin&, const TScanOptions&, const std::atomic<bool>&) {
            return GeneratedListers();
        };
        window.RootList->SetRoot("/");
        ScanAndWait(window);
        Report("scanned");
    }
    for (int i = 1; i <= refreshes; ++i) {
        if (saved)
            window.MenuViewRefreshClick();
        else
            ScanAndWait(window);
        QApplication::processEvents();
        Report(("refresh " + std::to_string(i)).c_str());
    }
    std::printf("entries shown: %d files, %d folders\n", window.RootList->FileCount,
                window.RootList->FolderCount);
    return 0;
}
