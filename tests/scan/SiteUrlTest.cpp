// How a site text is read: the plain address, the URL schemes, the login and folder inside
// a URL, and what is refused; and the login built from it with what a front end has.
#include "SiteUrl.h"
#include "Login.h"
#include "ScanFixture.h"
#include "SiteError.h"
#include "StringOverlapAlarm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr const char* kUnset = nullptr;

// Turns a table cell into the optional that the parser's result is compared with: null becomes an
// empty optional, and "" becomes an optional holding an empty string.
std::optional<std::string> Given(const char* text)
{
    // The null test has to come first, since building a std::string from a null pointer is
    // undefined. The optional is spelled out because a bare const char* and std::nullopt share no
    // type for the conditional.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

TEST(SiteUrl, ReadsPlainAddressesAndUrls)
{
    const struct {
        const char* text;
        TSiteProtocol protocol;
        const char* host;
        // Without a port in the text, the protocol gives it: 21 for FTP and ftpes, 990 for ftps,
        // 22 for SFTP, 80 for dav, 443 for davs and S3.
        int port;
        const char* user;
        const char* password;
        // Unset when nothing follows the host, "/" when a lone slash does. Escapes are decoded,
        // but dots are not resolved: "/a/../b c/" stays as it is.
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
        {"s3://my-bucket/htdocs/a%20b/", TSiteProtocol::S3, "my-bucket", 443, kUnset, kUnset,
         "/htdocs/a b/", "s3://my-bucket"},
        {"ftp://[fe80::1%25eth0]/", TSiteProtocol::Ftp, "fe80::1%eth0", 21, kUnset, kUnset, "/",
         "[fe80::1%eth0]"},
        {"ftp://me:p?w#d@h/a/../b c/", TSiteProtocol::Ftp, "h", 21, "me", "p?w#d", "/a/../b c/",
         "h"},
        // WebDAV by GNOME's, KDE's and the web's names, each kept as GNOME's.
        {"dav://alice@h/dav/", TSiteProtocol::Dav, "h", 80, "alice", kUnset, "/dav/", "dav://h"},
        {"davs://h:8443/a%20b%25%23/", TSiteProtocol::Davs, "h", 8443, kUnset, kUnset, "/a b%#/",
         "davs://h:8443"},
        {"webdav://h", TSiteProtocol::Dav, "h", 80, kUnset, kUnset, kUnset, "dav://h"},
        {"WEBDAVS://h", TSiteProtocol::Davs, "h", 443, kUnset, kUnset, kUnset, "davs://h"},
        {"https://me:pw@h/remote.php/dav/", TSiteProtocol::Davs, "h", 443, "me", "pw",
         "/remote.php/dav/", "davs://h"},
        {"http://h:8080", TSiteProtocol::Dav, "h", 8080, kUnset, kUnset, kUnset, "dav://h:8080"},
        {"ftp://h/q%3Fx%23y%3Btype=d", TSiteProtocol::Ftp, "h", 21, kUnset, kUnset, "/q?x#y;type=d",
         "h"},
    };
    // The expectations are non-fatal, so one wrong field does not hide the others, and the
    // streamed text names the row. An exception from the parser, however, leaves the loop and the
    // later rows are not checked.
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
        // User, password and folder are not compared here, because the kept text no longer holds
        // them.
        EXPECT_EQ(again.Protocol, site.Protocol) << c.text;
        EXPECT_EQ(HostAndPort(again), HostAndPort(site)) << c.text;
    }
}

TEST(SiteUrl, RefusesWhatNamesNoSite)
{
    // Ports must lie in 1 to 65535, hence 0 and 65536. An escape needs two hex digits, so "%zz",
    // "%4@" and a trailing "50%" fail. Well-formed escapes are refused too when they put a slash
    // or a control character into the host, as in "h%2Fx" and "s%7fx".
    for (const char* bad :
         {"gopher://h", "sftp://", "ftp://me@", "ftp:///pub", "ftp://h:0", "ftps://h:x",
          "ftp://h:65536/", "sftp://[::1", "ftp://h/%zz", "ftp://me%4@h", "ftp://h/50%", "ftp://?x",
          "ftp://two words", "ftp://h%2Fx", "sftp://[v1.x]/", "sftp://s%7fx/", "dav://a%01b/"})
        EXPECT_THROW(ParseSiteUrl(bad), ESiteError) << bad;
}

// What a URL may carry beside a folder is refused by name, not taken into the folder's name;
// and the message quotes the URL without the login, which may hold a password.
TEST(SiteUrl, RefusesQueriesFragmentsAndTransferTypes)
{
    // These rows hold the marks unescaped and after the login. Escaped, as in
    // "q%3Fx%23y%3Btype=d", they belong to the folder's name, and inside a login, as in
    // "me:p?w#d@h", to the password; the first test reads both.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ftp://h/pub?x=1", "A site names no query (\"?x=1\"): ftp://h/pub?x=1"},
        {"sftp://me:secret@h?", "A site names no query (\"?\"): sftp://h?"},
        {"ftps://h/pub#top", "A site names no fragment (\"#top\"): ftps://h/pub#top"},
        {"ftp://h/pub;type=d", "A site names no transfer type (\";type=\"): ftp://h/pub;type=d"},
        {"ftp://me:secret@h:0/", "Invalid port number in ftp://h:0/"},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW would check the type alone; catching the error here lets its text be
        // compared as well.
        try {
            ParseSiteUrl(c.text);
            // Reached only when the parser returns normally. Without it, a row that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << c.text << " was read";
        } catch (const ESiteError& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), c.message) << c.text;
        }
    }
}

TEST(SiteUrl, SiteAddresses)
{
    const struct {
        const char* site;
        const char* host;
        int port;
        // Tells "h:21" from "h", which both yield port 21. A bare "::1" is taken whole as the
        // host, so its last colon starts no port.
        bool hasPort;
    } sites[] = {{"ftp.example.com", "ftp.example.com", 21, false},
                 {"h:2121", "h", 2121, true},
                 {"h:21", "h", 21, true},
                 {"[::1]", "::1", 21, false},
                 {"[::1]:990", "::1", 990, true},
                 {"::1", "::1", 21, false}};
    for (const auto& c : sites) {
        const TSiteAddress address = ParseSiteAddress(c.site);
        EXPECT_EQ(address.Host, c.host) << c.site;
        EXPECT_EQ(address.Port, c.port) << c.site;
        EXPECT_EQ(address.HasPort, c.hasPort) << c.site;
    }
    // An address takes no scheme, login or folder, so "me@h" and "h/pub" fail here although a URL
    // may carry those parts. A colon with no digits after it is refused rather than read as the
    // default port.
    for (const char* bad : {"h:", "h:0", "h:65536", "h:2x", "[::1", "[::1]x", "h/pub", "me@h",
                            "sftp:me@[::1]:22/www", "[a[b]]", "two words"})
        EXPECT_THROW(ParseSiteAddress(bad), ESiteError) << bad;
}

TEST(SiteUrl, HostAndPortIsWhatTheFtpClientReads)
{
    // The port is written out even when it is the protocol's own, and an IPv6 host gets brackets
    // so that its colons cannot be confused with the one before the port.
    EXPECT_EQ(HostAndPort(ParseSiteUrl("ftps://h")), "h:990");
    EXPECT_EQ(HostAndPort(ParseSiteUrl("::1")), "[::1]:21");
}

// Who logs in, with which password: the front end's user, the URL's, ~/.netrc's, anonymous
// FTP where the front end asks for it; a password the front end has goes to ~/.netrc's user
// only where it says so.
// An entry's URL reads back as the same folder, whatever its name holds.
TEST(SiteUrl, EntryUrlsReadBackAsTheSamePath)
{
    // A space, %, ?, #, ; and non-ASCII bytes are escaped, while ( ) + @ : = stay. Escaping the
    // semicolon in "/what?#;type=a" keeps its end from being read back as a transfer type.
    const struct {
        TSiteProtocol Protocol;
        const char* Host;
        int Port;
        // The literal with the two UTF-8 bytes is split before "ber/", because a hex escape takes
        // in all hex digits that follow and would swallow the b and e.
        const char* Path;
        const char* Url;
    } rows[] = {
        {TSiteProtocol::Ftp, "ftp.example.org", 21, "/pub/a b.txt",
         "ftp://ftp.example.org/pub/a%20b.txt"},
        {TSiteProtocol::Ftpes, "h", 2121, "/x/", "ftpes://h:2121/x/"},
        {TSiteProtocol::Sftp, "::1", 22, "/srv/(1)+@:=", "sftp://[::1]/srv/(1)+@:="},
        {TSiteProtocol::Ftps, "h", 990, "/what?#;type=a", "ftps://h/what%3F%23%3Btype=a"},
        {TSiteProtocol::Ftp, "h", 21,
         "/100%/\xc3\xbc"
         "ber/",
         "ftp://h/100%25/%C3%BCber/"},
        {TSiteProtocol::Ftp, "h", 21, "relative", "ftp://h/relative"},
    };
    for (const auto& row : rows) {
        TSiteUrl site;
        site.Protocol = row.Protocol;
        site.Host = row.Host;
        site.Port = row.Port;
        const std::string url = EntryUrl(site, row.Path);
        EXPECT_EQ(url, row.Url);
        const TSiteUrl read = ParseSiteUrl(url);
        EXPECT_EQ(read.Host, row.Host);
        EXPECT_EQ(read.Port, row.Port);
        const std::string path = row.Path;
        EXPECT_EQ(read.Folder, path.front() == '/' ? path : "/" + path) << url;
    }
}

// The user comes from the request, then the URL, then the netrc entry, then the anonymous login if
// asked for, and is otherwise empty. The anonymous login applies to FTP and FTPS but not to SFTP.
TEST(Login, TakesTheUserFromTheFrontEndTheUrlOrNetrc)
{
    TempDir home;
    const std::string netrc = home.Path() + "/.netrc";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoginFor reads it.
    std::ofstream(netrc) << "machine kept login nu password np\n";
    const std::optional<std::string> none;
    const struct {
        const char* name;
        const char* site;
        std::optional<std::string> user;
        bool anonymousFtp;
        // Decides between two passwords for netrc's user: off, the entry's "np" wins; on, the
        // request's "given" does.
        bool passwordForNetrcUser;
        const char* wantUser;
        const char* wantPassword;
    } cases[] = {
        {"the front end's user", "ftp://u@kept", "me", false, false, "me", "given"},
        {"the URL's user and password", "ftp://u:up@kept", none, false, false, "u", "up"},
        {"the URL's user with the front end's password", "sftp://u@kept", none, false, false, "u",
         "given"},
        {"netrc's login", "kept", none, false, false, "nu", "np"},
        {"netrc's user, the front end's password", "sftp://kept", none, true, true, "nu", "given"},
        {"anonymous FTP", "other", none, true, true, "anonymous", "orvanta@example.com"},
        {"anonymous FTPS", "ftps://other", none, true, true, "anonymous", "orvanta@example.com"},
        {"no anonymous SFTP", "sftp://other", none, true, true, "", "given"},
        {"no user where anonymous is not asked for", "other", none, false, false, "", "given"},
    };
    for (const auto& c : cases) {
        TLoginRequest request;
        request.Site = c.site;
        request.User = c.user;
        // The same in each row, so the wanted password shows where the request's one is used and
        // where the URL's, netrc's or the anonymous one takes its place.
        request.Password = "given";
        request.AnonymousFtp = c.anonymousFtp;
        request.PasswordForNetrcUser = c.passwordForNetrcUser;
        const TLogin login = LoginFor(request, netrc);
        EXPECT_EQ(login.User, c.wantUser) << c.name;
        EXPECT_EQ(login.Password, c.wantPassword) << c.name;
    }
}

// Whether any source gives a password, so that a front end knows when to ask: an empty one
// given is one; a ~/.netrc entry gives its password only to its own user, and none when it
// names none.
TEST(Login, SaysWhetherAPasswordWasGiven)
{
    TempDir home;
    const std::string netrc = home.Path() + "/.netrc";
    // The second entry names a user without a password, for the row where netrc supplies "bu" and
    // a front end would still have to ask.
    std::ofstream(netrc) << "machine kept login nu password np\nmachine bare login bu\n";
    const std::optional<std::string> none;
    const struct {
        const char* name;
        const char* site;
        std::optional<std::string> user;
        std::optional<std::string> password;
        const char* wantUser;
        const char* wantPassword;
        // The password text alone cannot tell: user "me" ends with "" both when none was found and
        // when an empty one was given.
        bool wantHasPassword;
    } cases[] = {
        {"netrc's password for the user named", "kept", "nu", none, "nu", "np", true},
        {"netrc's password for the URL's user", "ftp://nu@kept", none, none, "nu", "np", true},
        {"no password for another user", "kept", "me", none, "me", "", false},
        {"no password in netrc's entry", "bare", none, none, "bu", "", false},
        {"an empty password given", "kept", "me", "", "me", "", true},
        {"an empty password in the URL", "ftp://u:@kept", none, none, "u", "", true},
        {"the anonymous login's", "other", none, none, "anonymous", "orvanta@example.com", true},
        {"none for a user-less SFTP site", "sftp://other", none, none, "", "", false},
    };
    for (const auto& c : cases) {
        TLoginRequest request;
        request.Site = c.site;
        request.User = c.user;
        request.Password = c.password;
        request.AnonymousFtp = true;
        // With no password in the request, this flag takes nothing away from netrc: the first row
        // still gets "np".
        request.PasswordForNetrcUser = true;
        const TLogin login = LoginFor(request, netrc);
        EXPECT_EQ(login.User, c.wantUser) << c.name;
        EXPECT_EQ(login.Password, c.wantPassword) << c.name;
        EXPECT_EQ(login.HasPassword, c.wantHasPassword) << c.name;
    }
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// The site as written (for the proxy), the port the protocol assumes, the key file only for
// SFTP, and a proxy refused for every protocol but plain FTP.
TEST(Login, KeepsTheSiteAsWritten)
{
    // The written form adds no port that the site left out, while HostAndPort fills it in:
    // "realhost.invalid" stays bare in the one and gets ":21" in the other. Scheme, login and
    // folder appear in neither.
    const struct {
        const char* site;
        int port;
        const char* written;
        const char* hostAndPort;
    } cases[] = {
        {"realhost.invalid", 21, "realhost.invalid", "realhost.invalid:21"},
        {"realhost.invalid:21", 21, "realhost.invalid:21", "realhost.invalid:21"},
        {"ftp://u@h:2121/pub", 2121, "h:2121", "h:2121"},
        {"ftps://h", 990, "h", "h:990"},
        {"sftp://[::1]", 22, "[::1]", "[::1]:22"},
    };
    for (const auto& c : cases) {
        TLoginRequest request;
        request.Site = c.site;
        request.User = "u";
        request.KeyFile = "key";
        const TLogin login = LoginFor(request, "/nonexistent");
        EXPECT_EQ(login.Port, c.port) << c.site;
        EXPECT_EQ(WrittenAddress(login), c.written) << c.site;
        EXPECT_EQ(HostAndPort(login), c.hostAndPort) << c.site;
        EXPECT_EQ(login.KeyFile, login.Protocol == TSiteProtocol::Sftp ? "key" : "") << c.site;
    }
    TLoginRequest proxied;
    proxied.ProxyHost = "gateway";
    proxied.Site = "h";
    // Plain FTP with the same request must succeed first, so that the refusals below can be put
    // down to the protocol. It also shows that a missing netrc file with no user given is no
    // error.
    EXPECT_EQ(LoginFor(proxied, "/nonexistent").ProxyHost, "gateway");
    for (const char* site : {"ftpes://h", "ftps://h", "sftp://h"}) {
        proxied.Site = site;
        EXPECT_THROW(LoginFor(proxied, "/nonexistent"), EProxyNotForProtocol) << site;
    }
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

} // namespace
