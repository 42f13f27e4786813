// The one walk over a scanned tree, for everything that reads a whole tree back: reports, the
// saved-scan writer, the read errors, the comparison's completeness. Depth first and without
// recursion, since a tree is as deep as a server made it.
#pragma once

#include "FolderTree.h"

#include <cstddef>
#include <functional>

struct TTreeVisit {
    const TFolderList& List;
    size_t Index; // of the entry in List
    size_t Depth; // of List: 0 for the root
    bool First;   // the first entry of List visited
    const TFolderData& Data() const { return *List.Objects(Index); }
};

struct TTreeVisitor {
    // Each entry of each list visited, in list order, ".." left out. For a subfolder, true
    // visits its list next (its entries, then its OnLeave), before the entries after it.
    std::function<bool(const TTreeVisit& Visit)> OnEntry;
    // A visited list whose entries are all done; the root's comes last.
    std::function<void(const TFolderList& List, size_t Depth)> OnLeave;
};

void WalkTree(const TFolderList& Root, const TTreeVisitor& Visitor);
