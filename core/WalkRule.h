// Which listed entries a scan keeps and which folders it enters: one rule for the walk that
// builds the tree and for the listing pool that lists ahead of it, so that the pool never lists
// a folder the walk skips, nor leaves out one the walk will wait for.
#pragma once

#include "Entry.h"
#include "ExcludePatterns.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

enum class TFolderVisit {
    NotAnEntry, // ".", ".." or either with a "/" after it: the folder itself or its parent
    Entered,
    Unsafe,  // kept, marked, never listed: its name would change the path or a command
    TooDeep, // kept, marked, never listed: below kMaxFolderDepth
};

// True for a name that must never go into a command or a path: it holds a control character
// or "/".
bool IsUnsafeFolderName(std::string_view Name);

// What the scan does with a folder entry named Name in a folder Depth levels below the start
// folder (0 for the start folder itself).
TFolderVisit FolderVisit(std::string_view Name, size_t Depth);

// Whether the walk keeps Entry, found in the folder Below (see TExcludePatterns::Excludes) Depth
// levels down, in the tree.
inline bool IsKeptEntry(const TEntry& Entry, size_t Depth, std::string_view Below,
                        const TExcludePatterns& Exclude)
{
    return FolderVisit(Entry.Name, Depth) != TFolderVisit::NotAnEntry &&
           !Exclude.Excludes(Below, Entry);
}

// Whether the pool lists Entry, found in the folder Below (see TExcludePatterns::Excludes)
// Depth levels down, for the walk.
inline bool IsEnteredFolder(const TEntry& Entry, size_t Depth, std::string_view Below,
                            const TExcludePatterns& Exclude)
{
    return Entry.Kind == TEntryKind::Folder &&
           FolderVisit(Entry.Name, Depth) == TFolderVisit::Entered &&
           !Exclude.Excludes(Below, Entry);
}

// The entries of one listing seen so far, whose names must outlive it, to tell a repeat: an entry
// with the name and kind of one listed before it. A repeat is no entry of its own but a listing
// line that could not be read. Were it entered, a server naming one folder 40 times at four levels
// would have the scan walk 40^4 folders out of five listings. A repeated file is left out too: one
// name in one folder is one file, and counting it twice would inflate the totals just as much.
class TListingNames {
public:
    // True when an entry with Entry's name and kind came before in this listing.
    bool Repeats(const TEntry& Entry);

private:
    std::unordered_map<std::string_view, uint8_t> KindsSeen; // a bit for each TEntryKind
};
