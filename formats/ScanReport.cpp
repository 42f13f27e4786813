// orvanta-scan's output formats; see ScanReport.h.
#include "ScanReport.h"

#include "JsonText.h"
#include "NameText.h"
#include "ReadErrors.h"
#include "SliceOrder.h"
#include "TextRules.h"
#include "TreeWalk.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Leaves the object open so that callers can add further keys, and they must close it.
void WriteJsonFolder(std::ostream& out, const TFolderList& list)
{
    out << "{\"path\": " << JsonName(list.Path()) << ", \"total\": " << JsonNumber(list.Total)
        << ", \"files\": " << list.FileCount << ", \"folders\": " << list.FolderCount;
}

// Writes keys into an object that is already open, each led by its comma, or nothing for a folder
// without an error. The same message goes under "cut_short" or "error" depending on the flag,
// while "unread_lines" is independent and can stand beside either.
void WriteJsonReadError(std::ostream& out, const TFolderList& folder)
{
    const TReadError* error = folder.ReadError();
    if (!error) return;
    if (!error->Error.empty())
        out << (error->CutShort ? ", \"cut_short\": " : ", \"error\": ") << JsonName(error->Error);
    if (error->UnreadLines) out << ", \"unread_lines\": " << error->UnreadLines;
}

void WriteJsonTree(std::ostream& out, const TFolderList& root,
                   const std::optional<TSiteQuota>& quota, const TSpaceQuestions& questions,
                   const std::vector<std::string>& excluded)
{
    WriteJsonFolder(out, root);
    // Only the number of unreadable folders goes here; the reason is written with each folder by
    // WriteJsonReadError.
    out << ", \"unreadable\": " << CollectReadErrors(root).Unreadable.size();
    if (quota) out << ", \"quota\": " << JsonQuota(*quota);
    if (!excluded.empty()) {
        out << ", \"excluded\": [";
        for (size_t i = 0; i < excluded.size(); ++i)
            out << (i ? ", " : "") << JsonName(excluded[i]);
        out << "]";
    }
    if (root.Partial) out << ", \"partial\": true";
    WriteJsonReadError(out, root);
    WriteJsonSpace(out, root, questions);
    out << ", \"entries\": [";
    // The first callback opens an entry and the second, run when a folder's entries are done,
    // closes what was opened. Each bracket opened in one must be matched in the other.
    WalkTree(root, {[&](const TTreeVisit& visit) {
                        const TFolderData& data = visit.Data();
                        out << (visit.First ? "" : ", ")
                            << "{\"name\": " << JsonName(visit.List.Strings(visit.Index))
                            << ", \"size\": " << JsonNumber(data.Size())
                            << ", \"files\": " << data.FileCount();
                        if (data.HasTime()) out << ", \"time\": " << data.Time();
                        if (data.IsHardLinkRepeat()) out << ", \"hardlink\": true";
                        // An entry without a child list is complete here, so it is closed and the
                        // walk has nothing to go into. Otherwise its error keys go into the entry
                        // itself, ahead of "list", and the entry stays open for its children.
                        if (!data.ChildList()) {
                            out << "}";
                            return false;
                        }
                        WriteJsonReadError(out, *data.ChildList());
                        out << ", \"list\": ";
                        WriteJsonFolder(out, *data.ChildList());
                        out << ", \"entries\": [";
                        return true;
                    },
                    [&](const TFolderList&, size_t depth) { out << (depth == 0 ? "]}" : "]}}"); }});
}

} // namespace

std::string HumanSize(double bytes)
{
    // Units are powers of 1024, and a value under 1024 bytes is returned without a letter. 1536
    // bytes become 1.5, below 10, and give "1.5K".
    constexpr double kUnit = 1024;
    constexpr char kUnits[] = "KMGTPE";
    if (bytes < kUnit) return JsonNumber(std::ceil(bytes));
    size_t unit = 0;
    double value = bytes / kUnit;
    // sizeof counts the closing NUL, so the last index reached is that of "E"; larger values stay
    // in E and simply grow.
    for (; value >= kUnit && unit + 1 < sizeof kUnits - 1; ++unit)
        value /= kUnit;
    int decimals = 0;
    if (value < 10) {
        // Rounding up to a tenth can itself reach 10, and then the decimal is dropped: 10189 bytes
        // are about 9.95K, which rounds to 10 and prints as "10K", not "10.0K".
        value = std::ceil(value * 10) / 10;
        decimals = value < 10 ? 1 : 0;
    }
    if (decimals == 0) value = std::ceil(value);
    // Rounding up can reach the next unit: 1023.5K is 1.0M.
    if (value >= kUnit && unit + 1 < sizeof kUnits - 1) {
        // The value is exactly 1024 here, having been rounded up to a whole number from below
        // that, so it is 1 of the next unit with one decimal.
        value = 1;
        decimals = 1;
        ++unit;
    }
    // to_chars, not printf: the decimal point stays "." whatever LC_NUMERIC says.
    char text[64];
    // The last byte of the buffer is held back from to_chars, so there is always room for the unit
    // letter written at end. No NUL is added, which is why the string is built from a pointer
    // range.
    const auto end =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals).ptr;
    *end = kUnits[unit];
    return std::string(text, end + 1);
}

namespace {

// "Quota: 3.0K of 10M used (0.0%), 10M free, from SITE QUOTA"; as much as the source tells.
void PrintQuota(std::ostream& out, const TSiteQuota& quota, bool human)
{
    // Without human the word "bytes" follows every figure, since the line has no column to explain
    // it.
    const auto size = [human](int64_t bytes) {
        return human ? HumanSize(double(bytes)) : std::to_string(bytes) + " bytes";
    };
    // The file system's figures are the disk's, not the account's own.
    out << (quota.Source == "statvfs" ? "Disk: " : "Quota: ");
    // With a limit this is only the first half of "3.0K of 10M used", which the next line
    // finishes; without one the phrase ends here as "3.0K used, no limit".
    if (quota.Used) out << size(*quota.Used) << (quota.Limit ? " of " : " used, no limit");
    if (quota.Limit) out << size(*quota.Limit) << " used";
    if (const std::optional<double> percent = quota.PercentUsed()) {
        char text[16];
        std::snprintf(text, sizeof text, " (%.1f%%)", *percent);
        out << text;
    }
    if (quota.Free) out << (quota.Used ? ", " : "") << size(*quota.Free) << " free";
    out << ", from " << quota.Source << "\n";
}

} // namespace

void PrintSummary(std::ostream& out, const TFolderList& list, bool human,
                  const std::optional<TSiteQuota>& quota)
{
    // Sizes are gathered in list order, so an index from SliceSortOrder fits sizes, Objects and
    // Strings alike.
    std::vector<double> sizes;
    for (size_t i = 0; i < list.Count(); ++i)
        sizes.push_back(list.Objects(i)->Size());
    for (size_t i : SliceSortOrder(sizes)) {
        std::string size = human ? HumanSize(sizes[i]) : FormatValueText(sizes[i], 0);
        // Pads on the left to five characters, the width of "1023K", so that the sizes line up on
        // the right: "1.5K" becomes " 1.5K".
        if (human && size.size() < 5) size.insert(0, 5 - size.size(), ' ');
        out << size << "   " << ShownUtf8(list.Strings(i)) << "\n";
    }
    out << "Total: " << (human ? HumanSize(list.Total) : JsonNumber(list.Total) + " bytes") << ", "
        << list.FileCount << " files, " << list.FolderCount << " folders\n";
    if (quota) PrintQuota(out, *quota, human);
}

// Each folder down to maxDepth after the folders below it, as du prints them.
void PrintFolderTotals(std::ostream& out, const TFolderList& list, int maxDepth, bool human)
{
    // The first callback only decides whether to go below an entry; the printing is done in the
    // second, after a folder's entries, which puts parents after their children. With maxDepth 0
    // it refuses every entry and only `list` itself is printed. Folders left out this way still
    // count in the totals above them, because Total is read from the folder and not summed here.
    WalkTree(list, {[&](const TTreeVisit& visit) { return int(visit.Depth) < maxDepth; },
                    [&](const TFolderList& folder, size_t) {
                        // Path() ends in "/", so one character is dropped from anything longer
                        // than the root.
                        std::string path = ShownUtf8(folder.Path());
                        if (path.size() > 1) path.pop_back(); // "/pub", as du writes it; "/" stays
                        out << (human ? HumanSize(folder.Total) : JsonNumber(folder.Total)) << "\t"
                            << path << "\n";
                    }});
}

void PrintJson(std::ostream& out, const TFolderList& list, const std::optional<TSiteQuota>& quota,
               const TSpaceQuestions& questions, const std::vector<std::string>& excluded)
{
    // Leaves the line end to this function, so the tree's text is one JSON value followed by a
    // newline.
    WriteJsonTree(out, list, quota, questions, excluded);
    out << "\n";
}

// Prints the three groups in turn, and nothing at all when they are empty. ReadError() is
// dereferenced without a null test, so every folder in these lists must have an error record.
void PrintReadErrors(std::ostream& out, const TReadErrors& errors)
{
    // Picks the singular for exactly 1, so 0 takes the plural.
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (!errors.Unreadable.empty()) {
        out << count(errors.Unreadable.size(), "folder", "folders") << " could not be read:\n";
        for (const TFolderList* list : errors.Unreadable)
            out << "  " << ShownUtf8(list->Path()) << ": " << ShownUtf8(list->ReadError()->Error)
                << "\n";
    }
    for (const TFolderList* list : errors.CutShort)
        out << "The server cut the listing of " << ShownUtf8(list->Path())
            << " short: " << ShownUtf8(list->ReadError()->Error) << "\n";
    for (const TFolderList* list : errors.WithUnreadLines)
        out << count(list->ReadError()->UnreadLines, "listing line", "listing lines")
            << " could not be read in " << ShownUtf8(list->Path()) << "\n";
}
