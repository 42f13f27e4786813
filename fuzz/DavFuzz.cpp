// What a WebDAV server sends a scan: the answer to a PROPFIND, read as it arrives. It may not
// crash the reader, nor hand on an href longer than the answer; and where the answer is cut
// into two pieces (at a place the input chooses) never changes what is read.
#include "FuzzCheck.h"

#include "DavMultistatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every resource read, as text, and whether the whole answer read.
std::string Read(std::string_view answer, size_t cut)
{
    std::string seen;
    TMultistatusReader reader([&](const TDavResource& resource) {
        FUZZ_CHECK(resource.Href.size() <= answer.size());
        FUZZ_CHECK(PathOfHref(resource.Href).size() <= resource.Href.size());
        FUZZ_CHECK(resource.Readable == resource.Status.empty());
        FUZZ_CHECK(!resource.Length || *resource.Length >= 0);
        seen += resource.Href + "|" + resource.Status + "|" + (resource.Collection ? "d" : "f") +
                std::to_string(resource.Length.value_or(-1)) + "\n";
    });
    const bool read =
        reader.Feed(answer.substr(0, cut)) && reader.Feed(answer.substr(cut)) && reader.Finish();
    return seen + (read ? "read" : "not read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = answer.empty() ? 0 : data[0] % (answer.size() + 1);
    FUZZ_CHECK(Read(answer, cut) == Read(answer, answer.size()));
    StatusCode(answer);
    return 0;
}
