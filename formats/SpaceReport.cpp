// The largest files and the space tables as orvanta-scan prints them; see SpaceReport.h.
#include "SpaceReport.h"

#include "JsonText.h"
#include "NameText.h"
#include "ScanReport.h"
#include "SpaceTables.h"
#include "TextRules.h"

#include <cmath>
#include <ctime>
#include <string>

namespace {

// The age tables need no months here: any Now will do.
TSpaceTables TablesOf(const TFolderList& folder) { return SpaceTablesOf(folder, 0); }

// The bare word null is meant for JSON, where files without a known year form their own row; the
// text output has its own label for them.
std::string YearText(const std::optional<int>& year)
{
    return year ? std::to_string(*year) : "null";
}

// Starts with a comma, so a key must already have been written in the row's object.
void WriteJsonShare(std::ostream& out, const TSpaceShare& share)
{
    out << ", \"size\": " << JsonNumber(share.Size) << ", \"files\": " << share.Files;
}

// The current figures keep the same keys as in a report without an earlier scan, and the earlier
// ones are added beside them.
void WriteJsonGrowth(std::ostream& out, const TShareGrowth& share)
{
    WriteJsonShare(out, share.Now);
    out << ", \"previous\": " << JsonNumber(share.Then.Size)
        << ", \"previous_files\": " << share.Then.Files;
}

// Rows as JSON objects, each opened by Open(row) and finished by Fields(row).
template <typename TRows, typename TOpen, typename TFields>
void WriteJsonRows(std::ostream& out, const char* key, const TRows& rows, TOpen Open,
                   TFields Fields)
{
    // The leading comma means the enclosing object must already hold a key. Empty rows still write
    // the key, with "[]", so a question that was asked shows up even when it has no answer.
    out << ", \"" << key << "\": [";
    const char* comma = "";
    for (const auto& row : rows) {
        out << comma << "{";
        Open(row);
        Fields(row);
        out << "}";
        comma = ", ";
    }
    out << "]";
}

std::string SizeText(double size, bool human)
{
    // Padded to five characters as in PrintSummary, so these rows line up with the summary's.
    std::string text = human ? HumanSize(size) : FormatValueText(size, 0);
    if (human && text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

std::string GrowthText(const TShareGrowth& share, bool human)
{
    // The sign is written apart from the size because HumanSize expects a magnitude: any negative
    // number is below 1024 and would come back as plain bytes. A growth of -1536 gives "-1.5K"
    // with human, and no change is shown with "+".
    const double growth = share.Growth();
    const std::string size = human ? HumanSize(std::abs(growth)) : JsonNumber(std::abs(growth));
    return (growth < 0 ? "   -" : "   +") + size;
}

std::string FilesText(int64_t files)
{
    return std::to_string(files) + (files == 1 ? " file" : " files");
}

// A time as people read it, in UTC as the listings give it.
std::string TimeText(int64_t seconds)
{
    // gmtime_r fills a local structure, so no static buffer is shared between calls.
    const std::time_t time = seconds;
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

} // namespace

void WriteJsonSpace(std::ostream& out, const TFolderList& now, const TSpaceQuestions& questions,
                    const TFolderList* then)
{
    // Largest holds a number, and this tests only that one was given. The list is taken from the
    // current scan alone; an earlier scan doesn't affect it.
    if (questions.Largest)
        WriteJsonRows(
            out, "largest", LargestFiles(now, *questions.Largest),
            [&](const TLargestFile& file) {
                out << "\"path\": " << JsonName(file.Path)
                    << ", \"size\": " << JsonNumber(file.Size);
            },
            [&](const TLargestFile& file) {
                // The key is left out, not written as null, for a file without a time.
                if (file.Time) out << ", \"time\": " << *file.Time;
            });
    // Returns before the tables are built when neither is wanted. Built once below, they serve
    // both questions.
    if (!questions.ByType && !questions.ByAge) return;
    const TSpaceTables tables = TablesOf(now);
    const auto typeKey = [&](TFileType type) {
        out << "\"type\": \"" << FileTypeName(type) << "\"";
    };
    const auto yearKey = [&](const std::optional<int>& year) {
        out << "\"year\": " << YearText(year);
    };
    // Without an earlier scan the rows come straight from the tables and carry no "previous" keys,
    // so a reader can tell "not compared" from "was 0".
    if (!then) {
        if (questions.ByType)
            WriteJsonRows(
                out, "types", tables.Types, [&](const TTypeShare& row) { typeKey(row.Type); },
                [&](const TTypeShare& row) { WriteJsonShare(out, row.Share); });
        if (questions.ByAge)
            WriteJsonRows(
                out, "ages", tables.Years, [&](const TYearShare& row) { yearKey(row.Year); },
                [&](const TYearShare& row) { WriteJsonShare(out, row.Share); });
        return;
    }
    // TypeGrowth and YearGrowth take the current tables first and the earlier ones second;
    // swapping them would turn growth into shrinkage.
    const TSpaceTables earlier = TablesOf(*then);
    if (questions.ByType)
        WriteJsonRows(
            out, "types", TypeGrowth(tables, earlier),
            [&](const TTypeGrowth& row) { typeKey(row.Type); },
            [&](const TTypeGrowth& row) { WriteJsonGrowth(out, row.Share); });
    if (questions.ByAge)
        WriteJsonRows(
            out, "ages", YearGrowth(tables, earlier),
            [&](const TYearGrowth& row) { yearKey(row.Year); },
            [&](const TYearGrowth& row) { WriteJsonGrowth(out, row.Share); });
}

void PrintSpace(std::ostream& out, const TFolderList& now, const TSpaceQuestions& questions,
                bool human, const TFolderList* then)
{
    if (questions.Largest) {
        out << "Largest files:\n";
        for (const TLargestFile& file : LargestFiles(now, *questions.Largest))
            out << SizeText(file.Size, human) << "   " << ShownUtf8(file.Path)
                << (file.Time ? "   " + TimeText(*file.Time) : "") << "\n";
    }
    if (!questions.ByType && !questions.ByAge) return;
    const TSpaceTables tables = TablesOf(now);
    // Without an earlier scan an empty table stands in, so the same growth rows and the same line
    // lambda serve both cases.
    const TSpaceTables earlier = then ? TablesOf(*then) : TSpaceTables{};
    // The growth is added only when there is an earlier scan; otherwise every row would show its
    // whole size as growth against the empty table.
    const auto line = [&](const std::string& label, const TShareGrowth& share) {
        out << SizeText(share.Now.Size, human) << "   " << label << "   "
            << FilesText(share.Now.Files) << (then ? GrowthText(share, human) : "") << "\n";
    };
    if (questions.ByType) {
        out << "By type:\n";
        for (const TTypeGrowth& row : TypeGrowth(tables, earlier))
            line(std::string(FileTypeName(row.Type)), row.Share);
    }
    if (questions.ByAge) {
        out << "By year of last change:\n";
        // Rows without a year are labelled "no date" here, where the JSON writes null.
        for (const TYearGrowth& row : YearGrowth(tables, earlier))
            line(row.Year ? std::to_string(*row.Year) : "no date", row.Share);
    }
}
