// The folder tree and the recursive scan; see FtpFolderInfo.h.
#include "FtpFolderInfo.h"

#include "FtpUtils.h"

TFolderData::TFolderData(double Size, int32_t FileCount, TFolderList* OwnerList,
                         std::unique_ptr<TFolderList> ChildList)
    : Size(Size), FileCount(FileCount), OwnerList(OwnerList), ChildList(std::move(ChildList))
{
}

TFolderData::~TFolderData() = default;
TFolderData::TFolderData(TFolderData&&) noexcept = default;
TFolderData& TFolderData::operator=(TFolderData&&) noexcept = default;

TFolderList* TFolderData::ParentList() const { return OwnerList ? OwnerList->Parent : nullptr; }

bool IsUnsafeFolderName(const std::string& Name)
{
    return Name.find_first_of(std::string("\r\n\0/", 4)) != std::string::npos;
}

TFolderList::TFolderList(TFolderList* Parent, std::string Path)
    : Path(std::move(Path)), Parent(Parent)
{
    if (Parent) {
        Host = Parent->Host;
        User = Parent->User;
        Password = Parent->Password;
        Proxy = Parent->Proxy;
        ProxyPort = Parent->ProxyPort;
        OnProgress = Parent->OnProgress;
        Timeouts = Parent->Timeouts;
    }
}

TFolderList::~TFolderList() = default;

void TFolderList::AddFile(std::string Name, double Size)
{
    Entries.push_back({std::move(Name), TFolderData(Size, 1, this)});
    Total += Size;
    FileCount += 1;
}

void TFolderList::Clear() { Entries.clear(); }

void TFolderList::SetRoot(std::string NewPath)
{
    Clear();
    Path = std::move(NewPath);
    if (Path.empty() || Path.back() != '/') Path.push_back('/');
    IsRoot = Path == "/";
}

void TFolderList::Scan(const std::atomic<bool>& Stop, const std::atomic<bool>* Abort)
{
    TFtpClient ftp({Host, User, Password, Proxy, ProxyPort}, Timeouts, Abort);
    ScanWith(ftp, Stop);
}

void TFolderList::ScanWith(TFtpClient& Ftp, const std::atomic<bool>& Stop)
{
    Total = 0;
    FolderCount = 0;
    FileCount = 0;
    if (OnProgress) OnProgress(*this, "Scanning " + Path + "...");

    TFtpSearch search;
    TFtpSearchRec F;
    struct CloseOnExit {
        TFtpSearch& search;
        TFtpSearchRec& F;
        ~CloseOnExit() { search.FindClose(F); }
    } closer{search, F};

    if (!search.FindFirst(Ftp, Path, F)) return;
    do {
        if (!(F.Attr & TFtpSearchRec::faDirectory))
            AddFile(F.Name, static_cast<double>(F.Size));
        else if (F.Name != "." && F.Name != "..")
            AddSubfolder(Ftp, F.Name, Stop);
    } while (search.FindNext(F) && !Stop.load());
}

void TFolderList::AddSubfolder(TFtpClient& Ftp, const std::string& Name,
                               const std::atomic<bool>& Stop)
{
    FolderCount += 1;
    auto child = std::make_unique<TFolderList>(this, Path + Name + "/");
    TFolderList& list = *child;
    list.Entries.push_back({"..", TFolderData(0, 0, &list)});
    TFolderData data(0, 0, this, std::move(child));
    if (!IsUnsafeFolderName(Name)) list.ScanWith(Ftp, Stop);
    data.Size = list.Total;
    data.FileCount = list.FileCount;
    Entries.push_back({"/" + Name, std::move(data)});
    Total += list.Total;
    FolderCount += list.FolderCount;
    FileCount += list.FileCount;
}
