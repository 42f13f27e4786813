// Parsing a site address and checking the texts that go into the URL and the commands: nothing
// the user typed reaches the server unchecked.
#include "FtpAddress.h"

#include "FtpError.h"

#include <algorithm>

#include <optional>

namespace {

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool IsV6Character(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

} // namespace

std::string UrlHost(const std::string& host)
{
    bool v6 = host.find(':') != std::string::npos;
    for (char c : host) {
        if (v6 ? !IsV6Character(c) : !IsHostCharacter(c))
            throw EFtpError("Invalid host name: " + host);
    }
    if (host.empty()) throw EFtpError(kHostLookupFailedText);
    return v6 ? "[" + host + "]" : host;
}

bool FitsInCommand(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsSendableName(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

void CheckCommandText(std::string_view what, std::string_view text)
{
    // Servers read a command line into a buffer of a few KiB at most.
    constexpr size_t kMaxCommandText = 4096;
    if (!FitsInCommand(text))
        throw EFtpError(std::string(what) + " must not contain line breaks or NUL characters");
    if (text.size() > kMaxCommandText)
        throw EFtpError(std::string(what) + " is longer than 4 KiB, more than a server takes");
}

TSiteAddress ParseSiteAddress(std::string_view site)
{
    const auto invalid = [&](const char* what) { return EFtpError(what + std::string(site)); };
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
