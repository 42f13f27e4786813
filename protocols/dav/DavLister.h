// The WebDAV lister: each folder is one PROPFIND asking for the three properties a tree needs,
// many folders in flight at once over connections kept alive, the answers read as they arrive.
// Where the server allows it, the whole tree comes from one PROPFIND of "Depth: infinity".
#pragma once

#include "DavLogin.h"
#include "FolderLister.h"
#include "ScanTimeouts.h"
#include "SiteQuota.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TDavRequests;
struct TDavSiteTraits;

class TDavLister : public TFolderLister {
public:
    // Connects at the first listing; Stop, when given, cuts every wait short. With Quota, the
    // first listing also asks for the start folder's quota (RFC 4331), in the same round trip.
    TDavLister(TDavLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
               std::shared_ptr<TDavSiteTraits> Traits,
               std::shared_ptr<TQuotaQuestion> Quota = nullptr);
    ~TDavLister() override;
    TDavLister(const TDavLister&) = delete;
    TDavLister& operator=(const TDavLister&) = delete;

    // A folder the server refuses (403, 404, a failing propstat), or whose answer cannot be
    // read or is larger than a listing may be, is the result's refusal. Throws EDavError for a
    // refused login (EDavLoginRefused), a lost connection, a stall or an untrusted certificate.
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override;
    // The tree from one "Depth: infinity" PROPFIND; the server's refusal (403 from Apache,
    // 412 from others) is the result's, and the folders are then listed one by one.
    TListResult ListRecursive(const std::string& Folder, const TTreeEvents& Events) override;
    bool HasLoggedIn() const override;
    void ListBatch(const std::vector<std::string>& Folders, const TBatchEntryEvent& OnEntry,
                   const TBatchDoneEvent& OnDone) override;
    size_t BatchLimit() const override;
    bool ListsBatchAtOnce() const override { return true; }

private:
    const std::string User;
    const std::shared_ptr<TQuotaQuestion> Quota;
    std::unique_ptr<TDavRequests> Requests;
};

// Makes the WebDAV listers of a scan of Login's site; Stop must outlive them. OnQuota hears
// the start folder's quota where the server tells it.
TListerFactory DavListerFactory(TDavLogin Login, TScanTimeouts Timeouts,
                                const std::atomic<bool>& Stop,
                                std::function<void(const TSiteQuota&)> OnQuota = {});
