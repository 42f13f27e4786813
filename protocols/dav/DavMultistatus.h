// The answer to a PROPFIND (a 207 multistatus), read as it streams in: each resource it names
// with the few properties a tree needs, handed on as soon as its element closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One <response> of a multistatus: its href as sent, and the properties a 2xx propstat gave.
struct TDavResource {
    std::string Href;
    // A propstat of status 2xx held properties; else Status is the refusal the server gave
    // (the response's own status, or its first propstat's), as its status line reads.
    bool Readable = false;
    std::string Status;
    bool Collection = false;
    std::optional<int64_t> Length;   // getcontentlength
    std::optional<int64_t> Modified; // getlastmodified, seconds since 1970
    std::optional<int64_t> QuotaUsed;
    std::optional<int64_t> QuotaAvailable;
};

class TMultistatusReader {
public:
    using TResourceEvent = std::function<void(const TDavResource& Resource)>;
    explicit TMultistatusReader(TResourceEvent OnResource);
    ~TMultistatusReader();
    TMultistatusReader(const TMultistatusReader&) = delete;
    TMultistatusReader& operator=(const TMultistatusReader&) = delete;

    // False once the bytes read are not a multistatus: not XML, a document type or entity
    // declared, a text longer than a listing line may be, or another root element. Error()
    // says why. What OnResource throws passes on.
    bool Feed(std::string_view Bytes);
    // False when the answer ended before its root element did.
    bool Finish();
    const std::string& Error() const { return Problem; }

private:
    std::string ParseError() const;

    struct Impl;
    std::unique_ptr<Impl> Inner;
    std::string Problem;
};

// The path an href names, percent-decoded, "scheme://host" left off where it is a whole URL.
std::string PathOfHref(std::string_view Href);

// The code of a status line, "HTTP/1.1 404 Not Found" → 404; 0 where it names none.
int StatusCode(std::string_view Line);
