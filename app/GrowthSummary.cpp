// The lines of a folder beside an earlier scan; see GrowthSummary.h.
#include "GrowthSummary.h"

#include "ByteUnits.h"
#include "NameText.h"
#include "TextRules.h"
#include "TreeCompare.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

namespace {

constexpr char kNoBreakSpace[] = "\u00A0";

std::string Tr(const char* Text)
{
    return QCoreApplication::translate("GrowthSummary", Text).toStdString();
}

// One entry, or a fixed line, with both sides in the unit. Its texts are made only as its line
// is written: a folder of 100,000 entries has as many rows, sorted before any is written.
struct TRow {
    std::string_view Name;             // an entry's, as its tree names it
    std::string Fixed;                 // a fixed line's label, and its hint
    const TFolderData* Data = nullptr; // in the newer tree; none for a gone entry
    double Now = 0;
    double Then = 0;
    bool New = false;
    bool Gone = false;
    bool NowShort = false;  // not read whole in this scan
    bool ThenShort = false; // not read whole in the earlier one

    bool Compared() const { return !NowShort && !ThenShort; }
    double Growth() const { return Now - Then; }
};

// Why an entry's change is unknown, for its hint: true for this scan, for the earlier one.
std::string NotComparedText(bool NowShort, bool ThenShort)
{
    if (NowShort && ThenShort)
        return Tr(QT_TRANSLATE_NOOP("GrowthSummary", "not read whole in either scan"));
    if (NowShort) return Tr(QT_TRANSLATE_NOOP("GrowthSummary", "not read whole in this scan"));
    return Tr(QT_TRANSLATE_NOOP("GrowthSummary", "not read whole in the earlier scan"));
}

// Writes the lines in one unit; the words it writes on every line are translated once.
class TLineWriter {
public:
    explicit TLineWriter(int Unit) : Unit(Unit) {}

    // A line's first field is its size, up to the first blank: the chart and the hints read
    // the label from there, so "1.2 GB" is held together by a no-break space.
    std::string Size(double Value) const
    {
        if (Unit != kUnitGrowth) return ValueText(Value, Unit, DecimalMark);
        std::string text = HumanSizeText(Value, DecimalMark);
        text.replace(text.find(' '), 1, kNoBreakSpace);
        return text;
    }

    std::string Change(const TRow& Row) const
    {
        if (!Row.Compared()) return NotReadWhole;
        if (Row.New) return NewText;
        if (Row.Gone)
            return GoneText.arg(QString::fromStdString(TrimText(Size(Row.Then)))).toStdString();
        const double growth = Row.Growth();
        const std::string amount = TrimText(Size(std::fabs(growth)));
        const bool loss = growth < 0 && (Unit == kUnitGrowth || ShownValue(-growth, Unit) != 0);
        return (loss ? "-" : "+") + amount;
    }

    // The chart's value: the size shown, or in the Growth unit what was gained.
    double SliceValue(const TRow& Row) const
    {
        if (Unit != kUnitGrowth) return ShownValue(Row.Now, Unit);
        return Row.Compared() && Row.Growth() > 0 ? Row.Growth() : 0;
    }

    // The row's line, and its hint into Hint.
    TSummaryLine Line(const TRow& Row, std::string& Hint) const
    {
        TSummaryLine line{Size(Row.Now), Row.Data, SliceValue(Row)};
        line.Text.append(kLineSeparator).append(Change(Row)).append(kLineSeparator);
        if (!Row.Fixed.empty()) {
            line.Text.append(Row.Fixed);
            Hint = Row.Fixed;
            return line;
        }
        const std::string shown = ShownUtf8(Row.Name);
        line.Text.append(shown);
        if (Row.Data) line.Text.append(EntrySuffix(*Row.Data));
        Hint = EntryHint(Row.Data, shown);
        if (!Row.Compared()) Hint += " (" + NotComparedText(Row.NowShort, Row.ThenShort) + ")";
        return line;
    }

private:
    const int Unit;
    // Looked up once for all the lines, as the translations below are.
    const std::string DecimalMark = LocaleDecimalMark();
    const QString GoneText = QCoreApplication::translate("GrowthSummary", "gone, was %1");
    const std::string NotReadWhole = Tr(QT_TRANSLATE_NOOP("GrowthSummary", "not read whole"));
    const std::string NewText = Tr(QT_TRANSLATE_NOOP("GrowthSummary", "new"));
};

// True when the scan that built Folder's tree ended early: folders it never listed are left
// out, so an entry missing from it may only be unlisted.
bool InPartialTree(const TFolderList& Folder)
{
    const TFolderList* root = &Folder;
    while (root->Parent)
        root = root->Parent;
    return root->Partial;
}

// How far the shown folder's two listings can be trusted: an entry missing from a listing not
// read whole (or from a scan cut short) may be there all the same.
struct TListingTrust {
    bool NowWhole;
    bool ThenWhole;
    bool NowMissesNothing;
    bool ThenMissesNothing;

    TListingTrust(const TFolderList& Now, const TFolderList* Then)
        : NowWhole(!Now.ReadError()), ThenWhole(!Then || !Then->ReadError()),
          NowMissesNothing(!InPartialTree(Now)), ThenMissesNothing(!Then || !InPartialTree(*Then))
    {
    }
};

TRow EntryRow(const TChange& Change, const TListingTrust& Trust, const TSummaryOptions& Options)
{
    TRow row;
    row.Name = Change.Name;
    row.Data = Change.Entry;
    row.New = !Change.Previous;
    row.Gone = Change.Gone;
    row.NowShort = !Trust.NowWhole || (Change.Now && !IsComplete(*Change.Now)) ||
                   (row.Gone && !Trust.NowMissesNothing);
    row.ThenShort = !Trust.ThenWhole || (Change.Then && !IsComplete(*Change.Then)) ||
                    (row.New && !Trust.ThenMissesNothing);
    row.Now = Change.Gone ? 0 : EntryValue(Change.Size, Change.Files, Options);
    // A file counts one file; a folder the files below it.
    const int32_t thenFiles = Change.Then ? Change.Then->FileCount : 1;
    row.Then = Change.Previous ? EntryValue(*Change.Previous, thenFiles, Options) : 0;
    return row;
}

// The rows' indexes, complete entries by growth, the others by size; CompareFolder's order
// where these tie. Indexes, for a row is a large thing to move.
std::vector<uint32_t> GrowthOrder(const std::vector<TRow>& Rows)
{
    std::vector<uint32_t> order(Rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
        const TRow& a = Rows[i];
        const TRow& b = Rows[j];
        if (a.Compared() != b.Compared()) return a.Compared();
        return a.Compared() ? a.Growth() > b.Growth() : a.Now > b.Now;
    });
    return order;
}

const TFolderList* FindChild(const TFolderList& Folder, std::string_view Name)
{
    for (size_t i = 0; i < Folder.Count(); ++i)
        if (Folder.Strings(i) == Name) return Folder.Objects(i)->ChildList();
    return nullptr;
}

// "(free space)" and "(folders space)" after the entries, Sums being the entries' values now
// and then. Their change is known only when every entry was compared; the Growth unit shows
// no free space, which is no growth of anything.
void AddFixedRows(std::vector<TRow>& Rows, const TFolderList& Now, const TFolderList* Then,
                  const TSummaryOptions& Options, std::pair<double, double> Sums, bool AllCompared)
{
    const int unit = UnitCode(Options.Units);
    if (Now.IsRoot && Options.BytesAllowed != 0 && unit != kUnitFileCount && unit != kUnitGrowth) {
        const double free = Options.BytesAllowed - Sums.first;
        if (free > 0)
            Rows.push_back({.Name = {},
                            .Fixed = SummaryWord(kFreeSpaceLabel),
                            .Now = free,
                            .Then = std::max(0.0, Options.BytesAllowed - Sums.second),
                            .NowShort = !AllCompared});
    }
    if (HasFoldersSpaceLine(Now, Options))
        Rows.push_back({.Name = {},
                        .Fixed = SummaryWord(kFoldersSpaceLabel),
                        .Now = FoldersSpace(Now, Options),
                        .Then = Then ? FoldersSpace(*Then, Options) : 0,
                        .NowShort = !AllCompared});
}

} // namespace

std::string HumanSizeText(double Bytes) { return HumanSizeText(Bytes, LocaleDecimalMark()); }

std::string HumanSizeText(double Bytes, const std::string& DecimalMark)
{
    constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    constexpr double kStep = kKilobyte;
    if (std::fabs(Bytes) < kStep) return TrimText(FormatValueText(Bytes, 0)) + " B";
    double value = Bytes / kStep;
    size_t unit = 0;
    // Rounding may reach the next unit: 1023.96 KB is 1.0 MB.
    while (std::fabs(std::round(value * 10) / 10) >= kStep && unit + 1 < std::size(kUnits)) {
        value /= kStep;
        ++unit;
    }
    std::string text = TrimText(FormatValueText(value, 1));
    text.replace(text.find('.'), 1, DecimalMark);
    return text + " " + kUnits[unit];
}

TGrowthSummary SummarizeGrowth(const TFolderList& Now, const TFolderList* Then,
                               const TSummaryOptions& Options)
{
    const TLineWriter writer(UnitCode(Options.Units));
    TGrowthSummary summary;
    // The ".." entry leads back up; a subfolder's list holds it first.
    const TFolderData* up = Now.Count() > 0 && Now.Strings(0) == ".." ? Now.Objects(0) : nullptr;
    std::vector<TRow> rows;
    rows.reserve(Now.Count() + 2);
    double thenSum = 0;
    const TListingTrust trust(Now, Then);
    for (const TChange& change : CompareFolder(&Now, Then)) {
        TRow row = EntryRow(change, trust, Options);
        summary.Sum += row.Now;
        thenSum += row.Then;
        if (row.Compared())
            summary.Change += row.Growth();
        else
            ++summary.NotCompared;
        rows.push_back(std::move(row));
    }
    std::vector<uint32_t> order = GrowthOrder(rows);
    const size_t entryRows = rows.size();
    AddFixedRows(rows, Now, Then, Options, {summary.Sum, thenSum}, summary.NotCompared == 0);
    for (size_t i = entryRows; i < rows.size(); ++i)
        order.push_back(uint32_t(i));

    summary.Lines.reserve(rows.size() + 1);
    summary.Hints.reserve(rows.size() + 1);
    if (up) {
        summary.Lines.push_back({writer.Size(0) + kLineSeparator + "..", up, 0.0});
        summary.Hints.push_back("..");
    }
    for (const uint32_t i : order) {
        std::string hint;
        summary.Lines.push_back(writer.Line(rows[i], hint));
        summary.Hints.push_back(std::move(hint));
    }
    return summary;
}

const TFolderList* SameFolderIn(const TFolderList& OlderRoot, const TFolderList& Shown)
{
    // The names from the shown folder up to its root, then down the older tree by them.
    std::vector<std::string_view> names;
    for (const TFolderList* folder = &Shown; folder->Parent; folder = folder->Parent) {
        const TFolderList& parent = *folder->Parent;
        size_t i = 0;
        while (i < parent.Count() && parent.Objects(i)->ChildList() != folder)
            ++i;
        if (i == parent.Count()) return nullptr;
        names.push_back(parent.Strings(i));
    }
    const TFolderList* older = &OlderRoot;
    for (auto name = names.rbegin(); older && name != names.rend(); ++name)
        older = FindChild(*older, *name);
    return older;
}
