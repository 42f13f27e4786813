// The lines of the window's space tables, worked out from the tree alone: what each says, its
// size and files, its share of the folder for the bar, and its growth in a comparison. Plain
// data, so that tests read them without a window.
#pragma once

#include "FileType.h"
#include "FolderTree.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

enum class TSpaceView { LargestFiles, ByType, ByAge };

struct TSpaceRow {
    QString Label; // a file's path, a type's name, a year, a month
    QString When;  // a largest file's time of last change; else empty
    double Size = 0;
    int64_t Files = 0;
    double Share = 0;                    // of the folder's total, 0 to 1: the bar's length
    std::optional<double> Growth;        // since the earlier scan, in a comparison
    bool Month = false;                  // a month of the last year, under its year's row
    std::optional<TFileType> Type;       // a type's row: which
    const TFolderList* Folder = nullptr; // a largest file's folder, and its entry there
    size_t Index = 0;
};

// How many largest files the window lists.
constexpr size_t kLargestFilesShown = 100;

// The rows of View for Folder, each type or year beside Then (the same folder of an earlier
// scan, or none). Now places the last twelve months: each month that holds a file follows
// its year's row.
std::vector<TSpaceRow> SpaceRows(TSpaceView View, const TFolderList& Folder,
                                 const TFolderList* Then, int64_t Now);
