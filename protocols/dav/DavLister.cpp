// TDavLister; see DavLister.h.
#include "DavLister.h"

#include "DavError.h"
#include "DavMultistatus.h"
#include "DavRequests.h"
#include "ScanLimits.h"

#include <curl/curl.h>

#include <map>
#include <optional>
#include <vector>

namespace {

// Folders one lister has in flight at once: two for each of its connections, so that each
// connection has the next request ready as an answer ends.
constexpr size_t kFoldersInFlight = 8;

constexpr const char* kListingBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getcontentlength/>"
    "<D:getlastmodified/></D:prop></D:propfind>\n";
constexpr const char* kQuotaBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:quota-used-bytes/><D:quota-available-bytes/>"
    "</D:prop></D:propfind>\n";

// A folder's path as a URL writes it: every byte but the unreserved ones escaped in each name.
std::string EscapedPath(const std::string& folder)
{
    std::string escaped;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        if (slash > start) { // curl would take a length of 0 for the whole rest
            char* name = curl_easy_escape(nullptr, folder.data() + start, int(slash - start));
            if (!name) throw std::bad_alloc();
            escaped += name;
            curl_free(name);
        }
        if (slash < folder.size()) escaped += '/';
        start = slash + 1;
    }
    if (escaped.empty() || escaped.front() != '/') escaped.insert(escaped.begin(), '/');
    if (escaped.back() != '/') escaped += '/'; // a collection's own URL, which saves a redirect
    return escaped;
}

// Where a resource of the answer lies below the folder asked for: "" for the folder itself,
// "a" or "a/b" below it; nothing where it lies outside. Both paths are decoded, so that
// however the server escapes its hrefs, a name compares as it is meant.
std::optional<std::string> Below(const std::string& folder, const std::string& href)
{
    std::string path = PathOfHref(href);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path + "/" == folder || path == folder) return "";
    if (path.compare(0, folder.size(), folder) != 0) return std::nullopt;
    return path.substr(folder.size());
}

// A status line without its protocol: "404 Not Found"; any other text as it is.
std::string StatusText(const std::string& line)
{
    const size_t blank = line.find(' ');
    return line.rfind("HTTP/", 0) != 0 || blank == std::string::npos ? line
                                                                     : line.substr(blank + 1);
}

TEntry EntryOf(const TDavResource& resource, std::string_view name)
{
    const bool folder = resource.Collection;
    return {name, folder ? TEntryKind::Folder : TEntryKind::File,
            folder ? 0 : resource.Length.value_or(0), resource.Modified.has_value(),
            resource.Modified.value_or(0)};
}

// One PROPFIND's answer as it streams in: its size held to a listing's bound, each resource
// handed on with its place below the folder asked for.
class TAnswer {
public:
    using TPlacedEvent = std::function<void(const std::string& Below, const TDavResource&)>;
    TAnswer(TDavRequest& Request, TPlacedEvent OnPlaced)
        : Reader([this, &Request, OnPlaced = std::move(OnPlaced)](const TDavResource& resource) {
              if (Folder.empty()) Folder = PathOfHref(Request.Path);
              if (const std::optional<std::string> below = Below(Folder, resource.Href))
                  OnPlaced(*below, resource);
              else
                  ++Elsewhere;
          })
    {
        Request.OnBody = [this](std::string_view bytes) {
            Bytes += bytes.size();
            if (Bytes > kMaxListingBytes) return false;
            return Reader.Feed(bytes);
        };
    }
    // Why the answer as a whole is no listing, or "" when it is one.
    std::string Problem(const TDavRequest& request)
    {
        if (request.Status >= 300 && request.Status < 400)
            return StatusText(request.StatusLine) +
                   ", a redirect not followed: to another site, or one too many";
        if (request.Status != 207)
            return request.Status >= 200 && request.Status < 300
                       ? "The server does not list the folder over WebDAV (" +
                             StatusText(request.StatusLine) + ")"
                       : StatusText(request.StatusLine);
        if (Bytes > kMaxListingBytes)
            return "The folder listing is larger than " + std::to_string(kMaxListingBytes >> 20) +
                   " MiB";
        if (!Reader.Finish()) return "The server's answer could not be read: " + Reader.Error();
        return "";
    }
    uint32_t Elsewhere = 0; // resources outside the folder asked for

private:
    std::string Folder; // decoded, as the request finally asked for it
    size_t Bytes = 0;
    TMultistatusReader Reader;
};

// A folder's listing: its own resource's refusal, and the names one level below it.
struct TFolderListing {
    std::unique_ptr<TAnswer> Answer;
    std::string Refusal;
    uint32_t Unreadable = 0;
};

// An entry kept until its folder's section of a whole-tree answer is handed on.
struct TKeptEntry {
    std::string Name;
    TEntry Entry;
};

// A 401 ends the scan: a login the server refuses here, it refuses for every folder.
void CheckLogin(const TDavRequest& request, const std::string& user)
{
    if (request.Status != 401) return;
    throw EDavLoginRefused(std::string(user.empty() ? "The server asks for a login: "
                                                    : "The server refused the login: ") +
                           StatusText(request.StatusLine));
}

} // namespace

TDavLister::TDavLister(TDavLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
                       std::shared_ptr<TDavSiteTraits> Traits,
                       std::shared_ptr<TQuotaQuestion> Quota)
    : User(Login.User), Quota(std::move(Quota)),
      Requests(std::make_unique<TDavRequests>(std::move(Login), Timeouts, Stop, std::move(Traits)))
{
}

TDavLister::~TDavLister() = default;

bool TDavLister::HasLoggedIn() const { return Requests->LetIn(); }

size_t TDavLister::BatchLimit() const { return kFoldersInFlight; }

TListResult TDavLister::List(const std::string& Folder, const TEntryEvent& OnEntry)
{
    TListResult result;
    ListBatch(
        {Folder}, [&](size_t, const TEntry& entry) { OnEntry(entry); },
        [&](size_t, TListResult done) { result = std::move(done); });
    return result;
}

void TDavLister::ListBatch(const std::vector<std::string>& Folders, const TBatchEntryEvent& OnEntry,
                           const TBatchDoneEvent& OnDone)
{
    std::vector<TDavRequest> requests(Folders.size());
    requests.reserve(Folders.size() + 1); // the answers hold on to their requests
    std::vector<TFolderListing> listings(Folders.size());
    for (size_t i = 0; i < Folders.size(); ++i) {
        requests[i] = {EscapedPath(Folders[i]), "1", kListingBody};
        listings[i].Answer = std::make_unique<TAnswer>(
            requests[i], [&OnEntry, &listing = listings[i], i](const std::string& below,
                                                               const TDavResource& resource) {
                if (below.empty()) {
                    if (!resource.Readable) listing.Refusal = StatusText(resource.Status);
                } else if (!resource.Readable || below.find('/') != std::string::npos) {
                    ++listing.Unreadable; // neither a name of this folder nor readable
                } else {
                    OnEntry(i, EntryOf(resource, below));
                }
            });
    }
    // The quota rides with the first listing, the start folder's, in the same round trip.
    std::unique_ptr<TAnswer> quota;
    if (Quota && Quota->Claim()) {
        requests.push_back({EscapedPath(Folders.front()), "0", kQuotaBody});
        quota = std::make_unique<TAnswer>(
            requests.back(), [this](const std::string& below, const TDavResource& told) {
                if (!below.empty() || (!told.QuotaUsed && !told.QuotaAvailable)) return;
                TSiteQuota said;
                said.Used = told.QuotaUsed;
                said.Free = told.QuotaAvailable;
                if (told.QuotaUsed && told.QuotaAvailable)
                    said.Limit = *told.QuotaUsed + *told.QuotaAvailable;
                said.Source = "webdav";
                Quota->Tell(said);
            });
    }
    Requests->Run(requests, [&](size_t i) {
        CheckLogin(requests[i], User);
        if (i >= Folders.size()) {
            if (requests[i].Status == 207) quota->Problem(requests[i]);
            return;
        }
        TFolderListing& listing = listings[i];
        std::string problem = listing.Answer->Problem(requests[i]);
        if (problem.empty()) problem = listing.Refusal;
        TListResult result;
        result.Refusal = std::move(problem);
        result.Unreadable = listing.Unreadable + listing.Answer->Elsewhere;
        OnDone(i, std::move(result));
    });
}

TListResult TDavLister::ListRecursive(const std::string& Folder, const TTreeEvents& Events)
{
    std::vector<TDavRequest> requests(1);
    requests[0] = {EscapedPath(Folder), "infinity", kListingBody};
    std::map<std::string, std::vector<TKeptEntry>> sections{{"", {}}};
    std::string refusal;
    TAnswer answer(requests[0], [&](const std::string& below, const TDavResource& resource) {
        if (!resource.Readable) {
            if (refusal.empty()) refusal = StatusText(resource.Status);
            return;
        }
        if (below.empty()) return;
        const size_t slash = below.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : below.substr(0, slash + 1);
        std::string name = below.substr(slash == std::string::npos ? 0 : slash + 1);
        if (resource.Collection) sections.try_emplace(below + "/");
        std::vector<TKeptEntry>& section = sections[folder];
        section.push_back({std::move(name), EntryOf(resource, "")});
    });
    std::string problem;
    Requests->Run(requests, [&](size_t) {
        CheckLogin(requests[0], User);
        problem = answer.Problem(requests[0]);
    });
    if (!problem.empty()) return {problem};
    if (!refusal.empty()) return {refusal};
    if (answer.Elsewhere) return {"The server's answer names resources outside the folder"};
    for (auto& [below, entries] : sections) {
        Events.OnFolder(below);
        for (TKeptEntry& kept : entries) {
            kept.Entry.Name = kept.Name;
            Events.OnEntry(kept.Entry);
        }
    }
    return {};
}

TListerFactory DavListerFactory(TDavLogin Login, TScanTimeouts Timeouts,
                                const std::atomic<bool>& Stop,
                                std::function<void(const TSiteQuota&)> OnQuota)
{
    auto traits = std::make_shared<TDavSiteTraits>();
    auto quota = std::make_shared<TQuotaQuestion>();
    quota->Tell = std::move(OnQuota);
    return [Login = std::move(Login), Timeouts, &Stop, traits,
            quota]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TDavLister>(Login, Timeouts, &Stop, traits, quota);
    };
}
