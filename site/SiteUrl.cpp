// Reading a site text: the plain address the program always took, or a URL with a protocol.
#include "SiteUrl.h"

#include "SiteError.h"
#include "TextRules.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

struct TScheme {
    const char* Name;
    TSiteProtocol Protocol;
    int Port;
};

// A protocol's first scheme is its own name. WebDAV goes by the names GNOME (dav) and KDE
// (webdav) give it, and by http, since a web address is the one other way it is written.
constexpr std::array<TScheme, 11> kSchemes{{{"ftp", TSiteProtocol::Ftp, 21},
                                            {"ftpes", TSiteProtocol::Ftpes, 21},
                                            {"ftps", TSiteProtocol::Ftps, 990},
                                            {"sftp", TSiteProtocol::Sftp, 22},
                                            {"dav", TSiteProtocol::Dav, 80},
                                            {"davs", TSiteProtocol::Davs, 443},
                                            {"webdav", TSiteProtocol::Dav, 80},
                                            {"webdavs", TSiteProtocol::Davs, 443},
                                            {"http", TSiteProtocol::Dav, 80},
                                            {"https", TSiteProtocol::Davs, 443},
                                            {"s3", TSiteProtocol::S3, 443}}};

const TScheme& SchemeOf(TSiteProtocol protocol)
{
    return *std::find_if(kSchemes.begin(), kSchemes.end(),
                         [&](const TScheme& s) { return s.Protocol == protocol; });
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A user name, password or folder as it is meant: "%40" is "@", "%2F" a "/" inside a name.
std::string PercentDecoded(std::string_view text, std::string_view url)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw ESiteError("Invalid % escape in " + std::string(url));
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// A URL as libcurl reads it, the login taken out beforehand: the host (IPv6 without brackets,
// a zone after "%"), the port where one is written, the folder as written, and a query or a
// fragment where the URL has one.
struct TUrlParts {
    std::string Host;
    std::optional<int> Port;
    std::string Path;
    std::optional<std::string> Query;
    std::optional<std::string> Fragment;
};

TUrlParts UrlParts(const std::string& url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) throw std::bad_alloc();
    // Any scheme, since curl knows no ftpes://; the folder as written, "../" and blanks too.
    const CURLUcode read =
        curl_url_set(handle.get(), CURLUPART_URL, url.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE);
    if (read == CURLUE_BAD_PORT_NUMBER) throw ESiteError("Invalid port number in " + url);
    if (read == CURLUE_BAD_HOSTNAME || read == CURLUE_BAD_IPV6)
        throw ESiteError("Invalid host name in " + url);
    if (read != CURLUE_OK) throw ESiteError(curl_url_strerror(read) + std::string(": ") + url);
    const auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* value = nullptr;
        if (curl_url_get(handle.get(), which, &value, 0) != CURLUE_OK) return std::nullopt;
        std::string text = value;
        curl_free(value);
        return text;
    };
    TUrlParts parts;
    parts.Host = part(CURLUPART_HOST).value_or("");
    // curl decodes a "%7F" in a host name and lets the byte through: no host holds one, and a
    // site that does could not be written back for the site dialog.
    if (std::any_of(parts.Host.begin(), parts.Host.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; }))
        throw ESiteError("Invalid host name in " + url);
    if (parts.Host.size() > 1 && parts.Host.front() == '[')
        parts.Host = parts.Host.substr(1, parts.Host.size() - 2);
    if (const std::optional<std::string> zone = part(CURLUPART_ZONEID)) parts.Host += "%" + *zone;
    if (const std::optional<std::string> port = part(CURLUPART_PORT)) {
        // curl takes port 0, which no server listens on.
        const int number = std::stoi(*port);
        if (number < 1) throw ESiteError("Invalid port number in " + url);
        parts.Port = number;
    }
    parts.Path = part(CURLUPART_PATH).value_or("/");
    parts.Query = part(CURLUPART_QUERY);
    parts.Fragment = part(CURLUPART_FRAGMENT);
    return parts;
}

} // namespace

TSiteAddress ParseSiteAddress(std::string_view site)
{
    const auto invalid = [&](const char* what) { return ESiteError(what + std::string(site)); };
    TSiteAddress address;
    std::optional<std::string_view> portText;
    if (!site.empty() && site.front() == '[') {
        const size_t close = site.find(']');
        if (close == std::string_view::npos) throw invalid("Invalid host name: ");
        address.Host = site.substr(1, close - 1);
        const std::string_view rest = site.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') throw invalid("Invalid host name: ");
        if (!rest.empty()) portText = rest.substr(1);
    } else {
        const size_t colon = site.find(':');
        // With two colons or more and no brackets it is a bare IPv6 address.
        const bool oneColon =
            colon != std::string_view::npos && site.find(':', colon + 1) == std::string_view::npos;
        address.Host = oneColon ? site.substr(0, colon) : site;
        if (oneColon) portText = site.substr(colon + 1);
    }
    // No host name or address holds these: a site typed with its folder or login in it, or a
    // URL without its "//", is refused here rather than looked up as a name.
    if (address.Host.find_first_of("/@[] \t") != std::string::npos ||
        std::any_of(address.Host.begin(), address.Host.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        throw invalid("Invalid host name: ");
    if (portText) {
        int port = 0;
        for (char c : *portText) {
            if (c < '0' || c > '9' || port > 65535) throw invalid("Invalid port number in ");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) throw invalid("Invalid port number in ");
        address.Port = port;
        address.HasPort = true;
    }
    return address;
}

const char* SchemeName(TSiteProtocol protocol) { return SchemeOf(protocol).Name; }

int DefaultPort(TSiteProtocol protocol) { return SchemeOf(protocol).Port; }

TSiteUrl ParseSiteUrl(std::string_view text)
{
    text = Trimmed(text);
    TSiteUrl site;
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        const TSiteAddress address = ParseSiteAddress(text);
        site.Host = address.Host;
        site.Port = address.Port;
        site.HasPort = address.HasPort;
        return site;
    }
    const std::string_view scheme = text.substr(0, schemeEnd);
    const auto known = std::find_if(kSchemes.begin(), kSchemes.end(),
                                    [&](const TScheme& s) { return SameLetters(s.Name, scheme); });
    if (known == kSchemes.end())
        throw ESiteError("Unknown protocol \"" + std::string(scheme) +
                         "\": use ftp://, ftpes://, ftps://, sftp://, dav://, davs:// or s3://");
    site.Protocol = known->Protocol;

    std::string_view rest = text.substr(schemeEnd + 3);
    // The last "@" before the folder ends the login: a user name with an "@" of its own is
    // often typed unescaped, and so is a password with a "?" or "#" in it.
    const size_t at = rest.substr(0, rest.find('/')).rfind('@');
    std::string_view login;
    if (at != std::string_view::npos) {
        login = rest.substr(0, at);
        rest = rest.substr(at + 1);
    }
    // What the messages quote: the URL without its login, which may hold a password.
    const std::string shown = std::string(known->Name) + "://" + std::string(rest);
    if (at != std::string_view::npos) {
        const size_t colon = login.find(':');
        site.User = PercentDecoded(login.substr(0, colon), shown);
        if (colon != std::string_view::npos)
            site.Password = PercentDecoded(login.substr(colon + 1), shown);
    }
    const size_t hostEnd = rest.find_first_of("/?#");
    if (hostEnd == 0 || rest.empty()) throw ESiteError("No host name in " + shown);

    const TUrlParts parts = UrlParts(shown);
    // A site names a folder to scan, never a query, a part of a page or a transfer type: each
    // would otherwise end up in the folder's name. A folder named so is written with "%3F",
    // "%23" or "%3B".
    if (parts.Query)
        throw ESiteError("A site names no query (\"?" + *parts.Query + "\"): " + shown);
    if (parts.Fragment)
        throw ESiteError("A site names no fragment (\"#" + *parts.Fragment + "\"): " + shown);
    if (parts.Path.find(";type=") != std::string::npos)
        throw ESiteError("A site names no transfer type (\";type=\"): " + shown);
    if (hostEnd != std::string_view::npos && rest[hostEnd] == '/')
        site.Folder = PercentDecoded(parts.Path, shown);
    site.Host = parts.Host;
    site.Port = parts.Port.value_or(known->Port);
    site.HasPort = parts.Port.has_value();
    return site;
}

std::string BracketedHost(const std::string& Host)
{
    return Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
}

std::string HostAndPort(const TSiteUrl& site)
{
    return BracketedHost(site.Host) + ":" + std::to_string(site.Port);
}

std::string EntryUrl(const TSiteUrl& Site, std::string_view Path)
{
    constexpr std::string_view kKept = "-._~!$&'()*+,=:@/";
    constexpr char kHex[] = "0123456789ABCDEF";
    const bool ownPort = Site.Port == DefaultPort(Site.Protocol);
    std::string url = std::string(SchemeName(Site.Protocol)) + "://" +
                      (ownPort ? BracketedHost(Site.Host) : HostAndPort(Site));
    if (Path.empty() || Path.front() != '/') url += '/';
    for (const char c : Path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                  (byte >= '0' && byte <= '9');
        if (alphanumeric || kKept.find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

std::string SiteText(const TSiteUrl& site)
{
    const bool ownPort = site.Port == DefaultPort(site.Protocol);
    const std::string host = ownPort ? BracketedHost(site.Host) : HostAndPort(site);
    if (site.Protocol == TSiteProtocol::Ftp) return host;
    return std::string(SchemeName(site.Protocol)) + "://" + host;
}
