// The answer of a lister's ListRecursive, collected into the entries of each folder of the
// tree, for the listing pool to hand the walk folder by folder.
#pragma once

#include "FolderLister.h"
#include "PendingList.h"

#include <map>
#include <optional>
#include <string>

class TTreeListing {
public:
    struct TSection {
        TPendingList Entries; // sorted once Finish has them
    };
    using TSections = std::map<std::string, TSection>;

    explicit TTreeListing(std::string StartPath);
    // What the lister is to call; they write into this object, which must outlive them.
    TFolderLister::TTreeEvents Events();
    // Every section by the full path of its folder (the start folder's path, then "x/y/"
    // below it); nothing when the answer does not have that layout: entries before the
    // first folder, the start folder not first, or a folder named twice.
    std::optional<TSections> Finish();
    // The full path of the folder whose section took the last entry: the one a cut answer was
    // cut in. (A server that cuts its answer may go on naming folders with empty sections.)
    const std::string& LastFilled() const { return Filled; }

private:
    const std::string StartPath;
    TSections Sections;
    const std::string* CurrentPath = nullptr;
    std::string Filled;
    TPendingList* Current = nullptr;
    bool Broken = false;
};
