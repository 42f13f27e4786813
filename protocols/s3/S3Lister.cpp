// Listing a bucket's keys as folders; see S3Lister.h.
#include "S3Lister.h"

#include "ConnectionLimits.h"
#include "S3Error.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The key prefix of one of the walk's folders: "/a/b/" is "a/b/", the top folder "".
std::string PrefixOf(const std::string& Folder)
{
    std::string prefix = Folder.substr(std::min(Folder.find_first_not_of('/'), Folder.size()));
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

// The keys of Page below Prefix into Tree; a key the service gave outside the prefix asked for
// is counted as not read, never placed in another folder.
void AddPage(const TS3Page& Page, const std::string& Prefix, TS3KeyTree& Tree)
{
    const auto below = [&](const std::string& Key) -> std::optional<std::string_view> {
        if (Key.compare(0, Prefix.size(), Prefix) != 0) return std::nullopt;
        return std::string_view(Key).substr(Prefix.size());
    };
    for (const TS3Object& object : Page.Objects) {
        const auto rest = below(object.Key);
        Tree.Add(rest ? *rest : "/", rest ? object.Size : 0, object.HasTime, object.Time);
    }
    for (const std::string& prefix : Page.Prefixes) {
        const auto rest = below(prefix);
        Tree.Add(rest ? *rest : "/", 0, false, 0);
    }
}

// One prefix's stream of pages in a recursive listing, and the folders its keys make.
struct TStream {
    std::unique_ptr<TS3Request> Request;
    std::string Below; // its folder's path below the listed folder, "a/"
    TS3KeyTree Tree;
};

// The multi handle of a recursive listing, which lets go of its transfers when it ends.
class TMultiTransfers {
public:
    TMultiTransfers() : Multi(curl_multi_init())
    {
        if (!Multi) throw std::bad_alloc();
        curl_multi_setopt(Multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(kMaxConnections));
        curl_multi_setopt(Multi, CURLMOPT_MAXCONNECTS, long(kMaxConnections));
    }
    ~TMultiTransfers()
    {
        for (CURL* handle : Running)
            curl_multi_remove_handle(Multi, handle);
        curl_multi_cleanup(Multi);
    }
    TMultiTransfers(const TMultiTransfers&) = delete;
    TMultiTransfers& operator=(const TMultiTransfers&) = delete;

    void Add(CURL* Handle)
    {
        curl_multi_add_handle(Multi, Handle);
        Running.push_back(Handle);
    }
    size_t Count() const { return Running.size(); }
    // Waits up to Milliseconds for a transfer to end; the request and the result of the one
    // that did, if any.
    std::optional<std::pair<TS3Request*, CURLcode>> Next(int Milliseconds)
    {
        for (;;) {
            int left = 0;
            if (CURLMsg* message = curl_multi_info_read(Multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* handle = message->easy_handle;
                const CURLcode code = message->data.result;
                curl_multi_remove_handle(Multi, handle);
                std::erase(Running, handle);
                char* request = nullptr;
                curl_easy_getinfo(handle, CURLINFO_PRIVATE, &request);
                return std::pair(reinterpret_cast<TS3Request*>(request), code);
            }
            if (Waited) {
                Waited = false;
                return std::nullopt;
            }
            int active = 0;
            curl_multi_perform(Multi, &active);
            curl_multi_poll(Multi, nullptr, 0, Milliseconds, nullptr);
            curl_multi_perform(Multi, &active);
            Waited = true;
        }
    }

private:
    CURLM* Multi;
    std::vector<CURL*> Running;
    bool Waited = false;
};

} // namespace

TS3Lister::TS3Lister(TS3Config Config, TScanTimeouts Timeouts, const std::atomic<bool>* Stop)
    : Config(std::move(Config)), Timeouts(Timeouts), Stop(Stop),
      Single(this->Config, Timeouts, Stop)
{
}

TListResult TS3Lister::ListDelimited(const std::string& Prefix, TS3KeyTree& Tree)
{
    TListResult result;
    Single.Begin(Prefix, true);
    for (;;) {
        TS3Answer answer = Single.Perform();
        Answered = true;
        if (answer.Outcome == TS3Answer::Refused) {
            result.Refusal = answer.Text;
            return result;
        }
        if (answer.Outcome == TS3Answer::Unreadable) {
            result.CutShort = answer.Text;
            return result;
        }
        AddPage(answer.Listed, Prefix, Tree);
        if (!answer.Listed.Truncated) return result;
        if (answer.Listed.NextToken.empty()) {
            result.CutShort = "The listing of \"" + Prefix + "\" ended without saying where it " +
                              "goes on (no NextContinuationToken)";
            return result;
        }
        Single.Continue(answer.Listed.NextToken);
    }
}

TListResult TS3Lister::List(const std::string& Folder, const TEntryEvent& OnEntry)
{
    auto tree = std::make_unique<TS3KeyTree>();
    TListResult result = ListDelimited(PrefixOf(Folder), *tree);
    result.Unreadable = tree->ListTop(OnEntry);
    if (result.Listed() && result.CutShort.empty()) {
        LastFolder = Folder;
        LastTree = std::move(tree);
    }
    return result;
}

TListResult TS3Lister::ListRecursive(const std::string& Folder, const TTreeEvents& Events)
{
    const std::string prefix = PrefixOf(Folder);
    std::unique_ptr<TS3KeyTree> top = LastFolder == Folder ? std::move(LastTree) : nullptr;
    LastFolder.clear();
    if (!top) {
        top = std::make_unique<TS3KeyTree>();
        const TListResult result = ListDelimited(prefix, *top);
        if (!result.Listed() || !result.CutShort.empty()) return result;
    }
    std::vector<std::unique_ptr<TStream>> streams;
    Events.OnFolder("");
    for (uint32_t i = top->ListTop([&](const TEntry& Entry) {
             Events.OnEntry(Entry);
             if (Entry.Kind != TEntryKind::Folder) return;
             auto stream = std::make_unique<TStream>();
             stream->Below = std::string(Entry.Name) + "/";
             stream->Request = std::make_unique<TS3Request>(Config, Timeouts, Stop);
             stream->Request->Begin(prefix + stream->Below, false);
             streams.push_back(std::move(stream));
         });
         i > 0; --i)
        Events.OnUnreadable();
    top.reset();

    TMultiTransfers transfers;
    size_t next = 0;
    std::unordered_map<const TS3Request*, TStream*> streamOf;
    for (const auto& stream : streams)
        streamOf[stream->Request.get()] = stream.get();
    while (next < streams.size() || transfers.Count() > 0) {
        if (Stop && Stop->load()) throw ES3Error(kScanAbortedText);
        while (transfers.Count() < size_t(kMaxConnections) && next < streams.size())
            transfers.Add(streams[next++]->Request->Handle());
        const auto ended = transfers.Next(100);
        if (!ended) continue;
        TStream& stream = *streamOf.at(ended->first);
        TS3Answer answer = stream.Request->Finish(ended->second);
        Answered = true;
        if (answer.Outcome != TS3Answer::Page) {
            stream.Request.reset(); // left out: the pool lists it folder by folder
            continue;
        }
        AddPage(answer.Listed, stream.Request->Prefix(), stream.Tree);
        if (answer.Listed.Truncated && !answer.Listed.NextToken.empty()) {
            stream.Request->Continue(answer.Listed.NextToken);
            transfers.Add(stream.Request->Handle());
            continue;
        }
        if (!answer.Listed.Truncated) stream.Tree.Emit(stream.Below, Events);
        stream.Tree = TS3KeyTree();
        stream.Request.reset();
    }
    return {};
}

TListerFactory S3ListerFactory(const TLogin& Login, TScanTimeouts Timeouts,
                               const std::atomic<bool>& Stop)
{
    const TS3Config config = S3ConfigFor(Login, ProcessEnvironment());
    return [config, Timeouts, &Stop]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TS3Lister>(config, Timeouts, &Stop);
    };
}
