// A site as the user writes it: "host[:port]" for plain FTP, or a URL naming the protocol, the
// login and the start folder. Standard C++ only, so that the dialog and the command line share it;
// every protocol's login starts from what is read here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class TSiteProtocol {
    Ftp,   // plain FTP, port 21
    Ftpes, // FTP with explicit TLS (AUTH TLS), port 21
    Ftps,  // FTP with implicit TLS, port 990
    Sftp,  // SSH file transfer, port 22
    Dav,   // WebDAV over plain HTTP, port 80
    Davs,  // WebDAV over HTTPS, port 443
    S3,    // S3-compatible object storage: the host is the bucket, the folder a key prefix
};

// A "host[:port]" address as written.
struct TSiteAddress {
    std::string Host; // without brackets
    int Port = 21;
    bool HasPort = false; // the text named a port
};

// Splits "host", "host:port", "[v6]" or "[v6]:port"; throws ESiteError on a bad port.
TSiteAddress ParseSiteAddress(std::string_view site);

// What a site text names. User, Password and Folder are set only when the text gave them (an
// empty one included: "ftp://user:@host" names an empty password).
struct TSiteUrl {
    TSiteProtocol Protocol = TSiteProtocol::Ftp;
    std::string Host;     // without brackets
    int Port = 21;        // the protocol's own port when the text gave none
    bool HasPort = false; // the text named the port
    std::optional<std::string> User;
    std::optional<std::string> Password;
    std::optional<std::string> Folder; // from the "/" after the host, percent-decoded
};

// Reads "host", "host:port", "[v6]:port" (plain FTP) or "scheme://[user[:password]@]host[:port]
// [/folder]" with the schemes ftp, ftpes, ftps and sftp, for WebDAV dav, webdav and http
// (davs, webdavs and https over TLS), and s3, in any letter case. Blanks around the
// text are dropped. Throws ESiteError on an unknown scheme, a URL without a host, a bad host
// or port, a bad percent escape, and a query ("?"), a fragment ("#") or an FTP transfer type
// (";type=") that would otherwise become part of the folder. Its messages never quote the login.
TSiteUrl ParseSiteUrl(std::string_view text);

// The site without login or folder, as it is kept in the settings: "host[:port]" for plain FTP,
// "scheme://host[:port]" otherwise, the port left out where it is the protocol's own.
std::string SiteText(const TSiteUrl& site);

// The URL of Path on the site, login left out: "scheme://host[:port]" and the path, with a "/"
// before a path that has none. Every byte of the path but a letter, a digit, "-._~!$&'()*+,=:@"
// and "/" is written as %XX, so that ParseSiteUrl reads the same folder back, a "?", "#" or ";"
// in a name included.
std::string EntryUrl(const TSiteUrl& Site, std::string_view Path);

// "host:port" (an IPv6 host in brackets), the address form the FTP client reads.
std::string HostAndPort(const TSiteUrl& site);
// A host as a site text names it: an IPv6 address in brackets, so that its colons are not
// taken for the port's.
std::string BracketedHost(const std::string& Host);

// "ftp", "ftpes", "ftps", "sftp", "dav", "davs" or "s3".
const char* SchemeName(TSiteProtocol protocol);

// 21, 990, 22, 80 or 443 (for s3, whose endpoint is named apart from the bucket).
int DefaultPort(TSiteProtocol protocol);

// Plain FTP, FTPES or FTPS: the protocols with an anonymous login and a gateway proxy.
inline bool IsFtp(TSiteProtocol protocol)
{
    return protocol == TSiteProtocol::Ftp || protocol == TSiteProtocol::Ftpes ||
           protocol == TSiteProtocol::Ftps;
}

// WebDAV, over HTTP or HTTPS.
inline bool IsDav(TSiteProtocol protocol)
{
    return protocol == TSiteProtocol::Dav || protocol == TSiteProtocol::Davs;
}
