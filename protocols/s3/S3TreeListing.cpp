// Listing a whole tree of keys on many streams at once; see S3TreeListing.h.
#include "S3TreeListing.h"

#include "ConnectionLimits.h"
#include "S3Error.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Streams of the top level and of the next one may be split; further down a prefix is listed
// by the stream it has.
constexpr int kDeepestSplit = 2;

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

TS3TreeListing::TS3TreeListing(const TS3Config& Config, TScanTimeouts Timeouts,
                               const std::atomic<bool>* Stop)
    : Config(Config), Timeouts(Timeouts), Stop(Stop)
{
}

void TS3TreeListing::Add(const std::string& Prefix, const std::string& Below)
{
    TGroup& group = Groups.emplace_back();
    group.Prefix = Prefix + Below;
    group.Below = Below;
    Start(group, group.Prefix, 1, false);
}

void TS3TreeListing::Start(TGroup& Group, const std::string& Prefix, int Depth, bool Probe)
{
    auto stream = std::make_unique<TStream>();
    stream->Request = std::make_unique<TS3Request>(Config, Timeouts, Stop);
    stream->Request->Begin(Prefix, Probe);
    stream->Group = &Group;
    stream->Depth = Depth;
    stream->Probe = Probe;
    ++Group.Streams;
    Waiting.push_back(stream.get());
    Streams.push_back(std::move(stream));
}

void TS3TreeListing::Run(const TFolderLister::TTreeEvents& Events)
{
    TMultiTransfers transfers;
    std::unordered_map<const TS3Request*, TStream*> streamOf;
    while (!Waiting.empty() || transfers.Count() > 0) {
        if (Stop && Stop->load()) throw ES3Error(kScanAbortedText);
        while (transfers.Count() < size_t(kMaxConnections) && !Waiting.empty()) {
            TStream* stream = Waiting.front();
            Waiting.pop_front();
            streamOf[stream->Request.get()] = stream;
            transfers.Add(stream->Request->Handle());
        }
        const auto ended = transfers.Next(100);
        if (!ended) continue;
        TStream& stream = *streamOf.at(ended->first);
        if (Answered(stream, stream.Request->Finish(ended->second), Events))
            transfers.Add(stream.Request->Handle()); // its next page
    }
}

// A first page full of keys, some of them in folders of their own: the prefix holds more
// than a page, and streams of its next level would share it out.
bool TS3TreeListing::SplitsWell(const TS3Page& Page, const std::string& Prefix)
{
    return Page.Truncated && std::any_of(Page.Objects.begin(), Page.Objects.end(), [&](auto& o) {
               return o.Key.find('/', Prefix.size()) != std::string::npos;
           });
}

bool TS3TreeListing::Answered(TStream& Stream, TS3Answer Answer,
                              const TFolderLister::TTreeEvents& Events)
{
    TGroup& group = *Stream.Group;
    const bool first = std::exchange(Stream.First, false);
    if (Answer.Outcome != TS3Answer::Page) {
        group.Failed = true;
        End(Stream, Events);
        return false;
    }
    const TS3Page& page = Answer.Listed;
    const std::string prefix = Stream.Request->Prefix();
    group.Tree.AddPage(page, group.Prefix);
    if (Stream.Probe)
        Stream.Found.insert(Stream.Found.end(), page.Prefixes.begin(), page.Prefixes.end());
    if (page.Truncated && page.NextToken.empty()) group.Failed = true;
    if (group.Failed || !page.Truncated) {
        // A probe done: each folder of the next level is listed by a stream of its own.
        if (Stream.Probe && !group.Failed)
            for (const std::string& below : Stream.Found)
                Start(group, below, Stream.Depth + 1, false);
        End(Stream, Events);
        return false;
    }
    // The keys of this first page come again from the next level's streams; the tree keeps
    // each once.
    if (first && !Stream.Probe && Stream.Depth <= kDeepestSplit &&
        Waiting.size() < size_t(kMaxConnections) && SplitsWell(page, prefix)) {
        Start(group, prefix, Stream.Depth, true);
        End(Stream, Events);
        return false;
    }
    Stream.Request->Continue(page.NextToken);
    return true;
}

void TS3TreeListing::End(TStream& Stream, const TFolderLister::TTreeEvents& Events)
{
    Stream.Request.reset();
    TGroup& group = *Stream.Group;
    if (--group.Streams > 0) return;
    if (!group.Failed) group.Tree.Emit(group.Below, Events);
    group.Tree = TS3KeyTree();
}
