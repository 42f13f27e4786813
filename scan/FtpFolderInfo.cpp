// The folder tree and the scan that builds it; see FtpFolderInfo.h.
#include "FtpFolderInfo.h"

#include "FolderSource.h"
#include "FtpClient.h"
#include "FtpUtils.h"
#include "ListingPool.h"

TFolderData::TFolderData(double Size, int32_t FileCount, TFolderList* OwnerList,
                         std::unique_ptr<TFolderList> ChildList)
    : Size(Size), FileCount(FileCount), OwnerList(OwnerList), ChildList(std::move(ChildList))
{
}

static_assert(sizeof(TFolderData) == 32, "an entry of the tree stays at 32 bytes");
static_assert(sizeof(TFolderList) <= 112, "a folder list stays within a 128-byte heap block");

// These three are defined here because the unique_ptr needs the whole of TFolderList to delete
// one, which the header has only declared by then.
TFolderData::~TFolderData() = default;
TFolderData::TFolderData(TFolderData&&) noexcept = default;
TFolderData& TFolderData::operator=(TFolderData&&) noexcept = default;

TFolderList* TFolderData::ParentList() const { return OwnerList ? OwnerList->Parent : nullptr; }

TFolderList::TFolderList(TFolderList* Parent, std::string Path) : Parent(Parent)
{
    if (!Parent) RootPath = std::move(Path);
}

// Built from the root down at each call, since only the root keeps a path: below "/pub/", the
// entry "/a" gives "/pub/a/". A child needs its entry in the parent, and EntryInParent set, before
// this is called.
std::string TFolderList::Path() const
{
    if (!Parent) return RootPath;
    std::string path = Parent->Path();
    path.append(Parent->Strings(EntryInParent).substr(1)).push_back('/'); // after its "/"
    return path;
}

TFolderList::~TFolderList() = default;

void TFolderList::AddFile(std::string_view Name, double Size)
{
    Entries.Append("", Name, TFolderData(Size, 1, this));
    Total += Size;
    FileCount += 1;
}

void TFolderList::Clear() { Entries.Clear(); }

void TFolderList::SetRoot(std::string NewPath)
{
    Clear();
    // Path appends names straight to this, so it must end in "/"; an empty path becomes "/".
    if (NewPath.empty() || NewPath.back() != '/') NewPath.push_back('/');
    IsRoot = NewPath == "/";
    RootPath = std::move(NewPath);
}

void TFolderList::Scan(const std::atomic<bool>& Stop, const TScanOptions& Options)
{
    TListerFactory makeLister = Options.Lister;
    if (!makeLister) {
        // Options is held by reference, so the factory must not be used after this call.
        makeLister = [login = Login.Value(), &Options]() -> std::unique_ptr<TFolderLister> {
            return std::make_unique<TFtpClient>(login, Options.Timeouts, Options.Abort,
                                                Options.StatListing);
        };
    }
    // A recursive listing goes through the pool even with one connection.
    if (Options.Connections <= 1 && !Options.RecursiveListing) {
        const std::unique_ptr<TFolderLister> lister = makeLister();
        TSequentialSource source(*lister, OnProgress);
        ScanWith(source, Stop);
        return;
    }
    TListingPool pool(std::move(makeLister), Options.Connections, Options.RecursiveListing, Stop);
    pool.Start(Path());
    TPoolSource source(pool, *this, Options.OnNotice);
    ScanWith(source, Stop);
    // Passes on the messages that came in after the walk last took a listing.
    source.Flush();
}

// Returns false when the source has no listing for this folder, and the caller then leaves a
// subfolder out. A scan stopped part way still returns true and keeps the entries read so far.
bool TFolderList::ScanWith(TFolderSource& Source, const std::atomic<bool>& Stop)
{
    Total = 0;
    FolderCount = 0;
    FileCount = 0;

    TFtpSearch search;
    TFtpSearchRec F;
    struct CloseOnExit {
        TFtpSearch& search;
        TFtpSearchRec& F;
        ~CloseOnExit() { search.FindClose(F); }
    } closer{search, F};

    F.Pending = std::make_unique<TPendingList>();
    if (!Source.Fill(*this, *F.Pending)) return false;
    Reserve(*F.Pending);
    if (search.FindNext(F)) {
        do {
            if (!(F.Attr & TFtpSearchRec::faDirectory))
                AddFile(F.Name, static_cast<double>(F.Size));
            else if (F.Name != "." && F.Name != "..")
                AddSubfolder(Source, F.Name, Stop);
        } while (search.FindNext(F) && !(Source.StopEndsFolders() && Stop.load()));
    }
    // The list is complete: give back the room kept for entries that were left out.
    Entries.ShrinkToFit();
    return true;
}

void TFolderList::Reserve(const TPendingList& Pending)
{
    size_t count = 0;
    size_t nameBytes = 0;
    for (const TPendingList::ItemView item : Pending) {
        count += 1;
        nameBytes += item.Name.size() + (item.Value < 0 ? 1 : 0); // "/" before a folder's name
    }
    Entries.Reserve(count, nameBytes);
}

// Adds the subfolder's entry, scans it depth first and then adds its totals to this list. A folder
// with one 10-byte file and a subfolder holding one 5-byte file ends with Total 15, FileCount 2
// and FolderCount 1.
void TFolderList::AddSubfolder(TFolderSource& Source, const std::string& Name,
                               const std::atomic<bool>& Stop)
{
    FolderCount += 1;
    // The entry comes first: the subfolder's path is read from it while it is scanned.
    auto child = std::make_unique<TFolderList>(this, std::string());
    TFolderList& list = *child;
    list.EntryInParent = static_cast<uint32_t>(Count());
    Entries.Append("/", Name, TFolderData(0, 0, this, std::move(child)));
    list.Entries.Append("", "..", TFolderData(0, 0, &list));
    bool listed = true;
    try {
        // An unsafe name skips the listing but counts as listed: the folder stays, with size 0 and
        // just its ".." entry.
        listed = IsUnsafeFolderName(Name) || list.ScanWith(Source, Stop);
    } catch (...) {
        Entries.PopBack(); // a failed folder stays out of the tree
        throw;
    }
    if (!listed) {
        FolderCount -= 1; // never listed: left out of the tree altogether
        // Frees the child list too, so list must not be used after this.
        Entries.PopBack();
        return;
    }
    TFolderData& data = Entries[list.EntryInParent];
    data.Size = list.Total;
    data.FileCount = list.FileCount;
    Total += list.Total;
    FolderCount += list.FolderCount;
    FileCount += list.FileCount;
}
