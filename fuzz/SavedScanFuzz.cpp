// A saved scan is a file anyone may hand the program: it is either refused with the reason,
// or read into a tree that keeps every rule a scanned tree keeps.
#include "FuzzCheck.h"

#include "SavedScan.h"
#include "ScanLimits.h"
#include "TreeWalk.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Totals are the sums of the entries, folders and only folders are of the folder kind, and
// no folder lies deeper than the walk enters.
void CheckList(const TFolderList& list, size_t depth)
{
    FUZZ_CHECK(depth <= kMaxFolderDepth + 1);
    double total = 0;
    int64_t files = 0, folders = 0;
    for (size_t i = 0; i < list.Count(); ++i) {
        const TFolderData& data = *list.Objects(i);
        const bool parentEntry = list.Strings(i) == "..";
        FUZZ_CHECK(!parentEntry || (i == 0 && list.Parent));
        FUZZ_CHECK((data.Kind == TEntryKind::Folder) == (data.ChildList() || parentEntry));
        FUZZ_CHECK(data.Size() >= 0);
        total += data.Size();
        files += data.FileCount();
        if (data.ChildList()) {
            FUZZ_CHECK(data.ChildList()->Parent == &list);
            folders += 1 + data.ChildList()->FolderCount;
        }
    }
    FUZZ_CHECK(total == list.Total);
    FUZZ_CHECK(files == list.FileCount);
    FUZZ_CHECK(folders == list.FolderCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFolderList root(nullptr, "");
    try {
        ReadSavedScan(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), root);
    } catch (const ESavedScanError&) {
        return 0;
    }
    CheckList(root, 0);
    WalkTree(root, {[](const TTreeVisit& visit) {
                        if (const TFolderList* child = visit.Data().ChildList())
                            CheckList(*child, visit.Depth + 1);
                        return true;
                    },
                    {}});
    return 0;
}
