// What the space below a folder is: its largest files, and its space by file type and by the
// year (and, for the last year, the month) of last change. Read from a scanned tree alone, so
// that the window, the reports and a saved scan's reader all give the same figures.
#pragma once

#include "FileType.h"
#include "FolderTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSpaceShare {
    double Size = 0;
    int64_t Files = 0;
};

struct TLargestFile {
    std::string Path; // of the file, from the root's path
    double Size = 0;
    std::optional<int64_t> Time;         // of its last change, where the site gave it
    const TFolderList* Folder = nullptr; // the folder holding it, and its entry there
    size_t Index = 0;
};

// The Count largest files anywhere below Folder, largest first, ties by path. Kept in a heap of
// Count entries while the tree is walked: a site has millions of files and the question wants a
// handful, so only those are ever given a path.
std::vector<TLargestFile> LargestFiles(const TFolderList& Folder, size_t Count);

struct TTypeShare {
    TFileType Type;
    TSpaceShare Share;
};
struct TYearShare {
    std::optional<int> Year; // none for the entries without a time
    TSpaceShare Share;
};
struct TMonthShare {
    int Year;
    int Month; // 1 to 12
    TSpaceShare Share;
};

// Every entry that is not a folder counts once in each table, so that each adds up to the
// folder's total. A file is typed by FileTypeOf; links, devices and the like are "other".
struct TSpaceTables {
    std::vector<TTypeShare> Types; // the types that hold any entry, largest first
    std::vector<TYearShare> Years; // by year, oldest first; the entries without a time last
    // The twelve months up to Now's month, oldest first, each whether or not it holds anything;
    // a time after Now counts in Now's month.
    std::vector<TMonthShare> Months;
};

// Now (seconds since 1970) places the last twelve months.
TSpaceTables SpaceTablesOf(const TFolderList& Folder, int64_t Now);

// A row of the tables of a scan beside the same row of an earlier scan's, for what grew.
struct TShareGrowth {
    TSpaceShare Now;
    TSpaceShare Then; // all 0 where the earlier scan had no such row
    double Growth() const { return Now.Size - Then.Size; }
};
struct TTypeGrowth {
    TFileType Type;
    TShareGrowth Share;
};
struct TYearGrowth {
    std::optional<int> Year;
    TShareGrowth Share;
};
// The rows of either scan, each beside its other: types largest growth first (then by size
// now), years in the order of TSpaceTables::Years.
std::vector<TTypeGrowth> TypeGrowth(const TSpaceTables& Now, const TSpaceTables& Then);
std::vector<TYearGrowth> YearGrowth(const TSpaceTables& Now, const TSpaceTables& Then);

// The year (as the calendar writes it, UTC) of a time in seconds since 1970, and its month.
int YearOfTime(int64_t SecondsSince1970);
int MonthOfTime(int64_t SecondsSince1970);
