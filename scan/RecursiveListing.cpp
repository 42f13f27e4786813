// Splitting a recursive listing into sections; see RecursiveListing.h.
#include "RecursiveListing.h"

#include "TextRules.h"

namespace {

bool IsBlank(const std::string& line) { return TrimText(line).empty(); }

// A header names a folder as "./x/y", "x/y", "." or, from some servers, by its full path.
std::optional<std::string> RelativeFolder(std::string header, const std::string& startPath)
{
    // A server that names the start folder "." gets the empty key, the same one the lines before
    // the first header go under.
    if (header == ".") return std::string();
    if (header.rfind("./", 0) == 0) {
        header.erase(0, 2);
    } else if (!header.empty() && header[0] == '/') {
        // With start "/pub/" the slash is dropped, so the header "/pub" is the start folder itself
        // and "/pub/x" loses the prefix "/pub/" to become "x". Because the prefix ends in a slash,
        // "/public" does not pass as a folder below "/pub".
        std::string start = startPath;
        if (start.size() > 1 && start.back() == '/') start.pop_back();
        if (header == start) return std::string();
        const std::string prefix = start == "/" ? start : start + "/";
        // A full path can only be placed against a start path that is itself absolute; otherwise
        // the whole listing is refused.
        if (start.empty() || start[0] != '/' || header.rfind(prefix, 0) != 0) return std::nullopt;
        header.erase(0, prefix.size());
    }
    // "x" and "x/" must give the one key "x/", or a repeated section would go unnoticed.
    while (!header.empty() && header.back() == '/')
        header.pop_back();
    if (header.empty()) return std::nullopt;
    return header + "/";
}

} // namespace

std::optional<TRecursiveSections> SplitRecursiveListing(const std::vector<std::string>& Lines,
                                                        const std::string& StartPath)
{
    TRecursiveSections sections;
    // Inserting into a std::map leaves its other elements in place, so this pointer stays valid as
    // sections are added. The "" section exists even for an empty answer.
    std::vector<std::string>* current = &sections[""];
    bool afterBlank = true; // the very first line may be a header too
    bool first = true;
    for (const std::string& line : Lines) {
        if (IsBlank(line)) {
            afterBlank = true;
            continue;
        }
        // Only the first line or one after a blank can be a header, so a file whose name ends in a
        // colon stays an entry within its section. A lone ":" names no folder and is kept as an
        // entry.
        if (afterBlank && line.size() > 1 && line.back() == ':') {
            const auto folder = RelativeFolder(line.substr(0, line.size() - 1), StartPath);
            if (!folder) return std::nullopt;
            // The start folder may be headed only before anything else has been read; a later
            // header for it would mix two sections under "".
            if (folder->empty() && !first) return std::nullopt;
            if (!folder->empty() && sections.count(*folder)) return std::nullopt;
            current = &sections[*folder];
        } else {
            current->push_back(line);
        }
        afterBlank = false;
        first = false;
    }
    return sections;
}
