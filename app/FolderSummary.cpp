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

// The label of an entry: its name, marked when the folder behind it was not read whole.
std::string EntryLabel(std::string_view name, const TFolderData& data)
{
    std::string label = NameToUtf8(name);
    const TReadError* error = data.ChildList ? data.ChildList->ReadError() : nullptr;
    if (error) label += error->Error.empty() ? kPartlyReadSuffix : kUnreadableSuffix;
    return label;
}

} // namespace

std::string ReadErrorText(const TFolderList& List)
{
    const TReadError* error = List.ReadError();
    if (!error) return {};
    std::string text = error->Error;
    if (error->UnreadLines > 0) {
        if (!text.empty()) text += "; ";
        text += std::to_string(error->UnreadLines) +
                (error->UnreadLines == 1 ? " listing line" : " listing lines") +
                " could not be read";
    }
    return text;
}

std::string EntryHint(const TFolderData* Data, const std::string& Label)
{
    if (!Data || !Data->ChildList) return Label;
    const std::string error = ReadErrorText(*Data->ChildList);
    return error.empty() ? Label : Label + ": " + error;
}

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
        summary.Lines.push_back({valueText(value) + EntryLabel(List.Strings(i), data), &data});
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
