// What a user types or a file manager hands over as a site, and what ~/.netrc holds: a site
// text is refused with the reason or read into a site that reads back the same, and a
// ~/.netrc of any bytes gives at most one login.
#include "FuzzCheck.h"

#include "NetrcFile.h"
#include "SiteError.h"
#include "SiteUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void ReadSite(std::string_view text)
{
    TSiteUrl site;
    try {
        site = ParseSiteUrl(text);
    } catch (const ESiteError&) {
        return;
    }
    // A URL names a host; a bare site text may be blank, which the front ends refuse.
    FUZZ_CHECK(!site.Host.empty() || text.find("://") == std::string_view::npos);
    FUZZ_CHECK(site.Port > 0 && site.Port < 65536);
    if (site.Host.empty()) return;
    // What the site dialog shows of it names the same place.
    const TSiteUrl again = ParseSiteUrl(SiteText(site));
    FUZZ_CHECK(again.Protocol == site.Protocol);
    FUZZ_CHECK(again.Host == site.Host);
    FUZZ_CHECK(again.Port == site.Port);
}

void ReadNetrc(std::string_view text)
{
    // One file for the run, rewritten for each input: the reader takes a path.
    static const std::string path = [] {
        char name[] = "/tmp/orvanta-fuzz-netrc-XXXXXX";
        const int fd = mkstemp(name);
        FUZZ_CHECK(fd >= 0);
        close(fd);
        return std::string(name);
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    for (const char* host : {"example.com", "EXAMPLE.com", ""})
        if (const auto login = NetrcLoginFor(host, path))
            FUZZ_CHECK(login->User.size() + login->Password.size() <= text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ReadSite(input);
    ReadNetrc(input);
    return 0;
}
