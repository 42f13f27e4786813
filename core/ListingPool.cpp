// TListingPool; see ListingPool.h.
#include "ListingPool.h"

#include "ConnectionLimits.h"
#include "ScanError.h"
#include "ScanLimits.h"
#include "WalkRule.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace {

// How often a waiting thread looks at the stop flag, which nobody signals.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// How many sections of a recursive answer one plain listing checks, and the most checked.
constexpr size_t kSectionsPerSample = 200;
constexpr size_t kMaxSamples = 3;

} // namespace

TListingPool::TListingPool(TListerFactory MakeLister, int Connections, bool Recursive,
                           const TExcludePatterns& Exclude, const std::atomic<bool>& Stop)
    : MakeLister(std::move(MakeLister)),
      Connections(Connections == kAutomaticConnections ? kDefaultConnections
                                                       : std::max(1, Connections)),
      Recursive(Recursive), Exclude(Exclude), Stop(Stop),
      Automatic(Connections == kAutomaticConnections), Growing(Automatic)
{
}

TListingPool::~TListingPool() { StopWorkers(); }

void TListingPool::StopWorkers()
{
    {
        std::lock_guard<std::mutex> held(Lock);
        ShuttingDown = true;
    }
    Changed.notify_all();
    for (std::thread& worker : Workers)
        if (worker.joinable()) worker.join();
}

void TListingPool::Finish()
{
    StopWorkers();
    if (Fatal && !Stop) std::rethrow_exception(Fatal);
}

void TListingPool::Start(const std::string& StartPath)
{
    // Made here, so that a host or login that can never work fails the scan at once.
    std::vector<std::unique_ptr<TFolderLister>> listers;
    for (int i = 0; i < Connections; ++i)
        listers.push_back(MakeLister());
    std::lock_guard<std::mutex> held(Lock);
    StartFolder = StartPath;
    Request({}, StartPath);
    for (auto& made : listers)
        StartWorker(std::move(made));
}

void TListingPool::StartWorker(std::unique_ptr<TFolderLister> Made)
{
    ++Live;
    Workers.emplace_back([this, lister = std::shared_ptr<TFolderLister>(std::move(Made))] {
        try {
            Work(*lister);
        } catch (...) {
            // Only running out of memory gets here; it fails the scan rather than leave the
            // walk waiting for a listing that will never come.
            std::lock_guard<std::mutex> held(Lock);
            --Live;
            Fatal = std::current_exception();
            Changed.notify_all();
        }
    });
}

// With automatic connections, one more login while more folders wait than connections list
// them, up to the limit, until the server has refused one.
void TListingPool::GrowIfWaiting()
{
    if (!Growing || ShuttingDown || Stop || Live >= kMaxConnections) return;
    if (Queue.size() <= size_t(Live) || Live < int(Workers.size())) return;
    StartWorker(MakeLister());
}

void TListingPool::Work(TFolderLister& Lister)
{
    std::unique_lock<std::mutex> held(Lock);
    bool triedLogIn = false;
    for (;;) {
        Changed.wait_for(held, kPollInterval, [this] { return ShuttingDown || Stop || MayList(); });
        if (ShuttingDown || Stop) break;
        if (!MayList()) continue;
        // Once the login is known to work, a new connection logs in before it takes folders,
        // so that none waits for a login, however slowly the server lets one in. Once: a
        // lister that logs in only as it lists goes on to list.
        if (!triedLogIn && !Lister.HasLoggedIn() && AnyLoggedIn && Live > 1) {
            triedLogIn = true;
            held.unlock();
            bool refused = false;
            try {
                Lister.LogIn();
            } catch (...) {
                refused = true;
            }
            held.lock();
            if (refused && RefusedLogin(Lister, {}, {})) return;
            continue; // the folders may have gone meanwhile
        }
        // A connection that sends several folders' commands at once takes all it may of those
        // waiting, one that lists them one after the other its share; the start folder goes
        // alone, for its recursive listing.
        const size_t share = (Queue.size() + size_t(Live) - 1) / size_t(Live);
        const size_t limit =
            Lister.ListsBatchAtOnce() ? Lister.BatchLimit() : std::min(Lister.BatchLimit(), share);
        std::vector<TKey> keys;
        std::vector<std::string> folders;
        do {
            keys.push_back(Queue.begin()->first);
            folders.push_back(Queue.begin()->second);
            Queue.erase(Queue.begin());
            TResult& result = Results[folders.back()];
            result.State = TState::Running;
            if (!result.Announced) {
                result.Announced = true;
                ProgressTexts.push_back(folders.back());
            }
        } while (folders.size() < limit && !keys.front().empty() && MayList());
        Changed.notify_all();
        held.unlock();

        const bool keepsOn = folders.size() == 1 ? ListOne(Lister, keys[0], folders[0], held)
                                                 : ListSeveral(Lister, keys, folders, held);
        if (!keepsOn) return;
        GrowIfWaiting();
        Changed.notify_all();
    }
    --Live;
}

bool TListingPool::ListOne(TFolderLister& Lister, const TKey& Key, const std::string& Folder,
                           std::unique_lock<std::mutex>& Held)
{
    TOutcome outcome = ListFolder(Lister, Folder);
    std::optional<TTreeAnswer> tree;
    if (!outcome.Error && Recursive && Key.empty() && !Stop)
        tree = ListRecursive(Lister, Folder, outcome.Entries);

    Held.lock();
    if (EndsTheScan(outcome.Error)) return false;
    if (outcome.Error && RefusedLogin(Lister, {Key}, {Folder})) return false;
    AnyLoggedIn = AnyLoggedIn || Lister.HasLoggedIn();
    if (tree) {
        StoreTree(*tree);
    } else {
        Store(Key, Folder, std::move(outcome));
    }
    return true;
}

// Each folder is stored as soon as its listing is whole, so that its subfolders can go to
// other connections at once. When the lister fails, the first folder not done takes the
// error, as it would listed alone, and the others wait for another go.
bool TListingPool::ListSeveral(TFolderLister& Lister, const std::vector<TKey>& Keys,
                               const std::vector<std::string>& Folders,
                               std::unique_lock<std::mutex>& Held)
{
    std::vector<TPendingList> listed(Folders.size());
    std::vector<bool> stored(Folders.size(), false);
    std::exception_ptr error;
    try {
        Lister.ListBatch(
            Folders, [&](size_t i, const TEntry& entry) { listed[i].Add(entry); },
            [&](size_t i, TListResult result) {
                TOutcome outcome;
                FinishListing(std::move(result), listed[i]);
                outcome.Entries = std::move(listed[i]);
                std::lock_guard<std::mutex> held(Lock);
                AnyLoggedIn = true;
                Store(Keys[i], Folders[i], std::move(outcome));
                stored[i] = true;
                Changed.notify_all();
            });
    } catch (...) {
        error = std::current_exception();
    }

    Held.lock();
    std::vector<TKey> keys;
    std::vector<std::string> folders;
    for (size_t i = 0; i < Folders.size(); ++i)
        if (!stored[i]) {
            keys.push_back(Keys[i]);
            folders.push_back(Folders[i]);
        }
    if (EndsTheScan(error)) return false;
    if (!error || folders.empty()) return true;
    if (RefusedLogin(Lister, keys, folders)) return false;
    AnyLoggedIn = AnyLoggedIn || Lister.HasLoggedIn();
    Store(keys[0], folders[0], {{}, error});
    for (size_t i = 1; i < folders.size(); ++i)
        Requeue(keys[i], folders[i]);
    return true;
}

// A lister that found its faster way of listing untrue fails the scan at once, which starts
// over: no folder listed now would be kept. Ends this worker when so.
bool TListingPool::EndsTheScan(const std::exception_ptr& Error)
{
    if (!Error) return false;
    try {
        std::rethrow_exception(Error);
    } catch (const EListingsDisagree&) {
        Fatal = Error;
        --Live;
        Changed.notify_all();
        return true;
    } catch (...) {
        return false;
    }
}

// A server that allows fewer logins than asked for: the folders go back to the queue, and
// the scan carries on with fewer connections. False when that is so.
bool TListingPool::RefusedLogin(const TFolderLister& Lister, const std::vector<TKey>& Keys,
                                const std::vector<std::string>& Folders)
{
    if (Lister.HasLoggedIn() || !AnyLoggedIn || Live <= 1) return false;
    for (size_t i = 0; i < Folders.size(); ++i)
        Requeue(Keys[i], Folders[i]);
    --Live;
    // Asked for by the user: say that fewer are in use. Grown automatically: the server's
    // limit is found, and the scan stays below it.
    if (!Automatic)
        Notices.push_back("Using " + std::to_string(Live) + " connection" + (Live == 1 ? "" : "s") +
                          ": the server refused more");
    Growing = false;
    Changed.notify_all();
    return true;
}

// A folder taken for listing and not listed waits for another go.
void TListingPool::Requeue(const TKey& Key, const std::string& Folder)
{
    Results[Folder].State = TState::Queued;
    Queue.emplace(Key, Folder);
}

TListingPool::TOutcome TListingPool::ListFolder(TFolderLister& Lister, const std::string& Folder)
{
    TOutcome outcome;
    try {
        ListInto(Lister, Folder, outcome.Entries);
    } catch (...) {
        outcome.Error = std::current_exception();
    }
    return outcome;
}

namespace {

bool NamesItself(const TTreeListing::TSection& Section)
{
    return std::any_of(Section.Entries.begin(), Section.Entries.end(),
                       [](const TEntry& entry) { return entry.Name == "."; });
}

// A server that caps the depth of a recursive answer names the folders at the cap with empty
// sections, as if they held nothing. Where its sections name each folder itself ("."), as "ls
// -a" does, a section that does not was never listed.
std::set<std::string> SectionsNeverListed(const TTreeListing::TSections& Sections)
{
    std::set<std::string> unlisted;
    if (std::none_of(Sections.begin(), Sections.end(),
                     [](const auto& section) { return NamesItself(section.second); }))
        return unlisted;
    for (const auto& [path, section] : Sections)
        if (!NamesItself(section)) unlisted.insert(path);
    return unlisted;
}

} // namespace

// The tree from one "LIST -R", where its first section equals the plain listing. A folder whose
// section is missing or in doubt (the last to take an entry in an answer the server cut short,
// or one below the depth where it stopped) is listed on its own instead, with everything below
// it.
std::optional<TListingPool::TTreeAnswer> TListingPool::ListRecursive(TFolderLister& Lister,
                                                                     const std::string& StartPath,
                                                                     const TPendingList& Plain)
{
    TTreeListing tree(StartPath);
    TFolderLister::TTreeEvents events = tree.Events();
    events.Taken = [this](std::string_view below, const TEntry& entry) {
        const size_t depth = std::count(below.begin(), below.end(), '/');
        return entry.Kind == TEntryKind::Folder ? IsEnteredFolder(entry, depth, below, Exclude)
                                                : IsKeptEntry(entry, depth, below, Exclude);
    };
    TListResult result;
    try {
        result = Lister.ListRecursive(StartPath, events);
        if (!result.Listed()) return std::nullopt;
    } catch (...) {
        return std::nullopt; // listed folder by folder instead
    }
    auto parsed = tree.Finish();
    if (!parsed) return std::nullopt;
    for (auto& [path, section] : *parsed)
        section.Entries.DropRepeats();
    const auto top = parsed->find(StartPath);
    if (top == parsed->end() || !SameEntries(top->second.Entries, Plain)) return std::nullopt;
    std::set<std::string> doubtful = SectionsNeverListed(*parsed);
    if (!result.CutShort.empty()) doubtful.insert(tree.LastFilled());
    if (doubtful.count(StartPath)) return std::nullopt;

    // Keeps the sections the walk reaches, and lets the others go at once. A listing names each
    // folder once (its repeats left out as it was sorted), so the walk takes each of them once.
    // Keys are made as Store makes them, so that the folders listed again take their place in
    // depth-first order.
    TTreeAnswer answer;
    std::vector<TTreeListing::TSections::iterator> reached = {top};
    std::vector<std::pair<TTreeListing::TSections::iterator, TKey>> pending = {{top, {}}};
    while (!pending.empty()) {
        const auto [folder, key] = pending.back();
        pending.pop_back();
        const std::string_view below = std::string_view(folder->first).substr(StartPath.size());
        uint32_t index = 0;
        for (const TEntry entry : folder->second.Entries) {
            TKey childKey = key;
            childKey.push_back(index++);
            if (!IsEnteredFolder(entry, key.size(), below, Exclude)) continue;
            std::string path = folder->first + std::string(entry.Name) + "/";
            const auto child = parsed->find(path);
            if (child == parsed->end() || doubtful.count(path)) {
                answer.Relist.emplace_back(std::move(childKey), std::move(path));
                continue;
            }
            reached.push_back(child);
            pending.emplace_back(child, std::move(childKey));
        }
    }
    for (const auto section : reached)
        answer.Sections.insert(parsed->extract(section));
    parsed.reset();
    if (!SamplesAgree(Lister, answer.Sections, StartPath)) return std::nullopt;
    return answer;
}

// A recursive answer that agrees with the plain listing at its start may still differ further
// down: a few of the sections the walk reaches (Sections), spread across the answer, are listed
// plainly too, and must give the same entries.
bool TListingPool::SamplesAgree(TFolderLister& Lister, const TTreeListing::TSections& Sections,
                                const std::string& StartPath)
{
    std::vector<TTreeListing::TSections::const_iterator> reached;
    for (auto section = Sections.begin(); section != Sections.end(); ++section)
        if (section->first != StartPath) reached.push_back(section);
    if (reached.empty()) return true;
    const size_t samples = std::clamp<size_t>(reached.size() / kSectionsPerSample, 1, kMaxSamples);
    for (size_t k = 1; k <= samples; ++k) {
        const auto section = reached[k * reached.size() / (samples + 1)];
        TPendingList plain;
        try {
            ListInto(Lister, section->first, plain);
        } catch (...) {
            return false;
        }
        if ((plain.Problem() && !plain.Problem()->Error.empty()) ||
            !SameEntries(section->second.Entries, plain))
            return false;
    }
    return true;
}

// Hands each section over as it goes, so that no folder's entries are held twice.
void TListingPool::StoreTree(TTreeAnswer& Answer)
{
    TTreeListing::TSections& Tree = Answer.Sections;
    while (!Tree.empty()) {
        auto node = Tree.extract(Tree.begin());
        TTreeListing::TSection& section = node.mapped();
        TResult& stored = Results.try_emplace(std::move(node.key())).first->second;
        stored.State = TState::Done;
        stored.Entries = std::move(section.Entries);
        AheadBytes += stored.Entries.HeldBytes();
    }
    if (Stop) return;
    for (const auto& [key, folder] : Answer.Relist)
        Request(key, folder);
}

void TListingPool::Store(const TKey& Key, const std::string& Folder, TOutcome Outcome)
{
    TResult& result = Results[Folder];
    result.State = TState::Done;
    result.Entries = std::move(Outcome.Entries);
    AheadBytes += result.Entries.HeldBytes();
    result.Error = Outcome.Error;
    if (result.Error || Stop) return;
    const std::string_view below = std::string_view(Folder).substr(StartFolder.size());
    uint32_t index = 0;
    for (const TEntry entry : result.Entries) {
        if (IsEnteredFolder(entry, Key.size(), below, Exclude)) {
            TKey child = Key;
            child.push_back(index);
            Request(child, Folder + std::string(entry.Name) + "/");
        }
        ++index;
    }
}

void TListingPool::Request(const TKey& Key, const std::string& Folder)
{
    Results.try_emplace(Folder);
    Queue.emplace(Key, Folder);
}

bool TListingPool::Take(const std::string& Folder, TPendingList& Into, const TEvents& Events)
{
    std::unique_lock<std::mutex> held(Lock);
    for (;;) {
        PassOn(held, Events);
        if (Fatal) std::rethrow_exception(Fatal);
        const auto found = Results.find(Folder);
        if (found == Results.end()) return false; // the scan stopped before it was asked for
        TResult& result = found->second;
        if (result.State == TState::Done) {
            if (!result.Announced) {
                // Listed as part of a recursive listing: named as the walk reaches it.
                result.Announced = true;
                ProgressTexts.push_back(Folder);
                continue;
            }
            const std::exception_ptr error = result.Error;
            const size_t held = result.Entries.HeldBytes();
            AheadBytes -= held;
            TakenBytes += held;
            Into = std::move(result.Entries);
            Results.erase(found);
            Changed.notify_all();
            if (error) std::rethrow_exception(error);
            return true;
        }
        if (result.State == TState::Queued && Stop) {
            // Its place in the queue stays until the pool ends: no worker takes from the
            // queue once Stop is set.
            Results.erase(found);
            return false;
        }
        if (Wanted != Folder) {
            Wanted = Folder;
            Changed.notify_all(); // a worker held back by the bound may list it now
        }
        Changed.wait_for(held, kPollInterval);
    }
}

// Listings run ahead of the walk only so far; the folder the walk waits for always goes.
bool TListingPool::MayList() const
{
    const size_t bound = std::max(kMinListedAheadBytes, TakenBytes / kListedAheadShare);
    return !Queue.empty() && (AheadBytes < bound || Queue.begin()->second == Wanted);
}

void TListingPool::Flush(const TEvents& Events)
{
    std::unique_lock<std::mutex> held(Lock);
    PassOn(held, Events);
}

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
