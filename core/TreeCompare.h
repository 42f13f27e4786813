// One folder of a scanned tree beside the same folder in an earlier scan: what each entry holds
// now and held then, for the question of what grew.
#pragma once

#include "FolderTree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TChange {
    // As the tree names it ("/" + name for a folder), in whichever tree holds the entry: the
    // change lives no longer than the trees.
    std::string_view Name;
    double Size = 0;                // now; 0 for an entry that is gone
    int32_t Files = 0;              // now
    std::optional<double> Previous; // then; none for a new entry
    bool Gone = true;               // not in the newer scan
    // Unreadable, or holding a folder that was, in either scan: its change is no real growth
    // or loss, only what could be read.
    bool Incomplete = false;
    const TFolderList* Now = nullptr;   // the folder in the newer tree (none for a file or gone)
    const TFolderList* Then = nullptr;  // the folder in the older tree (none for a file or new)
    const TFolderData* Entry = nullptr; // the entry in the newer tree (none when gone)

    double Growth() const { return Size - Previous.value_or(0); }
};

// Matches a folder's entries by name (a file and a folder of one name are two entries; a
// renamed one is one gone and one new). Either side may be none: the folder is new, or gone.
// Complete entries first, by growth, largest first; then the incomplete ones, largest first;
// then by name. The ".." entry is left out.
std::vector<TChange> CompareFolder(const TFolderList* Now, const TFolderList* Then);

// True when a folder and everything below it was read whole.
bool IsComplete(const TFolderList& Folder);
