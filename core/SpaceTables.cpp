// The largest files and the space tables; see SpaceTables.h.
#include "SpaceTables.h"

#include "TreeWalk.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <map>
#include <queue>

namespace {

// Turns a scanned tree into the largest files below a folder and into space totals by file type,
// year and month, and sets two such tables side by side to show growth. LargestFiles and
// SpaceTablesOf each read the tree in one WalkTree pass, whose callback returns true to go down
// into a folder and false once a file is counted. TypeGrowth and YearGrowth work on finished
// tables alone. Dates are UTC calendar dates throughout, so the same tree gives the same rows in
// every time zone.
std::chrono::year_month_day DateOf(int64_t seconds)
{
    using namespace std::chrono;
    // Rounds down to whole days: 86399 is still 1 January 1970, 86400 is the 2nd.
    return year_month_day(floor<days>(sys_seconds(std::chrono::seconds(seconds))));
}

// A candidate for the largest files, its path only worked out (once) on a tie of sizes.
struct TCandidate {
    double Size;
    const TFolderList* Folder;
    size_t Index;
    // Mutable so that the comparison, which sees candidates as const, can keep the path it builds;
    // empty means not built yet.
    mutable std::string Path;
    const std::string& FullPath() const
    {
        if (Path.empty()) Path = Folder->Path() + std::string(Folder->Strings(Index));
        return Path;
    }
};

// Larger first, then by path: the heap's top is the candidate that goes first.
bool ComesBefore(const TCandidate& a, const TCandidate& b)
{
    if (a.Size != b.Size) return a.Size > b.Size;
    return a.FullPath() < b.FullPath();
}

// Goes by the child list, not by Kind, just as WalkTree does when it decides whether there is a
// list to enter.
bool IsFolder(const TFolderData& data) { return data.ChildList() != nullptr; }

} // namespace

int YearOfTime(int64_t SecondsSince1970) { return int(DateOf(SecondsSince1970).year()); }

int MonthOfTime(int64_t SecondsSince1970)
{
    return int(unsigned(DateOf(SecondsSince1970).month()));
}

// The results point into the tree through their Folder, so they are usable only while the tree
// lives and is unchanged.
std::vector<TLargestFile> LargestFiles(const TFolderList& Folder, size_t Count)
{
    std::priority_queue<TCandidate, std::vector<TCandidate>, decltype(&ComesBefore)> kept(
        &ComesBefore);
    // Must come before the walk: with a Count of 0 the size test below would read the top of an
    // empty heap.
    if (Count == 0) return {};
    WalkTree(Folder, {[&](const TTreeVisit& visit) {
                          const TFolderData& data = visit.Data();
                          if (IsFolder(data) || data.Kind != TEntryKind::File) return true;
                          // Most files are smaller than every kept one: no path, no heap work.
                          if (kept.size() == Count && data.Size() < kept.top().Size) return false;
                          kept.push({data.Size(), &visit.List, visit.Index, {}});
                          // The top is the kept file that comes last in the order, so going one
                          // over Count and popping drops the smallest, or on a tie the one with
                          // the later path. A file equal in size to the top has to get this far,
                          // since only the path can settle it.
                          if (kept.size() > Count) kept.pop();
                          return false;
                      },
                      {}});
    std::vector<TLargestFile> largest(kept.size());
    // The heap gives up its last-placed file first, so the result is filled from the back: sizes
    // 5, 7, 9 come off in that order and end as 9, 7, 5. The pop waits for the loop's step because
    // next refers to the top.
    for (auto slot = largest.rbegin(); slot != largest.rend(); ++slot, kept.pop()) {
        const TCandidate& next = kept.top();
        const TFolderData& data = *next.Folder->Objects(next.Index);
        *slot = {next.FullPath(), data.Size(),
                 data.HasTime() ? std::optional<int64_t>(data.Time()) : std::nullopt, next.Folder,
                 next.Index};
    }
    return largest;
}

TSpaceTables SpaceTablesOf(const TFolderList& Folder, int64_t Now)
{
    std::array<TSpaceShare, kFileTypeCount> types{};
    // A stored time lies from 1970 to 2106: a year's row is found by its number.
    constexpr int kFirstYear = 1970, kYears = 2107 - kFirstYear;
    std::array<TSpaceShare, kYears> years{};
    TSpaceShare undated;
    const auto nowDate = DateOf(Now);
    // Months are counted from year 0 so that they subtract across a year's end: March 2024 is 2024
    // * 12 + 2 = 24290.
    const int nowMonths = int(nowDate.year()) * 12 + int(unsigned(nowDate.month())) - 1;
    std::array<TSpaceShare, 12> months{};
    // Whether each list on the way down is a mail folder, by depth: a list's entries are
    // visited together but for the lists below them, which are deeper.
    std::vector<bool> mailAtDepth;
    WalkTree(Folder,
             {[&](const TTreeVisit& visit) {
                  // Set at a list's first entry, a folder or not, before any file of it.
                  if (visit.First) {
                      // Coming back up from a subfolder, the flag of the list above is still in
                      // place, as deeper lists write only beyond it.
                      mailAtDepth.resize(visit.Depth + 1);
                      mailAtDepth[visit.Depth] = IsMailFolder(visit.List.Path());
                  }
                  const TFolderData& data = visit.Data();
                  if (IsFolder(data)) return true;
                  const TFileType type = data.Kind != TEntryKind::File ? TFileType::Other
                                         : mailAtDepth[visit.Depth]
                                             ? TFileType::Mail
                                             : FileTypeOfName(visit.List.Strings(visit.Index));
                  types[int(type)].Size += data.Size();
                  types[int(type)].Files += data.FileCount();
                  TSpaceShare* age = &undated;
                  if (data.HasTime()) {
                      const auto date = DateOf(data.Time());
                      age = &years[int(date.year()) - kFirstYear];
                      const int back =
                          nowMonths - (int(date.year()) * 12 + int(unsigned(date.month())) - 1);
                      if (back < 12) {
                          // The current month is slot 11. With Now in March 2024, a file of
                          // December 2023 is 3 months back and lands in slot 8; a later time has a
                          // negative distance, raised to 0.
                          TSpaceShare& month = months[11 - std::max(back, 0)];
                          month.Size += data.Size();
                          month.Files += data.FileCount();
                      }
                  }
                  age->Size += data.Size();
                  age->Files += data.FileCount();
                  return false;
              },
              {}});
    TSpaceTables tables;
    for (int t = 0; t < kFileTypeCount; ++t)
        if (types[t].Files) tables.Types.push_back({TFileType(t), types[t]});
    // Stable, so types of equal size keep the order of their enum values.
    std::stable_sort(
        tables.Types.begin(), tables.Types.end(),
        [](const TTypeShare& a, const TTypeShare& b) { return a.Share.Size > b.Share.Size; });
    for (int y = 0; y < kYears; ++y)
        if (years[y].Files) tables.Years.push_back({kFirstYear + y, years[y]});
    if (undated.Files) tables.Years.push_back({std::nullopt, undated});
    for (int i = 0; i < 12; ++i) {
        // The reverse of the month count: slot 8 gives 24290 - 11 + 8 = 24287, which is year 2023
        // and remainder 11, so month 12.
        const int at = nowMonths - 11 + i;
        tables.Months.push_back({at / 12, at % 12 + 1, months[i]});
    }
    return tables;
}

std::vector<TTypeGrowth> TypeGrowth(const TSpaceTables& Now, const TSpaceTables& Then)
{
    std::array<TShareGrowth, kFileTypeCount> byType{};
    // Marks types with a row in either scan; a type missing from one keeps zeros on that side.
    std::array<bool, kFileTypeCount> held{};
    for (const TTypeShare& row : Now.Types) {
        byType[int(row.Type)].Now = row.Share;
        held[int(row.Type)] = true;
    }
    for (const TTypeShare& row : Then.Types) {
        byType[int(row.Type)].Then = row.Share;
        held[int(row.Type)] = true;
    }
    std::vector<TTypeGrowth> rows;
    for (int t = 0; t < kFileTypeCount; ++t)
        if (held[t]) rows.push_back({TFileType(t), byType[t]});
    std::stable_sort(rows.begin(), rows.end(), [](const TTypeGrowth& a, const TTypeGrowth& b) {
        // Growth is signed, so types that shrank come last.
        if (a.Share.Growth() != b.Share.Growth()) return a.Share.Growth() > b.Share.Growth();
        return a.Share.Now.Size > b.Share.Now.Size;
    });
    return rows;
}

std::vector<TYearGrowth> YearGrowth(const TSpaceTables& Now, const TSpaceTables& Then)
{
    // Undated sorts last: as a year after every other.
    const auto key = [](const std::optional<int>& year) { return year.value_or(INT32_MAX); };
    // The map both joins the two scans' rows and sorts them by year. try_emplace leaves an
    // existing row alone, so the second loop fills in Then without losing Now.
    std::map<int, TYearGrowth> byYear;
    for (const TYearShare& row : Now.Years)
        byYear.try_emplace(key(row.Year), TYearGrowth{row.Year, {}}).first->second.Share.Now =
            row.Share;
    for (const TYearShare& row : Then.Years)
        byYear.try_emplace(key(row.Year), TYearGrowth{row.Year, {}}).first->second.Share.Then =
            row.Share;
    std::vector<TYearGrowth> rows;
    for (const auto& [year, row] : byYear)
        rows.push_back(row);
    return rows;
}
