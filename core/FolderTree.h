// The scanned site as a tree of folder lists, and the depth-first scan that builds it.
// A list owns its entries' data; a subfolder entry's data owns the subfolder's list, so
// clearing the root list frees the whole tree. Parent is a back link only.
#pragma once

#include "ExcludePatterns.h"
#include "FolderEntries.h"
#include "FolderLister.h"
#include "ReadError.h"
#include "RootSetting.h"
#include "ScanLimits.h"
#include "ScanProgress.h"
#include "ScanTimeouts.h"
#include "SiteQuota.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TFolderList;
class TFolderSource;
class TPendingList;

// How a scan goes about it. The defaults list one folder at a time on one connection.
struct TScanOptions {
    TScanTimeouts Timeouts;        // bounds on every wait
    int Connections = 1;           // folders listed at once; kAutomaticConnections: as many as help
    bool RecursiveListing = false; // try one "LIST -R" for the tree
    bool StatListing = false;      // list with "STAT ." where it answers as LIST does
    std::function<void(const std::string& Text)> OnNotice; // fewer connections are in use
    TProgressEvent OnProgress;                             // as each folder's listing starts
    // Where the walk counts the entries it adds, for a front end to read while the scan runs;
    // the scan's own when none. Set to zero as the scan starts (and starts over).
    TScanCounters* Counters = nullptr;
    // What the site says of the account's space, where it tells: once a scan at most, from
    // whichever thread lists.
    std::function<void(const TSiteQuota& Quota)> OnQuota;
    // Where the listings come from: one lister per connection.
    TListerFactory Lister;
    // The scan stops, keeping what it has, once the tree holds this many entries.
    size_t MaxEntries = kDefaultMaxEntries;
    // Entries neither listed nor counted, folders with everything below them.
    TExcludePatterns Exclude;
};

class TFolderList {
public:
    // Path is the folder's path when Parent is none; the lists below a root are made by the
    // scan, each with its entry in Parent.
    TFolderList(TFolderList* Parent, std::string Path);
    ~TFolderList();
    TFolderList(const TFolderList&) = delete;
    TFolderList& operator=(const TFolderList&) = delete;

    // Adds an entry that is not a folder: a file, a link or another kind. A hard link's repeat
    // is kept, marked, with no bytes and no file, so that its file counts once. Returns what
    // the entry counts for.
    const TFolderData& AddFile(const TEntry& Entry);
    // Frees every entry's data (and so the tree below); totals and details stay as they are.
    void Clear();
    // Clears the list and makes it the root of a new scan starting at Path, a folder's path
    // or, for a saved scan, its top folder's name as written.
    void SetRoot(std::string Path);
    // The root's path or name as set ("/" for none), as a saved scan writes it back.
    std::string RootName() const;
    // Lists this folder and everything below it and builds the tree depth first. With one
    // connection and no recursive listing, folders are listed one at a time as the tree is
    // built; otherwise up to Connections folders are listed at once ahead of the build (or
    // the whole tree at once, where the server offers it). The tree is the same either way.
    // A folder the server refuses stays in the tree, empty, with its ReadError; a refused
    // start folder ends the scan as an EScanError with the server's reply. Stop (which
    // may be set from another thread) cuts the listings under way short and ends the walk
    // after the entry in progress: the tree then holds every folder listed, and Partial is
    // set. Errors that end the scan pass out: the first one met in depth-first order. A lister
    // that finds its faster way of listing untrue (EListingsDisagree) has the scan start over.
    void Scan(const std::atomic<bool>& Stop, const TScanOptions& Options = {});

    size_t Count() const { return Entries.Count(); }
    // Entry i's name: a file's name as listed, "/" + name for a subfolder, or "..".
    std::string_view Strings(size_t i) const { return Entries.Name(i); }
    TFolderData* Objects(size_t i) { return &Entries[i]; }
    const TFolderData* Objects(size_t i) const { return &Entries[i]; }

    // The folder's path, ending in "/": the root's as set (with "/" added), and below it the
    // parent's path, the folder's name and "/". Worked out when asked, since a copy in every list
    // of a large tree would cost more than the list's other fields together.
    std::string Path() const;

    // What kept this folder from being read whole, or none.
    const TReadError* ReadError() const { return Trouble.get(); }

    double Total = 0;
    int32_t FileCount = 0;
    int32_t FolderCount = 0;
    TFolderList* Parent;
    // Next to EntryInParent, so that the list fits a smaller heap block.
    bool IsRoot = false;
    bool Partial = false; // the scan that built the tree ended before it was complete

private:
    uint32_t EntryInParent = 0; // this folder's entry in Parent

    class TWalk;
    void ScanOnce(const std::atomic<bool>& Stop, const TScanOptions& Options);
    // Lists this folder: false when it was never listed (a stopped scan).
    bool Open(TFolderSource& Source, TPendingList& Pending);
    // Makes room for the entries of Pending, so that a finished list holds no spare room.
    void Reserve(const TPendingList& Pending);
    // Adds the entry of a subfolder and returns its list, still empty.
    TFolderList& AddSubfolder(const TEntry& Entry);
    // Removes the last entry, a subfolder, with everything below it.
    void DropLastSubfolder();
    // Adds a subfolder's totals, once it is complete.
    void AddTotalsOf(const TFolderList& Child);
    void SetReadError(TReadError Error);

    TRootSetting<std::string> RootPath;
    std::unique_ptr<TReadError> Trouble;
    TFolderEntries Entries;
};
