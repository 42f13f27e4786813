// The summary lines of one folder; see FolderSummary.h.
#include "FolderSummary.h"

#include "ByteUnits.h"
#include "NameText.h"
#include "TextRules.h"

namespace {

constexpr char kSeparator[] = "   ";
constexpr char kFreeSpaceLabel[] = "(free space)";
constexpr char kFoldersSpaceLabel[] = "(folders space)";
// A folder of this path gets the folders-space line even below the root: web hosts count
// the folders of the site's document root against the allowance.
constexpr char kDocumentRoot[] = "/htdocs/";

struct TUnitFormat {
    double Divisor;
    int Decimals;
};

TUnitFormat FormatFor(int unit)
{
    switch (unit) {
    case kUnitKB:
        return {kKilobyte, 1};
    case kUnitMB:
        return {kMegabyte, 3};
    default:
        return {1, 0};
    }
}

} // namespace

int UnitCode(int32_t Units) { return Units & 0xFF; }

TFolderSummary SummarizeFolder(const TFolderList& List, const TSummaryOptions& Options)
{
    const int unit = UnitCode(Options.Units);
    const TUnitFormat format = FormatFor(unit);
    const auto valueText = [&](double value) {
        return FormatValueText(value / format.Divisor, format.Decimals) + kSeparator;
    };

    TFolderSummary summary;
    for (size_t i = 0; i < List.Count(); ++i) {
        const TFolderData& data = *List.Objects(i);
        const double value = unit == kUnitFileCount
                                 ? data.FileCount
                                 : data.Size + data.FileCount * (Options.ClusterSize * 0.5);
        summary.Lines.push_back({valueText(value) + NameToUtf8(List.Strings(i)), &data});
        summary.Sum += value;
    }
    if (unit == kUnitFileCount) return summary;

    if (List.IsRoot && Options.BytesAllowed != 0) {
        const double free = Options.BytesAllowed - summary.Sum;
        if (free > 0) summary.Lines.push_back({valueText(free) + kFreeSpaceLabel, nullptr});
    }
    if ((List.IsRoot || List.Path() == kDocumentRoot) && Options.IncludeFolders) {
        const double foldersSpace =
            static_cast<double>(int64_t(Options.ClusterSize) * List.FolderCount);
        summary.Lines.push_back({valueText(foldersSpace) + kFoldersSpaceLabel, nullptr});
    }
    return summary;
}
