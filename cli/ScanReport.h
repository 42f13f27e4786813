// What orvanta-scan prints: a folder's entries largest first with its totals, or the whole
// tree as JSON.
#pragma once

#include "FtpFolderInfo.h"
#include "ReadErrors.h"

#include <ostream>

// The folder's entries as the main window's list shows them in bytes, then its totals.
void PrintSummary(std::ostream& out, const TFolderList& list);

// The tree below `list` as JSON; ".." entries are left out, names are UTF-8.
void PrintJson(std::ostream& out, const TFolderList& list);

// The folders that could not be read, and those with listing lines that could not be, each
// with its path and the server's answer.
void PrintReadErrors(std::ostream& out, const TReadErrors& errors);
