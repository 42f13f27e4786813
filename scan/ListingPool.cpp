// TListingPool; see ListingPool.h.
#include "ListingPool.h"

#include "RecursiveListing.h"

#include <chrono>

namespace {

// How often a waiting thread looks at the stop flag, which nobody signals.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Store and ListRecursive both pick folders with this, and it must agree with the tests in
// TFolderList's walk: for a folder the walk asks for but the pool never requested, Take would
// answer false, as if the scan had stopped.
bool IsListedFolder(const TPendingList::ItemView& item)
{
    return item.Value < 0 && item.Name != "." && item.Name != ".." &&
           !IsUnsafeFolderName(std::string(item.Name));
}

// Order and values count as well as names, so a file that grew between the two listings already
// makes them differ.
bool SameEntries(const TPendingList& a, const TPendingList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.Name == y.Name && x.Value == y.Value;
    });
}

std::string ScanningText(const std::string& folder) { return "Scanning " + folder + "..."; }

} // namespace

// At least one worker, or Take would wait until the scan is stopped.
TListingPool::TListingPool(TFtpLogin Login, TFtpTimeouts Timeouts, int Connections, bool Recursive,
                           bool StatListing, const std::atomic<bool>& Stop,
                           const std::atomic<bool>* Abort)
    : Login(std::move(Login)), Timeouts(Timeouts), Connections(std::max(1, Connections)),
      Recursive(Recursive), StatListing(StatListing), Stop(Stop), Abort(Abort)
{
}

TListingPool::~TListingPool()
{
    {
        std::lock_guard<std::mutex> held(Lock);
        ShuttingDown = true;
    }
    Changed.notify_all();
    for (std::thread& worker : Workers)
        worker.join();
}

void TListingPool::Start(const std::string& StartPath)
{
    // Made here, so that a host or login that can never work fails the scan at once.
    std::vector<std::unique_ptr<TFtpClient>> clients;
    for (int i = 0; i < Connections; ++i)
        clients.push_back(std::make_unique<TFtpClient>(Login, Timeouts, Abort, StatListing));
    // Each worker takes this lock first thing in Work, so none runs before the start folder is
    // queued and Live is set.
    std::lock_guard<std::mutex> held(Lock);
    StartFolder = StartPath;
    Request({}, StartPath, 1);
    Live = Connections;
    for (auto& client : clients)
        Workers.emplace_back([this, ftp = std::shared_ptr<TFtpClient>(std::move(client))] {
            try {
                Work(*ftp);
            } catch (...) {
                // Only running out of memory gets here; it fails the scan rather than leave
                // the walk waiting for a listing that will never come.
                std::lock_guard<std::mutex> held(Lock);
                // Work's own lock was released as the exception left it, so Lock can be taken
                // again here.
                --Live;
                Fatal = std::current_exception();
                Changed.notify_all();
            }
        });
}

// Takes the first queued folder in key order, lists it without holding Lock and stores the
// outcome, until the pool shuts down, the scan stops or this client proves to be one login too
// many.
void TListingPool::Work(TFtpClient& Ftp)
{
    std::unique_lock<std::mutex> held(Lock);
    for (;;) {
        Changed.wait_for(held, kPollInterval,
                         [this] { return ShuttingDown || Stop || !Queue.empty(); });
        if (ShuttingDown || Stop) break;
        if (Queue.empty()) continue;
        const TKey key = Queue.begin()->first;
        const std::string folder = Queue.begin()->second;
        Queue.erase(Queue.begin());
        TResult& result = Results[folder];
        // While a folder is Running, Take does not drop it on a stop but waits for its outcome.
        result.State = TState::Running;
        if (!result.Announced) {
            result.Announced = true;
            ProgressTexts.push_back(ScanningText(folder));
        }
        Changed.notify_all();
        held.unlock();

        TOutcome outcome = ListFolder(Ftp, folder);
        std::optional<std::map<std::string, TOutcome>> tree;
        std::map<std::string, int> requests;
        // Only the start folder has an empty key. No other folder is queued until this is done, so
        // the other workers idle meanwhile.
        if (!outcome.Error && Recursive && key.empty() && !Stop)
            tree = ListRecursive(Ftp, folder, outcome.Entries, requests);

        held.lock();
        // A server that allows fewer logins than asked for: carry on with fewer.
        if (outcome.Error && !Ftp.HasLoggedIn() && AnyLoggedIn && Live > 1) {
            // Back under its old key for another worker. Request is not used, since it would count
            // one walk too many.
            Results[folder].State = TState::Queued;
            Queue.emplace(key, folder);
            --Live;
            Notices.push_back("Using " + std::to_string(Live) + " connection" +
                              (Live == 1 ? "" : "s") + ": the server refused more");
            Changed.notify_all();
            return;
        }
        // The start folder is alone in the queue at first, so its listing settles this before
        // another worker gets a folder.
        AnyLoggedIn = AnyLoggedIn || Ftp.HasLoggedIn();
        if (tree) {
            for (auto& [path, listed] : *tree) {
                TResult& stored = Results[path];
                stored.State = TState::Done;
                stored.Entries = std::move(listed.Entries);
                stored.Error = listed.Error;
                if (path != folder) stored.Requests = requests[path];
            }
        } else {
            Store(key, folder, std::move(outcome));
        }
        Changed.notify_all();
    }
    --Live;
}

TListingPool::TOutcome TListingPool::ListFolder(TFtpClient& Ftp, const std::string& Folder)
{
    TOutcome outcome;
    try {
        TFtpSearch search;
        if (Ftp.List(Folder, [&](std::string_view line) { search.Lines.emplace_back(line); }))
            search.ParseListing(outcome.Entries);
        // Sorted before use, since keys are built from the positions and SameEntries compares in
        // order.
        outcome.Entries.Sort();
    } catch (...) {
        outcome.Error = std::current_exception();
    }
    return outcome;
}

// The whole tree from one "LIST -R", if the answer holds exactly what listing folder by folder
// would: a first section equal to the plain listing, and a section for every folder in it.
std::optional<std::map<std::string, TListingPool::TOutcome>>
TListingPool::ListRecursive(TFtpClient& Ftp, const std::string& StartPath,
                            const TPendingList& Plain, std::map<std::string, int>& Requests)
{
    TRecursiveListingReader reader(StartPath);
    try {
        if (!Ftp.ListRecursive(StartPath, [&](std::string_view line) { reader.Line(line); }))
            return std::nullopt;
    } catch (...) {
        return std::nullopt; // listed folder by folder instead
    }
    auto parsed = reader.Finish();
    if (!parsed) return std::nullopt;
    const TRecursiveListingReader::TSection& top = (*parsed)[StartPath];
    if (top.Error || !SameEntries(top.Entries, Plain)) return std::nullopt;

    std::map<std::string, TOutcome> tree;
    std::vector<std::string> pending = {StartPath};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        auto found = parsed->find(folder);
        if (found == parsed->end()) return std::nullopt; // a folder without its section
        const int walks = folder == StartPath ? 1 : Requests[folder];
        if (!found->second.Error)
            for (const TPendingList::ItemView item : found->second.Entries)
                if (IsListedFolder(item)) {
                    const std::string child = folder + std::string(item.Name) + "/";
                    const bool first = Requests[child] == 0;
                    // A name listed twice is walked twice: with walks at 1, its path counts 2 but
                    // is pushed once. All requests for a path come from its one parent, so the
                    // count is complete before the path is popped.
                    Requests[child] += walks;
                    if (first) pending.push_back(child);
                }
        tree.emplace(folder, TOutcome{std::move(found->second.Entries), found->second.Error});
        parsed->erase(found);
    }
    return tree;
}

void TListingPool::Store(const TKey& Key, const std::string& Folder, TOutcome Outcome)
{
    // Used across the Request calls below, which add to Results: the container must keep
    // references valid as it grows.
    TResult& result = Results[Folder];
    result.State = TState::Done;
    result.Entries = std::move(Outcome.Entries);
    result.Error = Outcome.Error;
    if (result.Error || Stop) return;
    // A folder named twice is walked twice, and so is everything below it.
    const int walks = result.Requests;
    uint32_t index = 0;
    for (const TPendingList::ItemView item : result.Entries) {
        if (IsListedFolder(item)) {
            // Key {4} and index 2 give {4, 2}: the positions from the start folder down, counted
            // over all entries, files included.
            TKey child = Key;
            child.push_back(index);
            Request(child, Folder + std::string(item.Name) + "/", walks);
        }
        ++index;
    }
}

// Queues a folder on its first request only; a later one just raises the number of times Take may
// be called for it.
void TListingPool::Request(const TKey& Key, const std::string& Folder, int Walks)
{
    TResult& result = Results[Folder];
    const bool first = result.Requests == 0;
    result.Requests += Walks;
    if (first) {
        result.Key = Key;
        Queue.emplace(Key, Folder);
    }
}

// Waits until the folder is listed and hands over its entries, or throws the listing's error in
// the caller's thread. False means that the scan stopped before the folder was listed.
bool TListingPool::Take(const std::string& Folder, TPendingList& Into, const TEvents& Events)
{
    std::unique_lock<std::mutex> held(Lock);
    for (;;) {
        PassOn(held, Events);
        const auto found = Results.find(Folder);
        if (found == Results.end()) return false; // the scan stopped before it was asked for
        TResult& result = found->second;
        if (result.State == TState::Done) {
            if (!result.Announced) {
                // Listed as part of a recursive listing: named as the walk reaches it.
                result.Announced = true;
                // Going round again lets PassOn send this out before the entries are returned.
                ProgressTexts.push_back(ScanningText(Folder));
                continue;
            }
            const std::exception_ptr error = result.Error;
            // With Requests at 2, the first call copies the entries; the second moves them out and
            // drops the result.
            if (--result.Requests <= 0) {
                Into = std::move(result.Entries);
                Results.erase(found);
            } else {
                Into = result.Entries;
            }
            if (error) std::rethrow_exception(error);
            return true;
        }
        if (result.State == TState::Queued && Stop) {
            // Goes first, since the key lives in the result erased next.
            Queue.erase(result.Key);
            Results.erase(found);
            return false;
        }
        // Checked after Done, so that listings already finished are still handed over.
        if (Fatal) std::rethrow_exception(Fatal);
        Changed.wait_for(held, kPollInterval);
    }
}

void TListingPool::Flush(const TEvents& Events)
{
    std::unique_lock<std::mutex> held(Lock);
    PassOn(held, Events);
}

// Runs the callbacks on the calling thread without Lock, so that the workers carry on meanwhile.
// Held must be locked on entry and is locked again on return; whatever was looked up in Results
// before the call may be out of date.
void TListingPool::PassOn(std::unique_lock<std::mutex>& Held, const TEvents& Events)
{
    if (ProgressTexts.empty() && Notices.empty()) return;
    std::deque<std::string> texts = std::move(ProgressTexts);
    std::deque<std::string> notices = std::move(Notices);
    ProgressTexts.clear();
    Notices.clear();
    Held.unlock();
    for (const std::string& notice : notices)
        if (Events.Notice) Events.Notice(notice);
    for (const std::string& text : texts)
        if (Events.Progress) Events.Progress(text);
    Held.lock();
}
