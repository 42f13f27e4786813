// A small read-only FTP client on a connection libcurl opens: logs in once, then lists folders
// on the same control connection, in plain text or over TLS. It only ever sends AUTH, USER, PASS,
// PBSZ, PROT, PWD, CWD, TYPE, EPSV/PASV, LIST (with -a and -R), STAT, SITE QUOTA, AVBL and QUIT.
#pragma once

#include "FolderLister.h"
#include "FtpAddress.h"
#include "FtpError.h"
#include "FtpListingLines.h"
#include "FtpListings.h"
#include "FtpLogin.h"
#include "ServerTraits.h"

#include <atomic>
#include <memory>
#include <string>

class TFtpClient : public TFolderLister {
public:
    // When Abort is given and becomes true, the exchange under way ends at once with an error.
    // With StatListing, a server that answers "STAT ." with the entries of LIST has its folders
    // listed that way, on the control connection (one round trip, no data connection). The
    // clients of one scan share Traits, so that what one learns of the server the others use.
    explicit TFtpClient(TFtpLogin login, TScanTimeouts timeouts = {},
                        const std::atomic<bool>* Abort = nullptr, bool StatListing = false,
                        std::shared_ptr<TServerTraits> Traits = nullptr);
    ~TFtpClient() override;
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    // Logs in if not yet connected, changes to Folder exactly as given (relative paths from
    // the login folder) and lists it, handing on each entry its lines list. A refused change
    // of folder, data connection or listing is the result's refusal (450, and 550 "no files",
    // say the folder is empty; a 425 is tried once more first). A connection lost before any
    // entry was handed on is logged in again and the folder listed again, a few times at
    // most. Throws EFtpError for every other failure, 421 included, and passes on what
    // onEntry throws.
    TListResult List(const std::string& folder, const TEntryEvent& onEntry) override;
    // As List, but asks for the whole tree below the folder in one answer ("LIST -R").
    TListResult ListRecursive(const std::string& folder, const TTreeEvents& events) override;
    // True once a login on this client has succeeded.
    bool HasLoggedIn() const override;
    // A 421 greeting (the server busy) is tried once more after a moment, unless another
    // connection of the scan is in: then it says how many connections the server takes.
    void LogIn() override;
    // Where the server has shown that it answers STAT with a listing and answers commands sent
    // together in order, every folder's commands go out at once; else each LIST's successor
    // has its commands sent while the LIST's closing reply is on its way.
    void ListBatch(const std::vector<std::string>& Folders, const TBatchEntryEvent& OnEntry,
                   const TBatchDoneEvent& OnDone) override;
    size_t BatchLimit() const override;
    bool ListsBatchAtOnce() const override;

private:
    TListResult ListWith(TListingKind kind, const std::string& folder, const TLineEvent& onLine,
                         const std::string* next = nullptr);
    void ListPipelined(const std::vector<std::string>& folders, std::vector<bool>& done,
                       const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone);
    void CheckFolder(const std::string& folder) const;
    // Gives a busy server a moment before the next try; Stop cuts it short.
    void WaitBeforeRetry();
    // Runs an exchange on a logged-in connection, logging in again once when the connection
    // turns out to have been dropped while it sat idle; after any other failure the connection
    // is closed, its state unknown.
    template <class TExchange> auto LoggedIn(const TExchange& Exchange) -> decltype(Exchange());
    struct Impl;
    std::unique_ptr<Impl> Inner;
};

// The FTP listers of one scan: each a connection of its own, all sharing what one learns of the
// server. Abort cuts every exchange under way short, the login included. With OnQuota, the
// first listing also asks what the server says of the account's space ("SITE QUOTA", "AVBL"),
// in the same round trip, and OnQuota hears it where the server tells.
TListerFactory FtpListerFactory(TFtpLogin Login, TScanTimeouts Timeouts, bool StatListing,
                                const std::atomic<bool>& Abort,
                                std::function<void(const TSiteQuota&)> OnQuota = {});
