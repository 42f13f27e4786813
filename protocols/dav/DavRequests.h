// PROPFIND requests to one WebDAV site, many at once: libcurl's multi interface keeps several
// connections to the site alive between calls (one multiplexed HTTP/2 connection where the
// server offers it), and each request's answer is handed on piece by piece as it arrives.
#pragma once

#include "DavLogin.h"
#include "ScanTimeouts.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the requests of one scan's listers learn of the site: the way it asks for the login.
struct TDavSiteTraits {
    std::atomic<long> Auth{0}; // curl's CURLAUTH_* the server asked for; 0 until it has
};

struct TDavRequest {
    std::string Path;  // as sent, percent-encoded; a redirect within the site changes it
    std::string Depth; // "0", "1" or "infinity"
    std::string Body;
    // The answer's body, where its status is 207, piece by piece; false stops the transfer.
    std::function<bool(std::string_view Bytes)> OnBody = {};

    // Once done: curl's outcome and the answer's status.
    int CurlCode = 0;
    std::string CurlError = {}; // curl's words where CurlCode is not 0
    long Status = 0;
    std::string StatusLine = {}; // "HTTP/1.1 404 Not Found"
};

class TDavRequests {
public:
    TDavRequests(TDavLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
                 std::shared_ptr<TDavSiteTraits> Traits);
    ~TDavRequests();
    TDavRequests(const TDavRequests&) = delete;
    TDavRequests& operator=(const TDavRequests&) = delete;

    // Sends every request at once and calls OnDone with each one's index as it ends, in the
    // order they end; redirects to the same site are followed, at most a few per request.
    // Throws EDavError when Stop is set, a connection cannot be made or the certificate is not
    // trusted (ECertificateError), and passes on what OnDone throws: the requests under way
    // are dropped then.
    void Run(std::vector<TDavRequest>& Requests, const std::function<void(size_t)>& OnDone);
    // True once the server has answered a request with anything but a refused login.
    bool LetIn() const { return EverLetIn; }
    // "http://host:port" or "https://host:port".
    const std::string& Origin() const { return SiteOrigin; }

private:
    struct TSlot;
    TSlot& FreeSlot();
    void Send(TSlot& Slot, TDavRequest& Request);
    void Finish(TSlot& Slot, int Code);

    const TDavLogin Login;
    const TScanTimeouts Timeouts;
    const std::atomic<bool>* const Stop;
    const std::shared_ptr<TDavSiteTraits> Traits;
    const std::string SiteOrigin;
    std::unique_ptr<void, void (*)(void*)> Multi;
    std::vector<std::unique_ptr<TSlot>> Slots; // easy handles, kept for their logins and TLS
    bool EverLetIn = false;
};
