// The folder tree and the scan that builds it; see FtpFolderInfo.h.
#include "FtpFolderInfo.h"

#include "FtpUtils.h"
#include "ListingPool.h"

// Where the walk that builds the tree gets each folder's entries.
class TFolderSource {
public:
    virtual ~TFolderSource() = default;
    // Announces List's folder and fills F's pending entries from its listing; false when the
    // folder was never listed.
    virtual bool Fill(TFolderList& List, TFtpSearch& Search, TFtpSearchRec& F) = 0;
    // Whether Stop ends every folder after the entry in progress.
    virtual bool StopEndsFolders() const = 0;
};

namespace {

// One folder at a time, listed as the walk reaches it.
class TSequentialSource : public TFolderSource {
public:
    TSequentialSource(TFtpClient& Ftp, const TFolderList::TProgressEvent& OnProgress)
        : Ftp(Ftp), OnProgress(OnProgress)
    {
    }
    bool Fill(TFolderList& List, TFtpSearch& Search, TFtpSearchRec& F) override
    {
        const std::string path = List.Path();
        if (OnProgress) OnProgress(List, "Scanning " + path + "...");
        Search.ListInto(Ftp, path, F);
        return true;
    }
    bool StopEndsFolders() const override { return true; }

private:
    TFtpClient& Ftp;
    const TFolderList::TProgressEvent& OnProgress;
};

// Listings made ahead of the walk by a pool of connections.
class TPoolSource : public TFolderSource {
public:
    TPoolSource(TListingPool& Pool, TFolderList& Root, TListingPool::TTextEvent OnNotice)
        : Pool(Pool), Root(Root), OnProgress(Root.OnProgress), OnNotice(std::move(OnNotice))
    {
    }
    bool Fill(TFolderList& List, TFtpSearch&, TFtpSearchRec& F) override
    {
        F.Pending = std::make_unique<TPendingList>();
        return Pool.Take(List.Path(), *F.Pending, Events(List));
    }
    bool StopEndsFolders() const override { return false; }
    void Flush() { Pool.Flush(Events(Root)); }

private:
    TListingPool::TEvents Events(TFolderList& List)
    {
        return {[this, &List](const std::string& text) {
                    if (OnProgress) OnProgress(List, text);
                },
                OnNotice};
    }
    TListingPool& Pool;
    TFolderList& Root;
    const TFolderList::TProgressEvent& OnProgress;
    TListingPool::TTextEvent OnNotice;
};

} // namespace

TFolderData::TFolderData(double Size, int32_t FileCount, TFolderList* OwnerList,
                         std::unique_ptr<TFolderList> ChildList)
    : Size(Size), FileCount(FileCount), OwnerList(OwnerList), ChildList(std::move(ChildList))
{
}

static_assert(sizeof(TFolderData) == 32, "an entry of the tree stays at 32 bytes");
static_assert(sizeof(TFolderList) <= 112, "a folder list stays within a 128-byte heap block");

TFolderData::~TFolderData() = default;
TFolderData::TFolderData(TFolderData&&) noexcept = default;
TFolderData& TFolderData::operator=(TFolderData&&) noexcept = default;

TFolderList* TFolderData::ParentList() const { return OwnerList ? OwnerList->Parent : nullptr; }

TFolderList::TFolderList(TFolderList* Parent, std::string Path) : Parent(Parent)
{
    if (!Parent) RootPath = std::move(Path);
}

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
    if (NewPath.empty() || NewPath.back() != '/') NewPath.push_back('/');
    IsRoot = NewPath == "/";
    RootPath = std::move(NewPath);
}

void TFolderList::Scan(const std::atomic<bool>& Stop, const TScanOptions& Options)
{
    const TFtpLogin login{Host, User, Password, Proxy, ProxyPort};
    if (Options.Connections <= 1 && !Options.RecursiveListing) {
        TFtpClient ftp(login, Options.Timeouts, Options.Abort, Options.StatListing);
        TSequentialSource source(ftp, OnProgress);
        ScanWith(source, Stop);
        return;
    }
    TListingPool pool(login, Options.Timeouts, Options.Connections, Options.RecursiveListing,
                      Options.StatListing, Stop, Options.Abort);
    pool.Start(Path());
    TPoolSource source(pool, *this, Options.OnNotice);
    ScanWith(source, Stop);
    source.Flush();
}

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

    if (!Source.Fill(*this, search, F)) return false;
    if (F.Pending) Reserve(*F.Pending);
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
        listed = IsUnsafeFolderName(Name) || list.ScanWith(Source, Stop);
    } catch (...) {
        Entries.PopBack(); // a failed folder stays out of the tree
        throw;
    }
    if (!listed) {
        FolderCount -= 1; // never listed: left out of the tree altogether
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
