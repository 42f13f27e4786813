// Turns one folder of the scanned tree into the summary lines the chart and the list show,
// in the chosen unit, with the cluster allowance, "(free space)" and "(folders space)".
#pragma once

#include "FolderTree.h"
#include "SiteQuota.h"
#include "SliceList.h"

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSummaryOptions {
    int32_t Units =
        1; // the lowest 8 bits are the unit code: 0 bytes, 1 KB, 2 MB, 3 files, 4 growth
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
// Sizes beside an earlier scan, the chart showing what grew; a folder alone shows bytes.
inline constexpr int kUnitGrowth = 4;

int UnitCode(int32_t Units);

// What an entry counts for in the unit: its file count, or its bytes with the cluster allowance.
double EntryValue(double Size, int32_t FileCount, const TSummaryOptions& Options);
// Value (from EntryValue) as a line writes it in the unit: fixed-point, with the decimal mark
// of the user's locale (the chart is given the number itself and never reads the text).
std::string ValueText(double Value, int Unit);
// The same with the decimal mark given: looking the locale up is slow for a folder's lines.
std::string ValueText(double Value, int Unit, const std::string& DecimalMark);
// The decimal mark of the user's locale, as UTF-8.
std::string LocaleDecimalMark();
// The same number as ValueText writes it, for the chart to take unread.
double ShownValue(double Value, int Unit);

// SiteQuota is what the site said of the account's space. With no allowance set, the top
// folder's "(free space)" is the free space it tells, and "(other use)" what the host counts
// beyond the files (mail, databases), so that the chart adds up to the account's limit.
TFolderSummary SummarizeFolder(const TFolderList& List, const TSummaryOptions& Options,
                               const TSiteQuota* SiteQuota = nullptr);

// Between a line's value text and its label.
inline constexpr char kLineSeparator[] = "   ";
// The fixed lines' labels and the suffixes below are written here and shown through
// SummaryWord, in the user's language.
inline constexpr char kFreeSpaceLabel[] = QT_TRANSLATE_NOOP("FolderSummary", "(free space)");
inline constexpr char kFoldersSpaceLabel[] = QT_TRANSLATE_NOOP("FolderSummary", "(folders space)");
inline constexpr char kOtherUseLabel[] = QT_TRANSLATE_NOOP("FolderSummary", "(other use)");
std::string SummaryWord(const char* Text);
// Whether List gets a "(folders space)" line, and the cluster its folders take in all.
bool HasFoldersSpaceLine(const TFolderList& List, const TSummaryOptions& Options);
double FoldersSpace(const TFolderList& List, const TSummaryOptions& Options);

// Follows the name of a subfolder the server refused (or that lies too deep), so that it is
// not taken for an empty one; one read less some listing lines gets the second.
inline constexpr char kUnreadableSuffix[] = QT_TRANSLATE_NOOP("FolderSummary", " (unreadable)");
inline constexpr char kPartlyReadSuffix[] = QT_TRANSLATE_NOOP("FolderSummary", " (partly read)");
// Follows the name of a hard link's repeat, so that its empty size is not taken for an empty file.
inline constexpr char kHardLinkSuffix[] =
    QT_TRANSLATE_NOOP("FolderSummary", " (hard link, counted at another name)");
// The suffix of an entry whose folder was not read whole, or of a hard link's repeat, in the
// user's language; empty for every other entry.
std::string EntrySuffix(const TFolderData& Data);

// What kept a folder from being read whole, for people: the server's reply, the count of
// listing lines that could not be read, or both. Empty for a folder read whole.
std::string ReadErrorText(const TFolderList& List);
// The hint of a summary line: its label, then what kept the folder from being read.
std::string EntryHint(const TFolderData* Data, const std::string& Label);
