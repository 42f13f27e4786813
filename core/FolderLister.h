// The one thing the scan asks of a site: the entries of a folder. Each protocol is a lister;
// a saved scan, or a tree held in memory, plugs in beside them.
#pragma once

#include "Entry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What became of a folder's listing.
struct TListResult {
    // The site's answer when it refused the folder, its listing or the listing's connection
    // (a refusal that says the folder is empty is an empty listing instead); else empty.
    std::string Refusal;
    // Entries the site listed in a form that could not be read: neither handed on nor lost
    // without a word.
    uint32_t Unreadable = 0;
    // The site's words when it ended the listing before its end (a cap on the lines it sends):
    // the entries read are kept, and the folder is marked as not read whole.
    std::string CutShort = {};
    bool Listed() const { return Refusal.empty(); }
};

class TFolderLister {
public:
    using TEntryEvent = std::function<void(const TEntry& Entry)>;
    // The whole tree below a folder: each folder is named (by its path below the listed
    // folder, "" for that folder itself, "a/b/" below it) before its entries.
    struct TTreeEvents {
        std::function<void(const std::string& Below)> OnFolder;
        TEntryEvent OnEntry;
        std::function<void()> OnUnreadable; // an entry of the folder named last not read
        // Whether the walk takes Entry, listed in the folder Below ("" or "a/b/"): an entry into
        // the tree, a folder's entries too. A lister that counts a file of several hard links
        // once counts it at a name that is taken. None: every entry is.
        std::function<bool(std::string_view Below, const TEntry& Entry)> Taken = {};
    };

    virtual ~TFolderLister() = default;
    // Hands each entry of Folder to OnEntry, whose name lives only for the call. A folder the
    // site refused to show is not an error: the result says so. Throws for every failure that
    // ends the scan, and passes on what OnEntry throws.
    virtual TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) = 0;
    // As List, but for the whole tree below Folder in one answer. A refusal also stands for an
    // answer whose layout could not be read: the folders are then listed one by one.
    virtual TListResult ListRecursive(const std::string& Folder, const TTreeEvents& Events) = 0;
    // True once a login has succeeded: a lister that was never let in is not a connection.
    virtual bool HasLoggedIn() const = 0;
    // Logs in ahead of the first listing, where there is a login; throws as List does.
    virtual void LogIn() {}

    // Several folders listed in one go, where the site lets the requests of the next folders
    // go out before the answer to the first is in: each entry goes to OnEntry with its
    // folder's index in Folders, and OnDone says when that folder's listing is whole; each
    // folder is done once, not always in order. Throws as List does: the folders not yet done
    // when it throws are not listed.
    using TBatchEntryEvent = std::function<void(size_t Index, const TEntry& Entry)>;
    using TBatchDoneEvent = std::function<void(size_t Index, TListResult Result)>;
    virtual void ListBatch(const std::vector<std::string>& Folders, const TBatchEntryEvent& OnEntry,
                           const TBatchDoneEvent& OnDone)
    {
        for (size_t i = 0; i < Folders.size(); ++i)
            OnDone(i, List(Folders[i], [&](const TEntry& entry) { OnEntry(i, entry); }));
    }
    // How many folders a ListBatch call should take now: 1 while listing one at a time is all
    // there is to it.
    virtual size_t BatchLimit() const { return 1; }
    // Whether the folders of a ListBatch call go out all at once, answered in about one round
    // trip, so that the more one call takes the better; else they go one after the other, and
    // the listers of a scan share the folders waiting.
    virtual bool ListsBatchAtOnce() const { return false; }
};

// Makes one more lister for a scan: each is used by one thread at a time.
using TListerFactory = std::function<std::unique_ptr<TFolderLister>()>;
