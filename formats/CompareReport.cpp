// orvanta-scan's comparison output; see CompareReport.h.
#include "CompareReport.h"

#include "JsonText.h"
#include "NameText.h"
#include "ScanReport.h"
#include "StringOverlapAlarm.h"
#include "TreeCompare.h"

#include <cstdio>
#include <vector>

namespace {

// Prints the differences that CompareFolder finds between two folder trees, as tab-separated lines
// or as one JSON object. The text form covers the start folder alone; the JSON form goes down the
// tree and calls CompareFolder again for an entry that has a list on either side. Both write
// straight to the stream as they go.
std::string Size(double bytes, bool human) { return human ? HumanSize(bytes) : JsonNumber(bytes); }

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
std::string ChangeText(const TChange& change, bool human)
{
    // Incomplete wins over the other marks: an entry that is also new or gone still shows as "?".
    if (change.Incomplete) return "?";
    if (!change.Previous) return "new";
    if (change.Gone) return "gone";
    const double growth = change.Growth();
    // The sign is written apart from the figure, so a growth of -5 gives "-" and then the size of
    // 5.
    return (growth < 0 ? "-" : "+") + Size(growth < 0 ? -growth : growth, human);
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// Totals of a folder that may be missing on one side.
double TotalOf(const TFolderList* folder) { return folder ? folder->Total : 0; }

void WriteFolderHead(std::ostream& out, const TFolderList* now, const TFolderList* then)
{
    // The entries array is left open here; PrintComparisonJson closes it when the folder's level
    // runs out.
    out << "\"total\": " << JsonNumber(TotalOf(now))
        << ", \"previous_total\": " << JsonNumber(TotalOf(then)) << ", \"entries\": [";
}

} // namespace

void PrintComparison(std::ostream& out, const TFolderList& now, const TFolderList& then, bool human)
{
    for (const TChange& change : CompareFolder(&now, &then))
        out << ChangeText(change, human) << "\t" << Size(change.Size, human) << "\t"
            << ShownUtf8(change.Name) << "\n";
    out << "Total: " << Size(now.Total, human) << (human ? "" : " bytes") << ", before "
        << Size(then.Total, human) << (human ? "" : " bytes") << "\n";
}

// Level by level without recursion: a tree is as deep as the server made it.
void PrintComparisonJson(std::ostream& out, const TFolderList& now, const TFolderList& then,
                         const TSpaceQuestions& questions)
{
    struct TLevel {
        std::vector<TChange> Changes;
        size_t Next = 0;
    };
    std::vector<TLevel> levels;
    out << "{\"path\": " << JsonName(now.Path());
    WriteJsonSpace(out, now, questions, &then);
    out << ", ";
    WriteFolderHead(out, &now, &then);
    levels.push_back({CompareFolder(&now, &then)});
    while (!levels.empty()) {
        // Taken afresh on every round, since the push_back and pop_back below invalidate the
        // reference.
        TLevel& level = levels.back();
        if (level.Next == level.Changes.size()) {
            levels.pop_back();
            // The start folder closes its array and the root object; a nested folder closes its
            // array, its "list" object and the entry around that.
            out << (levels.empty() ? "]}" : "]}}");
            continue;
        }
        const TChange change = level.Changes[level.Next++];
        // Next has already moved on, so 1 means the first entry, which takes no comma.
        out << (level.Next > 1 ? ", " : "") << "{\"name\": " << JsonName(change.Name)
            << ", \"size\": " << JsonNumber(change.Size);
        if (change.Previous) out << ", \"previous\": " << JsonNumber(*change.Previous);
        if (change.Incomplete) out << ", \"incomplete\": true";
        if (!change.Now && !change.Then) {
            out << "}";
            continue;
        }
        out << ", \"list\": {";
        WriteFolderHead(out, change.Now, change.Then);
        levels.push_back({CompareFolder(change.Now, change.Then)});
    }
    out << "\n";
}
