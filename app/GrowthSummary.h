// One folder beside the same folder of an earlier scan, as the lines the chart and the list
// show: each entry's size now and its change, in the chosen unit, the entries by growth.
#pragma once

#include "FolderSummary.h"

#include <cstddef>
#include <string>
#include <vector>

struct TGrowthSummary {
    // In the order shown: "..", the entries compared by growth, those not read whole in either
    // scan by size, then "(free space)" and "(folders space)". Each line is "size   change
    // label"; its value is the size, or in the Growth unit the growth (none for a loss).
    std::vector<TSummaryLine> Lines;
    std::vector<std::string> Hints; // each line's hint, in the same order
    double Sum = 0;                 // the entries' undivided values now
    double Change = 0;              // the undivided growth of the entries compared
    size_t NotCompared = 0;         // entries not read whole in either scan
};

// Then is the same folder in the earlier scan, or none when it had no such folder (every
// entry is new). The cluster allowance and the unit apply to both sides alike. An entry shows
// no gain or loss, only that it could not be compared, when it was not read whole in either
// scan, when the folder's own listing was not, or when it is missing from a scan cut short.
TGrowthSummary SummarizeGrowth(const TFolderList& Now, const TFolderList* Then,
                               const TSummaryOptions& Options);

// The folder of the tree under OlderRoot at the place Shown has under its own root, or none.
const TFolderList* SameFolderIn(const TFolderList& OlderRoot, const TFolderList& Shown);

// Bytes as people read them, to one decimal from a kilobyte on: "512 B", "1.2 GB"; with the
// locale's decimal mark, or DecimalMark where given.
std::string HumanSizeText(double Bytes);
std::string HumanSizeText(double Bytes, const std::string& DecimalMark);
