// The folders of a scanned tree that could not be read whole, for the reports that list them.
#pragma once

#include "FolderTree.h"

#include <vector>

struct TReadErrors {
    std::vector<const TFolderList*> Unreadable;      // refused by the server, or too deep
    std::vector<const TFolderList*> WithUnreadLines; // read, less some listing lines
    std::vector<const TFolderList*> CutShort;        // read up to where the server stopped
};

// In depth-first order, without recursion.
TReadErrors CollectReadErrors(const TFolderList& Root);
