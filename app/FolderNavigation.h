// Which folder of the scanned tree the window shows, and the moves from it: up to the parent,
// into an entry's subfolder, or back up by ".." (or by a file, as a double-click on it does).
#pragma once

#include "FolderTree.h"

// Plain data beside the tree: it points into the tree and owns nothing, so whoever frees the
// tree lets go of it first (Show(nullptr)).
class TFolderNavigation {
public:
    // The folder shown, or none.
    const TFolderList* Shown() const { return Folder; }
    void Show(const TFolderList* List) { Folder = List; }
    // Whether a folder above the one shown is in the tree.
    bool CanGoUp() const { return Folder && Folder->Parent; }
    // Moves to the parent of the folder shown; false at the root or with nothing shown.
    bool Up();
    // Moves to Entry's subfolder, or up for an entry that is no folder (the ".." line, a
    // file): Entry is one of the folder shown, a line on screen. No entry (a fixed line, one
    // gone since an earlier scan) leads nowhere. Returns whether the folder shown changed.
    bool Open(const TFolderData* Entry);

private:
    const TFolderList* Folder = nullptr;
};
