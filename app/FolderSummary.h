// Turns one folder of the scanned tree into the summary lines the chart and the list show,
// in the chosen unit, with the cluster allowance, "(free space)" and "(folders space)".
#pragma once

#include "FtpFolderInfo.h"
#include "SliceList.h"

#include <cstdint>
#include <vector>

struct TSummaryOptions {
    int32_t Units = 1;        // the lowest 8 bits are the unit code: 0 bytes, 1 KB, 2 MB, 3 files
    int32_t ClusterSize = 0;  // bytes; every file is allowed half a cluster
    int64_t BytesAllowed = 0; // 0 for no limit
    bool IncludeFolders = false;
};

struct TFolderSummary {
    std::vector<TSummaryLine> Lines; // entries in list order, then free space, then folders space
    double Sum = 0;                  // the entries' undivided values
};

inline constexpr int kUnitBytes = 0;
inline constexpr int kUnitKB = 1;
inline constexpr int kUnitMB = 2;
inline constexpr int kUnitFileCount = 3;

int UnitCode(int32_t Units);

TFolderSummary SummarizeFolder(const TFolderList& List, const TSummaryOptions& Options);

// Follows the name of a subfolder the server refused (or that lies too deep), so that it is
// not taken for an empty one; one read less some listing lines gets the second.
inline constexpr char kUnreadableSuffix[] = " (unreadable)";
inline constexpr char kPartlyReadSuffix[] = " (partly read)";

// What kept a folder from being read whole, for people: the server's reply, the count of
// listing lines that could not be read, or both. Empty for a folder read whole.
std::string ReadErrorText(const TFolderList& List);
// The hint of a summary line: its label, then what kept the folder from being read.
std::string EntryHint(const TFolderData* Data, const std::string& Label);
