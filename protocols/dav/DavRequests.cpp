// TDavRequests: one curl multi handle, and the easy handles it runs PROPFINDs on.
#include "DavRequests.h"

#include "DavError.h"
#include "FtpError.h"
#include "FtpTls.h"
#include "ScanLimits.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Connections to the site one lister keeps; HTTP/2 carries all its requests on one.
constexpr long kConnectionsPerLister = 4;
// How often a wait looks at the stop flag.
constexpr int kPollMs = 100;
// Redirects one request follows: a folder moved once, and "/dav" to "/dav/".
constexpr int kMaxRedirects = 5;
// What is read of an answer that is not the listing (an error page), at most.
constexpr size_t kMaxDiscardedBytes = size_t(1) << 20;

void FreeMulti(void* multi) { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

struct TFreeList {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// "scheme://host:port" of a URL, in lower case, or "" where it does not read.
std::string OriginOf(const char* url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url, 0) != CURLUE_OK) return "";
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* value = nullptr;
        if (curl_url_get(handle.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return "";
        origin += std::string(origin.empty() ? "" : part == CURLUPART_HOST ? "://" : ":") + value;
        curl_free(value);
    }
    std::transform(origin.begin(), origin.end(), origin.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return origin;
}

// The path and query of a URL, as written in it.
std::string PathOf(const char* url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    char* value = nullptr;
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url, 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_PATH, &value, 0) != CURLUE_OK)
        return "";
    std::string path = value;
    curl_free(value);
    return path;
}

} // namespace

struct TDavRequests::TSlot {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> Curl{curl_easy_init(), &curl_easy_cleanup};
    std::unique_ptr<curl_slist, TFreeList> Headers;
    TCertificateCheck Check;
    std::array<char, CURL_ERROR_SIZE> Error{};
    TDavRequest* Request = nullptr; // the request it runs; none while idle
    int Redirects = 0;
    size_t Discarded = 0;

    explicit TSlot(const TDavLogin& login) : Check(login.Host, login.TrustedCertificate) {}

    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        const std::string_view line(data, size * count);
        auto* slot = static_cast<TSlot*>(self);
        if (line.substr(0, 5) == "HTTP/") {
            std::string_view status = line;
            while (!status.empty() && (status.back() == '\r' || status.back() == '\n'))
                status.remove_suffix(1);
            slot->Request->StatusLine = status;
        }
        return size * count;
    }

    // Only a multistatus goes to the reader: a login's challenge, a redirect or an error page
    // is read past, up to a bound.
    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto* slot = static_cast<TSlot*>(self);
        long status = 0;
        curl_easy_getinfo(slot->Curl.get(), CURLINFO_RESPONSE_CODE, &status);
        const size_t bytes = size * count;
        if (status != 207) {
            slot->Discarded += bytes;
            return slot->Discarded > kMaxDiscardedBytes ? 0 : bytes;
        }
        return slot->Request->OnBody(std::string_view(data, bytes)) ? bytes : 0;
    }
};

TDavRequests::TDavRequests(TDavLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
                           std::shared_ptr<TDavSiteTraits> Traits)
    : Login(std::move(Login)), Timeouts(Timeouts), Stop(Stop), Traits(std::move(Traits)),
      SiteOrigin(std::string(this->Login.Tls ? "https" : "http") + "://" +
                 (this->Login.Host.find(':') != std::string::npos ? "[" + this->Login.Host + "]"
                                                                  : this->Login.Host) +
                 ":" + std::to_string(this->Login.Port)),
      Multi(curl_multi_init(), &FreeMulti)
{
    if (!Multi) throw std::bad_alloc();
    curl_multi_setopt(Multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerLister);
    curl_multi_setopt(Multi.get(), CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
}

TDavRequests::~TDavRequests()
{
    for (const auto& slot : Slots)
        if (slot->Request) curl_multi_remove_handle(Multi.get(), slot->Curl.get());
}

TDavRequests::TSlot& TDavRequests::FreeSlot()
{
    for (const auto& slot : Slots)
        if (!slot->Request) return *slot;
    auto slot = std::make_unique<TSlot>(Login);
    CURL* c = slot->Curl.get();
    if (!c) throw std::bad_alloc();
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, Login.Tls ? "https" : "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L); // followed here, within the site only
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PROPFIND");
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // the environment's proxies are not the user's
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, Timeouts.Connect);
    // A listing must bring about 1 KiB in every Stall seconds, its first byte included.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, 1024 / std::max(1L, Timeouts.Stall)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, Timeouts.Stall);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, slot->Error.data());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TSlot::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, slot.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TSlot::OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, slot.get());
    if (Login.Tls)
        slot->Check.ApplyTo(c);
    else
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    if (!Login.User.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, Login.User.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Login.Password.c_str());
    }
    Slots.push_back(std::move(slot));
    return *Slots.back();
}

void TDavRequests::Send(TSlot& Slot, TDavRequest& Request)
{
    CURL* c = Slot.Curl.get();
    Slot.Request = &Request;
    Slot.Discarded = 0;
    Request.StatusLine.clear();
    const std::string url = SiteOrigin + Request.Path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_slist* headers = curl_slist_append(nullptr, ("Depth: " + Request.Depth).c_str());
    headers = curl_slist_append(headers, "Content-Type: application/xml; charset=utf-8");
    Slot.Headers.reset(curl_slist_append(headers, "Expect:"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, Slot.Headers.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, Request.Body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(Request.Body.size()));
    // Once the server has said how it takes the login, the first request of a connection
    // sends it at once rather than waiting to be asked; until then it goes as the server asks.
    const long told = Traits->Auth.load();
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, told ? told : long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    if (curl_multi_add_handle(static_cast<CURLM*>(Multi.get()), c) != CURLM_OK)
        throw EDavError("Could not start a request");
}

// Takes a finished transfer off the multi handle and reads its outcome into its request.
void TDavRequests::Finish(TSlot& Slot, int Code)
{
    CURL* c = Slot.Curl.get();
    curl_multi_remove_handle(static_cast<CURLM*>(Multi.get()), c);
    TDavRequest& request = *Slot.Request;
    request.CurlCode = Code;
    request.CurlError = Slot.Error[0] ? Slot.Error.data() : curl_easy_strerror(CURLcode(Code));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &request.Status);
    if (request.Status != 0 && request.Status != 401) EverLetIn = true;
    long available = 0;
    curl_easy_getinfo(c, CURLINFO_HTTPAUTH_AVAIL, &available);
    if (request.Status == 401 || available) {
        const long asked = available & long(CURLAUTH_DIGEST)  ? long(CURLAUTH_DIGEST)
                           : available & long(CURLAUTH_BASIC) ? long(CURLAUTH_BASIC)
                                                              : 0;
        if (asked && request.Status != 401) Traits->Auth = asked;
    }
    if (Login.Tls && !Slot.Check.Refusal().empty())
        throw ECertificateError("The server's TLS certificate is not trusted (" +
                                    Slot.Check.Refusal() + "); its fingerprint is " +
                                    Slot.Check.Fingerprint(),
                                Slot.Check.Fingerprint());
    switch (Code) {
    case CURLE_OK:
    case CURLE_WRITE_ERROR: // the request's reader stopped it
        break;
    case CURLE_COULDNT_CONNECT: {
        char* address = nullptr;
        long failure = 0;
        curl_easy_getinfo(c, CURLINFO_PRIMARY_IP, &address);
        curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &failure);
        throw EDavError(ConnectionFailedText(Login.Host, Login.Port, address ? address : "",
                                             failure ? std::strerror(int(failure)) : ""));
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        throw EDavError(std::string(kHostLookupFailedText) + ": " + Login.Host);
    case CURLE_OPERATION_TIMEDOUT:
        throw EDavError(ListingStalledText(Timeouts.Stall));
    default:
        throw EDavError(request.CurlError);
    }
}

void TDavRequests::Run(std::vector<TDavRequest>& Requests,
                       const std::function<void(size_t)>& OnDone)
{
    CURLM* multi = static_cast<CURLM*>(Multi.get());
    // Whatever ends the run, no transfer stays on the multi handle with a request gone.
    struct TDropUnfinished {
        TDavRequests& Owner;
        ~TDropUnfinished()
        {
            for (const auto& slot : Owner.Slots)
                if (slot->Request) {
                    curl_multi_remove_handle(static_cast<CURLM*>(Owner.Multi.get()),
                                             slot->Curl.get());
                    slot->Request = nullptr;
                }
        }
    } drop{*this};
    for (TDavRequest& request : Requests) {
        TSlot& slot = FreeSlot();
        slot.Redirects = 0;
        Send(slot, request);
    }
    size_t left = Requests.size();
    while (left > 0) {
        if (Stop && Stop->load()) throw EDavError(kScanAbortedText);
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            throw EDavError("The requests to the server failed");
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = std::find_if(Slots.begin(), Slots.end(), [&](const auto& slot) {
                return slot->Curl.get() == message->easy_handle;
            });
            TSlot& slot = **found;
            Finish(slot, message->data.result);
            TDavRequest& request = *slot.Request;
            char* location = nullptr;
            curl_easy_getinfo(slot.Curl.get(), CURLINFO_REDIRECT_URL, &location);
            const bool redirected = request.Status >= 300 && request.Status < 400 && location;
            // A redirect to another host, port or scheme is not followed: the login would go
            // to a place the user did not name.
            if (redirected && slot.Redirects < kMaxRedirects &&
                OriginOf(location) == OriginOf(SiteOrigin.c_str())) {
                request.Path = PathOf(location);
                ++slot.Redirects;
                Send(slot, request);
                continue;
            }
            slot.Request = nullptr;
            --left;
            OnDone(static_cast<size_t>(&request - Requests.data()));
        }
        if (left > 0 && curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
            throw EDavError("The requests to the server failed");
    }
}
