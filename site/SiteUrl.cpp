// Reading a site text: the plain address the program always took, or a URL with a protocol.
#include "SiteUrl.h"

#include "SiteError.h"
#include "TextRules.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct TScheme {
    const char* Name;
    TSiteProtocol Protocol;
    int Port;
};

constexpr std::array<TScheme, 4> kSchemes{{{"ftp", TSiteProtocol::Ftp, 21},
                                           {"ftpes", TSiteProtocol::Ftpes, 21},
                                           {"ftps", TSiteProtocol::Ftps, 990},
                                           {"sftp", TSiteProtocol::Sftp, 22}}};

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
                         "\": use ftp://, ftpes://, ftps:// or sftp://");
    site.Protocol = known->Protocol;

    std::string_view rest = text.substr(schemeEnd + 3);
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) site.Folder = PercentDecoded(rest.substr(slash), text);

    // The last "@" ends the login: a user name with an "@" of its own is often typed unescaped.
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view login = authority.substr(0, at);
        const size_t colon = login.find(':');
        site.User = PercentDecoded(login.substr(0, colon), text);
        if (colon != std::string_view::npos)
            site.Password = PercentDecoded(login.substr(colon + 1), text);
        authority = authority.substr(at + 1);
    }
    const TSiteAddress address = ParseSiteAddress(authority);
    if (address.Host.empty()) throw ESiteError("No host name in " + std::string(text));
    site.Host = address.Host;
    site.Port = address.HasPort ? address.Port : known->Port;
    site.HasPort = address.HasPort;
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

std::string SiteText(const TSiteUrl& site)
{
    const bool ownPort = site.Port == DefaultPort(site.Protocol);
    const std::string host = ownPort ? BracketedHost(site.Host) : HostAndPort(site);
    if (site.Protocol == TSiteProtocol::Ftp) return host;
    return std::string(SchemeName(site.Protocol)) + "://" + host;
}
