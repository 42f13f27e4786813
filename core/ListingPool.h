// Lists the folders of one scan over several logged-in connections at once, ahead of the walk
// that builds the tree and takes each folder's entries in depth-first order. Where the server
// answers "LIST -R" with the whole tree, that one answer serves every folder instead.
#pragma once

#include "ExcludePatterns.h"
#include "FolderLister.h"
#include "PendingList.h"
#include "TreeListing.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class TListingPool {
public:
    using TTextEvent = std::function<void(const std::string& Text)>;
    struct TEvents {
        TTextEvent Progress; // the folder's path as each folder's listing starts
        TTextEvent Notice;   // fewer connections than asked for are in use
    };

    // Connections: how many listers (logins) at most, each made by MakeLister; with
    // kAutomaticConnections, kDefaultConnections to start with and more while folders wait,
    // up to kMaxConnections, until the server refuses one. The folders Exclude leaves out are
    // never listed. Stop ends the starting of listings.
    TListingPool(TListerFactory MakeLister, int Connections, bool Recursive,
                 const TExcludePatterns& Exclude, const std::atomic<bool>& Stop);
    // Finishes, where Finish was not called, without throwing.
    ~TListingPool();
    TListingPool(const TListingPool&) = delete;
    TListingPool& operator=(const TListingPool&) = delete;

    void Start(const std::string& StartPath);

    // Waits for the listing of Folder and moves its entries, sorted, into Into; throws the
    // error that ended that listing. Returns false when Folder was never listed because the
    // scan was stopped first. Events that arrived meanwhile are passed on, on this thread.
    bool Take(const std::string& Folder, TPendingList& Into, const TEvents& Events);
    // Passes on the events not yet passed on.
    void Flush(const TEvents& Events);
    // Once the walk has taken every folder: lets the listings under way finish and logs every
    // connection out, then throws what a worker failed with meanwhile, unless the scan was
    // stopped. A listing mode found untrue by a check made after its folders were handed on
    // fails the scan here, which the walk's end would otherwise hide.
    void Finish();

private:
    using TKey = std::vector<uint32_t>; // child indexes from the start folder: depth-first order
    enum class TState { Queued, Running, Done };
    // Kept for every folder from its request until the walk has taken it, once: a listing
    // names each folder once. After one recursive listing, for every folder of the site at once.
    struct TResult {
        TState State = TState::Queued;
        bool Announced = false; // its "Scanning" text has been sent
        TPendingList Entries;
        std::exception_ptr Error;
    };
    struct TOutcome {
        TPendingList Entries;
        std::exception_ptr Error;
    };
    // What one recursive listing gives: the sections the walk reaches, and the folders whose
    // sections are missing or in doubt, to be listed on their own.
    struct TTreeAnswer {
        TTreeListing::TSections Sections;
        std::vector<std::pair<TKey, std::string>> Relist;
    };

    void StartWorker(std::unique_ptr<TFolderLister> Made); // under Lock
    void GrowIfWaiting();                                  // under Lock
    void Work(TFolderLister& Lister);
    // List outside Lock and return with it held; false when the worker is to end.
    bool ListOne(TFolderLister& Lister, const TKey& Key, const std::string& Folder,
                 std::unique_lock<std::mutex>& Held);
    bool ListSeveral(TFolderLister& Lister, const std::vector<TKey>& Keys,
                     const std::vector<std::string>& Folders, std::unique_lock<std::mutex>& Held);
    bool RefusedLogin(const TFolderLister& Lister, const std::vector<TKey>& Keys,
                      const std::vector<std::string>& Folders); // under Lock
    void Requeue(const TKey& Key, const std::string& Folder);   // under Lock
    bool EndsTheScan(const std::exception_ptr& Error);          // under Lock
    void StopWorkers();
    TOutcome ListFolder(TFolderLister& Lister, const std::string& Folder);
    // The section of every folder below StartPath, those the walk reaches marked Reached;
    // nothing when the answer cannot stand in for the start folder's listing.
    std::optional<TTreeAnswer> ListRecursive(TFolderLister& Lister, const std::string& StartPath,
                                             const TPendingList& Plain);
    static bool SamplesAgree(TFolderLister& Lister, const TTreeListing::TSections& Sections,
                             const std::string& StartPath);
    void Store(const TKey& Key, const std::string& Folder, TOutcome Outcome); // under Lock
    void StoreTree(TTreeAnswer& Tree);                                        // under Lock
    void Request(const TKey& Key, const std::string& Folder);                 // under Lock
    void PassOn(std::unique_lock<std::mutex>& Held, const TEvents& Events);
    bool MayList() const; // under Lock

    const TListerFactory MakeLister;
    const int Connections;
    const bool Recursive;
    const TExcludePatterns& Exclude;
    const std::atomic<bool>& Stop;
    const bool Automatic;
    bool Growing; // automatic connections, and the server has refused none yet

    std::mutex Lock;
    std::condition_variable Changed;
    std::map<TKey, std::string> Queue;
    std::unordered_map<std::string, TResult> Results;
    std::deque<std::string> ProgressTexts; // the folders whose listings started
    std::deque<std::string> Notices;
    std::string StartFolder;
    std::string Wanted;    // the folder the walk waits for
    size_t AheadBytes = 0; // what the listings not yet taken by the walk hold
    size_t TakenBytes = 0; // what the listings the walk has taken held
    int Live = 0;
    bool AnyLoggedIn = false;
    bool ShuttingDown = false;
    std::exception_ptr Fatal; // a worker failed outside any listing
    std::vector<std::thread> Workers;
};
