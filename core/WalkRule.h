// Which listed folders a scan enters: one rule for the walk that builds the tree and for the
// listing pool that lists ahead of it, so that the pool never lists a folder the walk skips,
// nor leaves out one the walk will wait for.
#pragma once

#include "Entry.h"

#include <cstddef>
#include <string_view>

enum class TFolderVisit {
    NotAnEntry, // "." or "..": the folder itself or its parent, never part of the tree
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

// Whether the pool lists Entry, found in a folder Depth levels down, for the walk.
inline bool IsEnteredFolder(const TEntry& Entry, size_t Depth)
{
    return Entry.Kind == TEntryKind::Folder &&
           FolderVisit(Entry.Name, Depth) == TFolderVisit::Entered;
}
