// Checking the texts that go into the URL and the commands: nothing the user typed reaches the
// server unchecked.
#include "FtpAddress.h"

#include "FtpError.h"

#include <algorithm>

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
