// One folder of the scanned tree as the charts of several levels take it: its entries and
// those below them, in the chosen unit, down to what the chart can show.
#pragma once

#include "ChartTree.h"
#include "FolderSummary.h"

// The tree below List (".." left out), each node's object the entry's TFolderData, its label
// the entry's name as the list shows it; the folder shown (node 0) has no object. In the
// Growth unit the sizes of now are shown.
TChartTree FolderChartTree(const TFolderList& List, const TSummaryOptions& Options,
                           const TChartLimits& Limits);
