// TFtpClient: one session (the login and its control connection) and the listings on
// it, with the rule for when a listing logs in again.
#include "FtpClient.h"

#include "FtpListingParser.h"
#include "FtpListings.h"
#include "FtpSession.h"

namespace {

// How long the end of a scan waits for the server to answer QUIT.
constexpr auto kGoodbyeWait = std::chrono::seconds(2);
// How many folders a connection that lists over data connections takes at a time, so that each
// one's commands can go out while the one before's closing reply is on its way.
constexpr size_t kListBatch = 8;
// How many fresh logins one folder's listing may take after losing its connection: enough for
// a server that drops now and then, few enough that one that always drops ends the scan.
constexpr int kMaxListingReconnects = 3;
// How long a server that was busy (a 421 greeting, a 425 for the data connection) is given
// before it is asked once more.
constexpr auto kBusyRetryWait = std::chrono::seconds(1);

} // namespace

struct TFtpClient::Impl {
    TFtpSession Session;
    TFtpListings Listings;
    std::shared_ptr<TServerTraits> Traits; // shared with the listings

    Impl(TFtpLogin login, TScanTimeouts timeouts, const std::atomic<bool>* abort,
         std::shared_ptr<TServerTraits> traits)
        : Session(std::move(login), timeouts, abort), Listings(Session, traits),
          Traits(std::move(traits))
    {
    }
};

TFtpClient::TFtpClient(TFtpLogin login, TScanTimeouts timeouts, const std::atomic<bool>* Abort,
                       bool StatListing, std::shared_ptr<TServerTraits> Traits)
    : Inner(std::make_unique<Impl>(std::move(login), timeouts, Abort,
                                   Traits ? std::move(Traits)
                                          : std::make_shared<TServerTraits>(StatListing)))
{
}

// Says goodbye on a connection that is in step, waiting a moment for the answer.
TFtpClient::~TFtpClient()
{
    TFtpControl& control = Inner->Session.Control();
    if (!control.IsOpen() || control.IsAborted()) return;
    try {
        control.SayGoodbye(TClock::now() + kGoodbyeWait);
    } catch (const EFtpError&) {
        // aborted meanwhile: leave at once
    }
    Inner->Session.Disconnect();
}

TListResult TFtpClient::List(const std::string& folder, const TEntryEvent& onEntry)
{
    TListingEntries entries(onEntry);
    TListResult result =
        ListWith(TListingKind::Folder, folder, [&](std::string_view line) { entries.Line(line); });
    result.Unreadable += entries.Unreadable;
    return result;
}

TListResult TFtpClient::ListRecursive(const std::string& folder, const TTreeEvents& events)
{
    TRecursiveListingReader reader(folder, events);
    TListResult result =
        ListWith(TListingKind::Tree, folder, [&](std::string_view line) { reader.Line(line); });
    if (result.Listed() && !reader.Finish())
        result.Refusal = "The answer to LIST -R is not laid out as a recursive listing";
    return result;
}

bool TFtpClient::HasLoggedIn() const { return Inner->Session.HasLoggedIn(); }

void TFtpClient::LogIn()
{
    TFtpSession& Session = Inner->Session;
    if (Session.IsConnected()) return;
    try {
        Session.Connect();
    } catch (const EServerBusy&) {
        // Once another connection of the scan is in, a busy greeting is the server's limit on
        // connections, which the pool keeps to; this connection's own return is let wait.
        if (Inner->Traits->LetIn && !Session.HasLoggedIn()) throw;
        WaitBeforeRetry();
        Session.Connect();
    }
    Inner->Traits->LetIn = true;
    Inner->Listings.OnLogin();
}

void TFtpClient::WaitBeforeRetry()
{
    TFtpControl& control = Inner->Session.Control();
    WaitReady(nullptr, 0, TClock::now() + kBusyRetryWait, control.Abort());
}

TListerFactory FtpListerFactory(TFtpLogin Login, TScanTimeouts Timeouts, bool StatListing,
                                const std::atomic<bool>& Abort,
                                std::function<void(const TSiteQuota&)> OnQuota)
{
    auto traits = std::make_shared<TServerTraits>(StatListing);
    traits->Quota.Tell = std::move(OnQuota);
    return [Login = std::move(Login), Timeouts, StatListing, &Abort, traits] {
        return std::make_unique<TFtpClient>(Login, Timeouts, &Abort, StatListing, traits);
    };
}

size_t TFtpClient::BatchLimit() const
{
    const TFtpListings& listings = Inner->Listings;
    if (const size_t pipelined = listings.PipelineLimit()) return pipelined;
    return listings.ListsOverData() ? kListBatch : 1;
}

bool TFtpClient::ListsBatchAtOnce() const { return Inner->Listings.PipelineLimit() > 0; }

void TFtpClient::ListBatch(const std::vector<std::string>& Folders, const TBatchEntryEvent& OnEntry,
                           const TBatchDoneEvent& OnDone)
{
    for (const std::string& folder : Folders)
        CheckFolder(folder);
    std::vector<TListingEntries> parsers;
    parsers.reserve(Folders.size());
    for (size_t i = 0; i < Folders.size(); ++i)
        parsers.emplace_back([&OnEntry, i](const TEntry& entry) { OnEntry(i, entry); });
    const TBatchLineEvent onLine = [&](size_t i, std::string_view line) { parsers[i].Line(line); };
    const TBatchDoneEvent onDone = [&](size_t i, TListResult result) {
        result.Unreadable += parsers[i].Unreadable;
        OnDone(i, std::move(result));
    };
    std::vector<bool> done(Folders.size(), false);
    if (Inner->Listings.PipelineLimit() > 0) ListPipelined(Folders, done, onLine, onDone);
    // The rest one at a time, each LIST's successor sent while its closing reply comes.
    for (size_t i = 0; i < Folders.size(); ++i) {
        if (done[i]) continue;
        const std::string* next = nullptr;
        for (size_t j = i + 1; j < Folders.size() && !next; ++j)
            if (!done[j]) next = &Folders[j];
        onDone(i, ListWith(
                      TListingKind::Folder, Folders[i],
                      [&](std::string_view line) { onLine(i, line); }, next));
    }
    // After the batch, however its connections fared: a sample taken is always checked.
    if (Inner->Listings.HasStatSamples()) LoggedIn([&] { Inner->Listings.CheckStatSamples(); });
}

template <class TExchange>
auto TFtpClient::LoggedIn(const TExchange& Exchange) -> decltype(Exchange())
{
    TFtpSession& Session = Inner->Session;
    bool reused = Session.IsConnected();
    while (true) {
        LogIn();
        try {
            return Exchange();
        } catch (const TDropped&) {
            Session.Disconnect();
            // A server may drop a connection that sat idle between two exchanges: nothing of
            // this one has been answered yet, so it goes out once more on a fresh login.
            if (!reused) throw EFtpError(kConnectionClosedText);
            reused = false;
        } catch (...) {
            Session.Disconnect();
            throw;
        }
    }
}

void TFtpClient::ListPipelined(const std::vector<std::string>& folders, std::vector<bool>& done,
                               const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone)
{
    try {
        LoggedIn([&] { Inner->Listings.ListPipelined(folders, done, onLine, onDone); });
    } catch (const EConnectionLost&) {
        // Only whole answers were handed on: the folders left go one at a time.
    }
}

void TFtpClient::CheckFolder(const std::string& folder) const
{
    CheckCommandText("A folder path", folder);
    if (!IsSendableName(folder)) throw EFtpError("A folder path must not hold control characters");
    if (folder.empty()) throw EFtpError("A folder path must not be empty");
}

TListResult TFtpClient::ListWith(TListingKind kind, const std::string& folder,
                                 const TLineEvent& onLine, const std::string* next)
{
    CheckFolder(folder);
    TFtpSession& Session = Inner->Session;
    TFtpListings& Listings = Inner->Listings;
    // Without the login folder's name, a relative path is right only from the login folder;
    // commands sent ahead for another folder would answer in this one's place.
    if ((folder.front() != '/' && Session.EntryPath().empty() && Listings.LeftLoginFolder()) ||
        Listings.PreparedForOther(folder))
        Session.Disconnect();
    bool repeated = false;
    bool dataRefused = false;
    int reconnects = 0;
    bool handedOn = false; // a line of this listing went out: it cannot be listed again
    const TLineEvent countedLine = [&](std::string_view line) {
        handedOn = true;
        onLine(line);
    };
    while (true) {
        try {
            return LoggedIn([&] { return Listings.List(kind, folder, countedLine, next); });
        } catch (const TOutOfStep& step) {
            // Replies and commands came apart: a fresh login puts them in step again, and the
            // folder is listed once more.
            if (repeated || handedOn)
                throw EFtpError("The server's replies do not answer the commands sent: " +
                                step.Line);
            repeated = true;
        } catch (const EConnectionLost&) {
            // Lost while the listing arrived: listed again on a fresh login. Entries already
            // handed on cannot be taken back, so then the scan ends as the connection did.
            if (handedOn || ++reconnects > kMaxListingReconnects) throw;
        } catch (const TDataRefused& refused) {
            if (dataRefused) return {refused.Line}; // not readable
            dataRefused = true;
            WaitBeforeRetry();
        }
    }
}
