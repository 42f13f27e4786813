// Reading ~/.netrc; see NetrcFile.h.
#include "NetrcFile.h"

#include "TextRules.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// The words of a .netrc in their order: each call to Next gives one, or nothing at the end.
class TNetrcWords {
public:
    explicit TNetrcWords(std::string_view Text) : Text(Text) {}

    std::optional<std::string> Next()
    {
        for (;;) {
            const bool lineStart = SkipBlanks();
            if (At >= Text.size()) return std::nullopt;
            if (lineStart && Text[At] == '#') {
                SkipLine();
                continue;
            }
            return Text[At] == '"' ? Quoted() : Plain();
        }
    }

    // A macro's text: the rest of its "macdef" line and every line up to an empty one.
    void SkipMacro()
    {
        SkipLine();
        while (At < Text.size() && Text.substr(At, 1) != "\n" && Text.substr(At, 2) != "\r\n")
            SkipLine();
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // True when the next word is the first of its line.
    bool SkipBlanks()
    {
        bool lineStart = At == 0;
        for (; At < Text.size() && IsBlank(Text[At]); ++At)
            if (Text[At] == '\n') lineStart = true;
        return lineStart;
    }

    void SkipLine()
    {
        const size_t end = Text.find('\n', At);
        At = end == std::string_view::npos ? Text.size() : end + 1;
    }

    std::string Plain()
    {
        const size_t start = At;
        while (At < Text.size() && !IsBlank(Text[At]))
            ++At;
        return std::string(Text.substr(start, At - start));
    }

    // A quoted value ends at its closing quote, or at the end of the file if it has none.
    std::string Quoted()
    {
        std::string word;
        for (++At; At < Text.size() && Text[At] != '"'; ++At) {
            char c = Text[At];
            if (c == '\\' && At + 1 < Text.size()) {
                c = Text[++At];
                c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
            }
            word += c;
        }
        if (At < Text.size()) ++At;
        return word;
    }

    std::string_view Text;
    size_t At = 0;
};

// The whole of File; nothing when it cannot be read (a folder, say).
std::optional<std::string> ReadWhole(const std::string& File)
{
    std::ifstream in(File, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<TNetrcLogin> NetrcLoginFor(const std::string& Host, const std::string& NetrcPath)
{
    const std::optional<std::string> text = ReadWhole(NetrcPath);
    if (!text) return std::nullopt;

    // Each entry runs from its "machine NAME" or "default" to the next one; only the first
    // entry for the host counts, and the first default.
    enum class TEntry { Other, Host, Default };
    TEntry entry = TEntry::Other;
    std::optional<TNetrcLogin> hostLogin, defaultLogin;
    TNetrcWords words(*text);
    while (const std::optional<std::string> word = words.Next()) {
        if (*word == "machine") {
            const std::optional<std::string> name = words.Next();
            entry = name && SameLetters(*name, Host) && !hostLogin ? TEntry::Host : TEntry::Other;
            if (entry == TEntry::Host) hostLogin.emplace();
        } else if (*word == "default") {
            entry = defaultLogin ? TEntry::Other : TEntry::Default;
            if (entry == TEntry::Default) defaultLogin.emplace();
        } else if (*word == "macdef") {
            words.Next();
            words.SkipMacro();
        } else if (*word == "login" || *word == "password" || *word == "account") {
            const std::optional<std::string> value = words.Next();
            std::optional<TNetrcLogin>& login = entry == TEntry::Host ? hostLogin : defaultLogin;
            if (!value || entry == TEntry::Other) continue;
            if (*word == "login") login->User = *value;
            if (*word == "password") login->Password = *value;
        }
    }
    for (const std::optional<TNetrcLogin>& login : {hostLogin, defaultLogin})
        if (login && !login->User.empty()) return login;
    return std::nullopt;
}

std::string DefaultNetrcPath() { return FileInHome(".netrc"); }

std::string FileInHome(const std::string& Relative)
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/" + Relative : std::string();
}
