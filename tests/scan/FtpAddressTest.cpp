// How a site's address text is read: host, port, IPv6 in brackets, and what is refused.
#include "FtpAddress.h"
#include "FtpError.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpClientRules, SiteAddresses)
{
    const struct {
        const char* site;
        const char* host;
        int port;
    } sites[] = {{"ftp.example.com", "ftp.example.com", 21},
                 {"h:2121", "h", 2121},
                 {"[::1]", "::1", 21},
                 {"[::1]:990", "::1", 990},
                 {"::1", "::1", 21}};
    for (const auto& c : sites) {
        const TSiteAddress address = ParseSiteAddress(c.site);
        EXPECT_EQ(address.Host, c.host) << c.site;
        EXPECT_EQ(address.Port, c.port) << c.site;
    }
    for (const char* bad : {"h:", "h:0", "h:65536", "h:2x", "[::1", "[::1]x"})
        EXPECT_THROW(ParseSiteAddress(bad), EFtpError) << bad;
}

} // namespace
