// How a site text is read: the plain address, the four URL schemes, the login and folder inside
// a URL, and what is refused.
#include "SiteUrl.h"
#include "FtpError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Feeds site texts to ParseSiteUrl and compares the fields of the TSiteUrl it returns with a table
// row. The result then goes through SiteText and back into ParseSiteUrl, which shows that the kept
// form still leads to the same protocol, host and port. A null pointer in a row marks a part that
// the text does not give, and Given turns it into an empty optional for the comparison. Texts that
// name no usable site must end in an EFtpError instead of a half-filled result.
constexpr const char* kUnset = nullptr;

std::optional<std::string> Given(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

TEST(SiteUrl, ReadsPlainAddressesAndUrls)
{
    const struct {
        const char* text;
        TSiteProtocol protocol;
        const char* host;
        // Without a port in the text the scheme decides: 21 for ftp and ftpes, 990 for ftps, 22
        // for sftp.
        int port;
        const char* user;
        // Starts after the first colon of the login and may hold more of them: "me:s%3Acret:x"
        // gives "s:cret:x".
        const char* password;
        const char* folder;
        const char* siteText; // what the settings keep
    } cases[] = {
        {"ftp.example.com", TSiteProtocol::Ftp, "ftp.example.com", 21, kUnset, kUnset, kUnset,
         "ftp.example.com"},
        {"h:2121", TSiteProtocol::Ftp, "h", 2121, kUnset, kUnset, kUnset, "h:2121"},
        {"[::1]:990", TSiteProtocol::Ftp, "::1", 990, kUnset, kUnset, kUnset, "[::1]:990"},
        {"  h  ", TSiteProtocol::Ftp, "h", 21, kUnset, kUnset, kUnset, "h"},
        {"ftp://h", TSiteProtocol::Ftp, "h", 21, kUnset, kUnset, kUnset, "h"},
        {"FTP://h:21/", TSiteProtocol::Ftp, "h", 21, kUnset, kUnset, "/", "h"},
        {"ftpes://h", TSiteProtocol::Ftpes, "h", 21, kUnset, kUnset, kUnset, "ftpes://h"},
        {"ftps://h", TSiteProtocol::Ftps, "h", 990, kUnset, kUnset, kUnset, "ftps://h"},
        {"ftps://h:21", TSiteProtocol::Ftps, "h", 21, kUnset, kUnset, kUnset, "ftps://h:21"},
        {"sftp://h", TSiteProtocol::Sftp, "h", 22, kUnset, kUnset, kUnset, "sftp://h"},
        {"sftp://me@h:2222/srv/www", TSiteProtocol::Sftp, "h", 2222, "me", kUnset, "/srv/www",
         "sftp://h:2222"},
        {"ftp://me:s%3Acret:x@h/pub", TSiteProtocol::Ftp, "h", 21, "me", "s:cret:x", "/pub", "h"},
        {"ftp://me:@h", TSiteProtocol::Ftp, "h", 21, "me", "", kUnset, "h"},
        {"ftp://first.last%40example.com@h", TSiteProtocol::Ftp, "h", 21, "first.last@example.com",
         kUnset, kUnset, "h"},
        {"ftp://first.last@example.com@h", TSiteProtocol::Ftp, "h", 21, "first.last@example.com",
         kUnset, kUnset, "h"},
        {"ftp://h/My%20Site/caf%C3%A9", TSiteProtocol::Ftp, "h", 21, kUnset, kUnset,
         "/My Site/caf\xC3\xA9", "h"},
        {"ftpes://me@[2001:db8::5]:2121/x", TSiteProtocol::Ftpes, "2001:db8::5", 2121, "me", kUnset,
         "/x", "ftpes://[2001:db8::5]:2121"},
        {"sftp://[::1]", TSiteProtocol::Sftp, "::1", 22, kUnset, kUnset, kUnset, "sftp://[::1]"},
    };
    for (const auto& c : cases) {
        const TSiteUrl site = ParseSiteUrl(c.text);
        EXPECT_EQ(site.Protocol, c.protocol) << c.text;
        EXPECT_EQ(site.Host, c.host) << c.text;
        EXPECT_EQ(site.Port, c.port) << c.text;
        EXPECT_EQ(site.User, Given(c.user)) << c.text;
        EXPECT_EQ(site.Password, Given(c.password)) << c.text;
        EXPECT_EQ(site.Folder, Given(c.folder)) << c.text;
        EXPECT_EQ(SiteText(site), c.siteText) << c.text;
        // What the settings keep reads back as the same place.
        const TSiteUrl again = ParseSiteUrl(SiteText(site));
        // User, password and folder are not compared, because SiteText has dropped them by now.
        EXPECT_EQ(again.Protocol, site.Protocol) << c.text;
        EXPECT_EQ(HostAndPort(again), HostAndPort(site)) << c.text;
    }
}

TEST(SiteUrl, RefusesWhatNamesNoSite)
{
    // Covers an unknown scheme, a missing host, ports that are no number or lie outside 1 to
    // 65535, an unclosed bracket, and a percent sign without two hex digits after it, in the login
    // as well as in the folder.
    for (const char* bad :
         {"http://h", "sftp://", "ftp://me@", "ftp:///pub", "ftp://h:0", "ftps://h:x",
          "ftp://h:65536/", "sftp://[::1", "ftp://h/%zz", "ftp://me%4@h", "ftp://h/50%"})
        EXPECT_THROW(ParseSiteUrl(bad), EFtpError) << bad;
}

TEST(SiteUrl, HostAndPortIsWhatTheFtpClientReads)
{
    EXPECT_EQ(HostAndPort(ParseSiteUrl("ftps://h")), "h:990");
    // A bare IPv6 address is taken whole as the host. The brackets are added so that the colon
    // before the port can be told from those of the address.
    EXPECT_EQ(HostAndPort(ParseSiteUrl("::1")), "[::1]:21");
}

} // namespace
