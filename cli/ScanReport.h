// What orvanta-scan prints: a folder's entries largest first with its totals, or the whole
// tree as JSON.
#pragma once

#include "FtpFolderInfo.h"

#include <ostream>

// The folder's entries as the main window's list shows them in bytes, then its totals.
void PrintSummary(std::ostream& out, const TFolderList& list);

// The tree below `list` as JSON; ".." entries are left out, names are UTF-8.
void PrintJson(std::ostream& out, const TFolderList& list);
