// The scanned site as a tree of folder lists, and the depth-first scan that builds it.
// A list owns its entries' data; a subfolder entry's data owns the subfolder's list, so
// clearing the root list frees the whole tree. Parent and OwnerList are back links only.
#pragma once

#include "FtpClient.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFolderList;

// One entry's data: a file, a subfolder (owning its list) or the ".." entry of a child list.
class TFolderData {
public:
    TFolderData(double Size, int32_t FileCount, TFolderList* OwnerList,
                std::unique_ptr<TFolderList> ChildList = nullptr);
    ~TFolderData();
    TFolderData(TFolderData&&) noexcept;
    TFolderData& operator=(TFolderData&&) noexcept;

    // The list one level above the list holding this entry; none at the root.
    TFolderList* ParentList() const;

    double Size;
    int32_t FileCount;
    TFolderList* OwnerList;
    std::unique_ptr<TFolderList> ChildList;
};

struct TFolderEntry {
    std::string Name; // a file's name as listed, "/" + name for a subfolder, or ".."
    TFolderData Data;
};

class TFolderList {
public:
    // Called with the list about to be listed and "Scanning <path>...".
    using TProgressEvent = std::function<void(TFolderList& List, const std::string& Text)>;

    // A child list copies the connection details and the progress callback of its parent.
    TFolderList(TFolderList* Parent, std::string Path);
    ~TFolderList();
    TFolderList(const TFolderList&) = delete;
    TFolderList& operator=(const TFolderList&) = delete;

    void AddFile(std::string Name, double Size);
    // Frees every entry's data (and so the tree below); totals and details stay as they are.
    void Clear();
    // Clears the list and makes it the root of a new scan starting at Path.
    void SetRoot(std::string Path);
    // Lists this folder and everything below it, depth first, over one logged-in connection.
    // Stop may be set from another thread; it is looked at after each entry. Errors pass out.
    // Setting Abort (when given) also cuts short the listing under way, with an error.
    void Scan(const std::atomic<bool>& Stop, const std::atomic<bool>* Abort = nullptr);

    size_t Count() const { return Entries.size(); }
    const std::string& Strings(size_t i) const { return Entries[i].Name; }
    TFolderData* Objects(size_t i) { return &Entries[i].Data; }
    const TFolderData* Objects(size_t i) const { return &Entries[i].Data; }

    bool IsRoot = false;
    double Total = 0;
    int32_t FileCount = 0;
    int32_t FolderCount = 0;
    std::string Path;
    TFolderList* Parent;
    std::string Host;
    std::string User;
    std::string Password;
    std::string Proxy;
    int32_t ProxyPort = 0;
    TProgressEvent OnProgress;
    TFtpTimeouts Timeouts; // bounds on the waits of the connection a root scan opens

private:
    void ScanWith(TFtpClient& Ftp, const std::atomic<bool>& Stop);
    void AddSubfolder(TFtpClient& Ftp, const std::string& Name, const std::atomic<bool>& Stop);

    std::vector<TFolderEntry> Entries;
};

// True for a name that must never go into a command: it holds CR, LF, NUL or "/". Such a
// folder is kept as an entry but not listed.
bool IsUnsafeFolderName(const std::string& Name);
