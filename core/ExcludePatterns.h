// What a scan leaves out: shell patterns, as du --exclude takes them, matched by fnmatch(3)
// against an entry's name, or against its path below the start folder where the pattern holds
// a "/". An entry left out is neither listed nor counted; a folder left out, nothing below it.
#pragma once

#include "Entry.h"

#include <string>
#include <string_view>
#include <vector>

class TExcludePatterns {
public:
    TExcludePatterns() = default;
    // A pattern ending in "/" leaves out folders only, and one starting with "/" is held to the
    // start folder, as rsync and git read them; "*" never matches a "/" of a path.
    explicit TExcludePatterns(std::vector<std::string> Patterns);

    // Whether any pattern looks at the path, so that the walk must know where it is.
    bool NeedsPath() const { return AnyPathPattern; }
    // Whether Entry, listed in the folder Below (its path below the start folder: "" for the
    // start folder itself, "a/b/" further down), is left out. A link is matched by its own
    // name, the part before " -> ".
    bool Excludes(std::string_view Below, const TEntry& Entry) const;

private:
    struct TPattern {
        std::string Glob;
        bool OnPath;      // matched against "a/b/name" rather than "name"
        bool FoldersOnly; // written with a "/" at its end
    };
    std::vector<TPattern> Globs;
    bool AnyPathPattern = false;
};

// The patterns of a file or text with one a line, as du -X and ncdu -X read them: a line end
// is LF or CRLF, an empty line is skipped, and every other line is a pattern as it stands
// ("#" is no comment: a name may begin with it).
std::vector<std::string> PatternLines(std::string_view Text);
