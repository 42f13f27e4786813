// Times the space tables of a subtree of many entries: the space by type and by age, the
// largest files, and the window's rows of each view. Not a test; bench/space_tables.sh runs it.
//   bench_space_tables [FOLDERS] [FILES_PER_FOLDER] [RUNS]
#include "MedianTime.h"
#include "SpaceTableRows.h"
#include "SpaceTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A site of Folders folders below the root, each of Files files with the extensions of a
// hosting site, their sizes and times spread over ten years.
class TGeneratedSite : public TFolderLister {
public:
    TGeneratedSite(int Folders, int Files) : Folders(Folders), Files(Files) {}
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        static constexpr const char* kExtensions[] = {".jpg",  ".php", ".log", ".gz",  ".sql",
                                                      ".html", ".png", ".txt", ".mp4", ""};
        const int64_t now = std::time(nullptr);
        std::string name;
        if (Folder == "/" || Folder.empty()) {
            for (int i = 0; i < Folders; ++i) {
                name = "folder-" + std::to_string(i);
                OnEntry({name, TEntryKind::Folder, 0, true, now});
            }
            return {};
        }
        for (int i = 0; i < Files; ++i) {
            name = "file-" + std::to_string(i) + kExtensions[i % 10];
            const int64_t age = (int64_t(i) * 7919 % 3650) * 86400;
            OnEntry(
                {name, TEntryKind::File, 1000 + (int64_t(i) * 104729) % 10000000, true, now - age});
        }
        return {};
    }
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
    {
        return {"not offered"};
    }
    bool HasLoggedIn() const override { return true; }

private:
    const int Folders;
    const int Files;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int folders = argc > 1 ? std::stoi(argv[1]) : 1000;
    const int files = argc > 2 ? std::stoi(argv[2]) : 1000;
    const int runs = argc > 3 ? std::stoi(argv[3]) : 5;

    TFolderList root(nullptr, "/");
    TScanOptions options;
    options.Lister = [&] { return std::make_unique<TGeneratedSite>(folders, files); };
    options.MaxEntries = size_t(folders) * (files + 2) + 1;
    const std::atomic<bool> stop{false};
    root.Scan(stop, options);
    const int64_t now = std::time(nullptr);
    std::printf("%d folders of %d files: %d entries\n", folders, files,
                root.FileCount + root.FolderCount);
    size_t kept = 0; // what each step gives, so that none is optimised away
    std::printf("type and age tables:        %7.1f ms\n",
                MedianMs(runs, [&] { kept += SpaceTablesOf(root, now).Types.size(); }));
    std::printf("100 largest files:          %7.1f ms\n",
                MedianMs(runs, [&] { kept += LargestFiles(root, kLargestFilesShown).size(); }));
    for (const auto& [view, label] :
         {std::pair{TSpaceView::ByType, "window's rows, by type:    "},
          std::pair{TSpaceView::ByAge, "window's rows, by age:     "},
          std::pair{TSpaceView::LargestFiles, "window's rows, largest:    "}})
        std::printf("%s %7.1f ms\n", label, MedianMs(runs, [&, view = view] {
                        kept += SpaceRows(view, root, nullptr, now).size();
                    }));
    std::printf("goal: each under 100 ms (%zu rows made)\n", kept);
    return 0;
}
