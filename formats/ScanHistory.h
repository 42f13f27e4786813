// A site's history: its kept scans, newest first, as the archive's index tells them, with the
// quota each scan's file keeps in its header; and orvanta-scan's two ways of printing it.
#pragma once

#include "ScanArchive.h"
#include "SiteQuota.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct TScanHistoryEntry {
    TArchivedScan Scan;
    std::optional<TSiteQuota> Quota; // where the kept scan holds what the site said
};

// The kept scans of Site, newest first. The index gives the totals without reading the scans;
// of each scan's file only its header is read, for the quota, and a file that cannot be read
// gives none.
std::vector<TScanHistoryEntry> ReadScanHistory(const TScanArchive& Archive,
                                               const std::string& Site);

// A line per scan: "2027-01-01 03:00:00 UTC  6000  3 files  2 folders", sizes as du -h writes
// them with Human, with how full the account was and "partial" where they apply.
void PrintHistory(std::ostream& Out, const std::vector<TScanHistoryEntry>& History, bool Human);

// {"site": Site, "scans": [{"time": "2027-01-01T03:00:00Z", "total": 6000, "files": 3,
// "folders": 2, "quota": {...} or null, "partial": false}, ...]}; "folders" is null for a
// scan kept before the index held it.
void PrintHistoryJson(std::ostream& Out, const std::string& Site,
                      const std::vector<TScanHistoryEntry>& History);
