// The folder tree and the scan that builds it; see FolderTree.h.
#include "FolderTree.h"

#include "FolderSource.h"
#include "ListingPool.h"
#include "ScanError.h"
#include "WalkRule.h"

#include <algorithm>

TFolderData::TFolderData(double Size, TEntryKind Kind) : Kind(Kind)
{
    if (Kind == TEntryKind::Folder)
        new (&Child) std::unique_ptr<TFolderList>();
    else
        Bytes = Size;
}

TFolderData::TFolderData(std::unique_ptr<TFolderList> ChildList)
    : Child(std::move(ChildList)), Kind(TEntryKind::Folder)
{
}

TFolderData::TFolderData(TFolderData&& Other) noexcept
    : NameStart(Other.NameStart), ChangeTime(Other.ChangeTime), Kind(Other.Kind), Flags(Other.Flags)
{
    if (Kind == TEntryKind::Folder)
        new (&Child) std::unique_ptr<TFolderList>(std::move(Other.Child));
    else
        Bytes = Other.Bytes;
}

TFolderData::~TFolderData()
{
    if (Kind == TEntryKind::Folder) Child.~unique_ptr();
}

double TFolderData::Size() const
{
    if (Kind != TEntryKind::Folder) return Bytes;
    return Child ? Child->Total : 0;
}

int32_t TFolderData::FileCount() const
{
    if (Kind != TEntryKind::Folder) return IsHardLinkRepeat() ? 0 : 1;
    return Child ? Child->FileCount : 0;
}

std::unique_ptr<TFolderList> TFolderData::TakeChildList()
{
    return Kind == TEntryKind::Folder ? std::move(Child) : nullptr;
}

void TFolderData::SetTime(int64_t SecondsSince1970)
{
    ChangeTime = StoredTime(SecondsSince1970);
    Flags |= kHasTime;
}

static_assert(sizeof(TFolderData) == 24, "an entry of the tree stays at 24 bytes");
static_assert(sizeof(TFolderList) <= 72, "a folder list stays within an 80-byte heap block");

TFolderList::TFolderList(TFolderList* Parent, std::string Path) : Parent(Parent)
{
    if (!Parent) RootPath = std::move(Path);
}

std::string TFolderList::Path() const
{
    // Worked out from the root down without recursion: a tree is as deep as the server makes it.
    std::vector<const TFolderList*> below;
    const TFolderList* root = this;
    for (; root->Parent; root = root->Parent)
        below.push_back(root);
    std::string path = root->RootPath;
    if (path.empty() || path.back() != '/') path.push_back('/');
    for (auto list = below.rbegin(); list != below.rend(); ++list) {
        const TFolderList& folder = **list;
        path.append(folder.Parent->Strings(folder.EntryInParent).substr(1)).push_back('/');
    }
    return path;
}

TFolderList::~TFolderList() { Clear(); }

const TFolderData& TFolderList::AddFile(const TEntry& Entry)
{
    const bool counted = !Entry.HardLinkRepeat;
    const double size = counted ? static_cast<double>(Entry.Size) : 0;
    const int32_t files = counted ? 1 : 0;
    TFolderData data(size, Entry.Kind);
    if (Entry.HasTime) data.SetTime(Entry.Time);
    if (!counted) data.MarkHardLinkRepeat();
    Entries.Append("", Entry.Name, std::move(data));
    Total += size;
    FileCount += files;
    return Entries[Count() - 1];
}

// Frees the tree below without recursion: each list is emptied before it is freed.
void TFolderList::Clear()
{
    std::vector<std::unique_ptr<TFolderList>> doomed;
    const auto takeChildren = [&doomed](TFolderList& list) {
        for (size_t i = 0; i < list.Count(); ++i)
            if (auto child = list.Entries[i].TakeChildList()) doomed.push_back(std::move(child));
        list.Entries.Clear();
    };
    takeChildren(*this);
    while (!doomed.empty()) {
        const std::unique_ptr<TFolderList> list = std::move(doomed.back());
        doomed.pop_back();
        takeChildren(*list);
    }
}

void TFolderList::SetRoot(std::string NewPath)
{
    Clear();
    IsRoot = NewPath.empty() || NewPath == "/";
    RootPath = std::move(NewPath);
}

std::string TFolderList::RootName() const
{
    const std::string& name = RootPath;
    return name.empty() ? "/" : name;
}

// The depth-first walk that builds the tree, without recursion. Path holds the folders from
// the start folder down to the one whose entries are being added, each with the entries of
// its listing not added yet.
class TFolderList::TWalk {
public:
    TWalk(TFolderSource& Source, const std::atomic<bool>& Stop, size_t MaxEntries,
          const TExcludePatterns& Exclude, TScanCounters& Counters)
        : Source(Source), Stop(Stop), MaxEntries(MaxEntries), Exclude(Exclude), Counters(Counters)
    {
    }

    // False when the start folder was never listed.
    bool Run(TFolderList& Start)
    {
        try {
            if (!Enter(Start, {})) return false;
        } catch (...) {
            if (!Stop.load()) throw;
            return false; // cut short by the stop before anything was read
        }
        // A refused start folder leaves no tree to show, only the site's answer; one cut short
        // keeps what was read.
        if (const TReadError* refused = Start.ReadError();
            refused && !refused->Error.empty() && !refused->CutShort)
            throw EScanError("The start folder " + Start.Path() +
                             " could not be read: " + refused->Error);
        while (!Path.empty()) {
            TFrame& frame = Path.back();
            if (frame.Pending.Empty()) {
                Leave();
                continue;
            }
            const TPendingList::TItem item = frame.Pending.TakeFirst();
            TFolderList& list = *frame.List;
            const bool folder = item.Kind == TEntryKind::Folder;
            // "." and ".." name the folder and its parent, whatever kind a listing gives them.
            if (!IsKeptEntry(item.Entry(), Path.size() - 1, frame.Below, Exclude)) continue;
            const TFolderVisit visit = FolderVisit(item.Name, Path.size() - 1);
            AtLimit = ++Added >= MaxEntries;
            if (!folder) {
                const TFolderData& added = list.AddFile(item.Entry());
                Counters.Files.fetch_add(added.FileCount(), std::memory_order_relaxed);
                Counters.Bytes.fetch_add(int64_t(added.Size()), std::memory_order_relaxed);
            } else if (EnterSubfolder(list, item.Entry(), visit))
                continue; // its end ends this entry
            if (StopsHere()) Leave();
        }
        return true;
    }

    bool AtLimit = false;    // the tree reached the most entries allowed
    bool Incomplete = false; // a folder was left out or not read to its end

private:
    struct TFrame {
        TFolderList* List;
        TPendingList Pending;
        std::string Below; // the folder's path below the start folder, where patterns need it
    };

    bool StopsHere() const { return AtLimit || (Source.StopEndsFolders() && Stop.load()); }

    // Lists List, Below the start folder, and makes it the folder being walked; false when it
    // was never listed.
    bool Enter(TFolderList& List, std::string Below)
    {
        TPendingList pending;
        if (!Source.Fill(List, pending)) {
            Incomplete = true;
            return false;
        }
        List.Reserve(pending);
        if (std::unique_ptr<TReadError> problem = pending.TakeProblem())
            List.SetReadError(std::move(*problem));
        Path.push_back({&List, std::move(pending), std::move(Below)});
        return true;
    }

    // True when the subfolder is now the folder being walked.
    bool EnterSubfolder(TFolderList& List, const TEntry& Entry, TFolderVisit Visit)
    {
        TFolderList& child = List.AddSubfolder(Entry);
        Counters.Folders.fetch_add(1, std::memory_order_relaxed);
        if (AtLimit) return false; // counted, never entered
        if (Visit == TFolderVisit::Unsafe) {
            child.SetReadError({kUnsafeNameError});
            return false;
        }
        if (Visit == TFolderVisit::TooDeep) {
            child.SetReadError({kTooDeepError});
            return false;
        }
        std::string below;
        if (Exclude.NeedsPath()) below.append(Path.back().Below).append(Entry.Name).push_back('/');
        try {
            if (Enter(child, std::move(below))) return true;
        } catch (...) {
            if (!Stop.load()) {
                // A failed folder stays out of the tree, and so do the folders above it.
                List.DropLastSubfolder();
                for (; Path.size() > 1; Path.pop_back())
                    Path[Path.size() - 2].List->DropLastSubfolder();
                throw;
            }
            Incomplete = true; // cut short by the stop: the scan ends with what it has
        }
        List.DropLastSubfolder(); // never listed: left out of the tree altogether
        Counters.Folders.fetch_sub(1, std::memory_order_relaxed);
        return false;
    }

    // Ends the folder being walked and adds its totals to its parent's; the parent ends too
    // when the walk stops there.
    void Leave()
    {
        do {
            TFrame& frame = Path.back();
            if (!frame.Pending.Empty()) Incomplete = true;
            TFolderList& list = *frame.List;
            Path.pop_back();
            // The list is complete: give back the room kept for entries that were left out.
            list.Entries.ShrinkToFit();
            if (Path.empty()) return;
            Path.back().List->AddTotalsOf(list);
        } while (StopsHere());
    }

    TFolderSource& Source;
    const std::atomic<bool>& Stop;
    const size_t MaxEntries;
    const TExcludePatterns& Exclude;
    TScanCounters& Counters;
    size_t Added = 0;
    std::vector<TFrame> Path;
};

void TFolderList::Scan(const std::atomic<bool>& Stop, const TScanOptions& Options)
{
    try {
        ScanOnce(Stop, Options);
    } catch (const EListingsDisagree&) {
        // The listers now list plainly: the tree is built again from their answers alone.
        Clear();
        ScanOnce(Stop, Options);
    }
}

void TFolderList::ScanOnce(const std::atomic<bool>& Stop, const TScanOptions& Options)
{
    Total = 0;
    FolderCount = 0;
    FileCount = 0;
    Partial = false;
    Trouble.reset();
    if (!Options.Lister) throw std::logic_error("a scan needs a lister");
    TListerFactory makeLister = Options.Lister;
    TScanCounters ownCounters;
    TScanCounters& counters = Options.Counters ? *Options.Counters : ownCounters;
    counters.Reset();
    bool atLimit = false;
    const auto walk = [&](TFolderSource& source) {
        TWalk walk(source, Stop, Options.MaxEntries, Options.Exclude, counters);
        Partial = !walk.Run(*this) || walk.Incomplete || walk.AtLimit;
        atLimit = walk.AtLimit;
    };
    if (Options.Connections == 1 && !Options.RecursiveListing) {
        const std::unique_ptr<TFolderLister> lister = makeLister();
        TSequentialSource source(*lister, counters, Options.OnProgress);
        walk(source);
    } else {
        TListingPool pool(std::move(makeLister), Options.Connections, Options.RecursiveListing,
                          Options.Exclude, Stop);
        pool.Start(Path());
        TPoolSource source(pool, counters, Options);
        walk(source);
        pool.Finish();
        source.Flush();
    }
    if (atLimit && Options.OnNotice)
        Options.OnNotice("The scan stopped at " + std::to_string(Options.MaxEntries) +
                         " entries, its limit: the tree holds what was read until then");
}

void TFolderList::Reserve(const TPendingList& Pending)
{
    size_t count = 0;
    size_t nameBytes = 0;
    for (const TEntry entry : Pending) {
        count += 1;
        // "/" before a folder's name
        nameBytes += entry.Name.size() + (entry.Kind == TEntryKind::Folder ? 1 : 0);
    }
    Entries.Reserve(count, nameBytes);
}

TFolderList& TFolderList::AddSubfolder(const TEntry& Entry)
{
    FolderCount += 1;
    // The entry comes first: the subfolder's path is read from it while it is scanned.
    auto child = std::make_unique<TFolderList>(this, std::string());
    TFolderList& list = *child;
    list.EntryInParent = static_cast<uint32_t>(Count());
    TFolderData data(std::move(child));
    if (Entry.HasTime) data.SetTime(Entry.Time);
    Entries.Append("/", Entry.Name, std::move(data));
    list.Entries.Append("", "..", TFolderData(0, TEntryKind::Folder));
    return list;
}

void TFolderList::DropLastSubfolder()
{
    FolderCount -= 1;
    Entries.PopBack();
}

// The subfolder's entry reads its totals from its list.
void TFolderList::AddTotalsOf(const TFolderList& Child)
{
    Total += Child.Total;
    FolderCount += Child.FolderCount;
    FileCount += Child.FileCount;
}

void TFolderList::SetReadError(TReadError Error)
{
    Trouble = std::make_unique<TReadError>(std::move(Error));
}
