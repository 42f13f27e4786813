// What orvanta-scan prints: a folder's entries largest first with its totals, folder totals
// as du prints them, or the whole tree as JSON.
#pragma once

#include "FolderTree.h"
#include "ReadErrors.h"
#include "SpaceReport.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// A size as du -h writes it: bytes below 1 KiB, else K, M, G, T (powers of 1024) with one
// decimal below 10, always rounded up so that nothing looks smaller than it is.
std::string HumanSize(double bytes);

// The folder's entries as the main window's list shows them in bytes (or, with human, as
// HumanSize writes them), then its totals.
// A line follows with what the site says of the account's space, where it tells.
void PrintSummary(std::ostream& out, const TFolderList& list, bool human = false,
                  const std::optional<TSiteQuota>& quota = std::nullopt);

// One "<size>\t<path>" line per folder down to maxDepth below `list`, each after the folders
// below it and `list` last, as du --max-depth prints them.
void PrintFolderTotals(std::ostream& out, const TFolderList& list, int maxDepth, bool human);

// The tree below `list` as JSON; ".." entries are left out, names are UTF-8, and an entry has
// its "time" where the site gave one. The root holds "quota" where the site told it: the fields
// its source gives, and the source; "excluded", the patterns of what the scan left out, where
// there were any; and the keys of the space questions asked (SpaceReport.h).
void PrintJson(std::ostream& out, const TFolderList& list,
               const std::optional<TSiteQuota>& quota = std::nullopt,
               const TSpaceQuestions& questions = {},
               const std::vector<std::string>& excluded = {});

// The folders that could not be read, and those with listing lines that could not be, each
// with its path and the server's answer.
void PrintReadErrors(std::ostream& out, const TReadErrors& errors);
