// Every completed scan of a site kept, so that any two can be compared: one saved-scan file
// per scan under the user's data folder, the newest kept within a count and a size budget.
#pragma once

#include "FolderTree.h"
#include "SiteQuota.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A folder of a kept scan's top folder, with its total.
struct TTopFolder {
    std::string Name;
    double Size = 0;
    bool operator==(const TTopFolder&) const = default;
};

// One kept scan, as the archive's index describes it without reading the scan itself. An index
// written before the folders, the time taken and the top folders were kept lacks them.
struct TArchivedScan {
    std::string File;      // full path
    int64_t Timestamp = 0; // Unix seconds
    double Total = 0;
    int32_t Files = 0;
    bool Partial = false;
    std::optional<int32_t> Folders;
    double Seconds = 0; // how long the scan took; 0 where not known
    // The largest folders of the top folder, largest first, kTopFoldersKept at most: what a
    // plot of the site's history stacks.
    std::vector<TTopFolder> TopFolders;
};

class TScanArchive {
public:
    // Folder holds a folder per site; by default $XDG_DATA_HOME/Orvanta/scans.
    explicit TScanArchive(std::string Folder = DefaultFolder());
    static std::string DefaultFolder();

    // How many of a top folder's folders the index keeps for each scan.
    static constexpr size_t kTopFoldersKept = 16;

    // Keeps Root as a scan of Site made at Timestamp that took Seconds, then prunes the site's
    // scans to the newest Keep and to BudgetBytes in all, the new one always kept. Returns its
    // entry. Throws std::runtime_error when the file cannot be written. A tree holds no password,
    // so none reaches these files; Site names the host, port and user only. Quota, what the site
    // said of the account's space, goes into the file's header.
    TArchivedScan Save(const std::string& Site, const TFolderList& Root, int64_t Timestamp,
                       double Seconds = 0, const std::optional<TSiteQuota>& Quota = std::nullopt);
    // Whether a scan is kept: one that read anything, a partial one too; not one that failed
    // (none is offered) or was cancelled before anything was read.
    static bool WorthKeeping(const TFolderList& Root) { return !Root.Partial || Root.Count() > 0; }
    // The kept scans of Site, newest first.
    std::vector<TArchivedScan> List(const std::string& Site) const;

    size_t Keep = 20;
    uint64_t BudgetBytes = uint64_t(1) << 30;
    std::string ProgramVersion; // written into each file's header

private:
    std::string SiteFolder(const std::string& Site) const;
    void WriteIndex(const std::string& Site, const std::vector<TArchivedScan>& Scans) const;

    std::string Folder;
};
