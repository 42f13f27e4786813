// The patterns a scan leaves out; see ExcludePatterns.h.
#include "ExcludePatterns.h"

#include <fnmatch.h>

// Splits each pattern once into a bare glob and two flags, so that the check of an entry only
// picks the name or the path as subject and calls fnmatch. The first pattern that matches decides.
TExcludePatterns::TExcludePatterns(std::vector<std::string> Patterns)
{
    for (std::string& given : Patterns) {
        TPattern pattern{std::move(given), false, false};
        std::string& glob = pattern.Glob;
        if (glob.size() > 1 && glob.back() == '/') {
            pattern.FoldersOnly = true;
            glob.pop_back();
        }
        // Looked for after the end slash is gone: "cache/" is matched by name, "/cache" and
        // "a/cache" by path. The leading slash then goes too, as paths below the start folder have
        // none.
        pattern.OnPath = glob.find('/') != std::string::npos;
        if (pattern.OnPath && glob.front() == '/') glob.erase(0, 1);
        AnyPathPattern = AnyPathPattern || pattern.OnPath;
        Globs.push_back(std::move(pattern));
    }
}

bool TExcludePatterns::Excludes(std::string_view Below, const TEntry& Entry) const
{
    if (Globs.empty()) return false;
    std::string_view name = Entry.Name;
    if (Entry.Kind == TEntryKind::Link) name = name.substr(0, name.find(" -> "));
    const std::string ownName(name);
    const std::string path = AnyPathPattern ? std::string(Below).append(name) : std::string();
    for (const TPattern& pattern : Globs) {
        if (pattern.FoldersOnly && Entry.Kind != TEntryKind::Folder) continue;
        const std::string& subject = pattern.OnPath ? path : ownName;
        if (fnmatch(pattern.Glob.c_str(), subject.c_str(), pattern.OnPath ? FNM_PATHNAME : 0) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> PatternLines(std::string_view Text)
{
    std::vector<std::string> patterns;
    // A last line without a line end is taken whole.
    while (!Text.empty()) {
        const size_t end = Text.find('\n');
        std::string_view line = Text.substr(0, end);
        Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) patterns.emplace_back(line);
    }
    return patterns;
}
