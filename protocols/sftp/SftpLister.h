// The SFTP lister: lists a site's folders over one SSH connection (libssh for the connection
// and the login). A folder's entries come in batches with their types and sizes, its reads
// sent together, so that a folder costs two round trips and no entry one of its own. Where the
// account may run commands, the whole tree can come from one "find" on the server instead.
#pragma once

#include "FolderLister.h"
#include "ScanTimeouts.h"
#include "SftpLogin.h"
#include "SiteQuota.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TSftpBound;
class TSftpConnection;

class TSftpLister : public TFolderLister {
public:
    // Connects at the first listing. Stop, when given, cuts every wait short. With Quota, the
    // scan's first listing also asks the server for its file system's space
    // ("statvfs@openssh.com", where offered), in the same round trip, and once it has its
    // entries runs "quota" for the account's own, where the account may run commands.
    TSftpLister(TSftpLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
                std::shared_ptr<TQuotaQuestion> Quota = nullptr);
    ~TSftpLister() override;
    TSftpLister(const TSftpLister&) = delete;
    TSftpLister& operator=(const TSftpLister&) = delete;

    // Hands on Folder's entries as listing lines ("." and ".." left out). A folder the server
    // will not open or read is the result's refusal, with the server's reason. Throws
    // ESftpError (EHostKeyError) for every failure of the connection or the login.
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override;
    // The tree below Folder from "find" on the server, in the form of "ls -R". Any complaint
    // of find's, or an account that may not run it, is a refusal: the tree is then listed
    // folder by folder.
    TListResult ListRecursive(const std::string& Folder, const TTreeEvents& Events) override;
    bool HasLoggedIn() const override { return EverLoggedIn; }
    void LogIn() override { Connection(); }

private:
    TSftpConnection& Connection();
    void TellQuota(TSftpConnection& Link, TSftpBound& Bound, const std::optional<TSiteQuota>& Disk);

    const TSftpLogin Login;
    const TScanTimeouts Timeouts;
    const std::atomic<bool>* const Stop;
    const std::shared_ptr<TQuotaQuestion> Quota;
    std::unique_ptr<TSftpConnection> Link;
    bool EverLoggedIn = false;
};

// Makes SFTP listers of Login for a scan; Stop must outlive them. OnQuota hears the file
// system's space where the server tells it.
TListerFactory SftpListerFactory(TSftpLogin Login, TScanTimeouts Timeouts,
                                 const std::atomic<bool>& Stop,
                                 std::function<void(const TSiteQuota&)> OnQuota = {});
