// What orvanta-scan prints for a comparison of two scans: the start folder's entries by growth,
// or the newer tree as JSON with every entry's earlier size beside it.
#pragma once

#include "FolderTree.h"
#include "SpaceReport.h"

#include <ostream>

// One line per entry of the start folder, largest growth first: the change ("+1234", "-5",
// "new", "gone", or "?" where either scan could not read it), the size now, the name; then the
// totals then and now.
void PrintComparison(std::ostream& out, const TFolderList& now, const TFolderList& then,
                     bool human);

// The tree of `now` with "size" and "previous" on every entry ("previous" absent for a new
// one; a gone one with "size": 0), "incomplete" where either scan could not read it whole, and
// "total" and "previous_total" on every folder; the root also holds the keys of the space
// questions asked, with the earlier size of every type and year.
void PrintComparisonJson(std::ostream& out, const TFolderList& now, const TFolderList& then,
                         const TSpaceQuestions& questions = {});
