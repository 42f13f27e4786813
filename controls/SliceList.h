// The pie chart's slices as plain data: the summary lines it is loaded with, the value-text
// number rule, and the owned list of slice records in display order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line handed to the chart: value text, blanks, label. Object is the caller's, passed
// through untouched and never freed; it may be null. A caller that wrote the line from a
// number gives that number as Value, and the value text is then not read: reading 100,000
// numbers back from their texts cost more than writing them.
struct TSummaryLine {
    std::string Text;
    const void* Object = nullptr;
    std::optional<double> Value = std::nullopt;
};

// The order the chart puts the lines it is loaded with into: largest first, or as the caller
// gave them (a comparison lists its entries by growth, whatever the size of each slice).
enum class TSliceOrder { LargestFirst, AsGiven };

// One slice: the caller's object (not owned) and the absolute value of its line.
struct TObjectAndDouble {
    const void* SourceObject = nullptr;
    double Value = 0;
};

// The slice lines with their records attached, in the order they are put or sorted into.
// Duplicates are allowed. The records sit in the items themselves: one heap block for the
// whole list, plus the lines too long to be kept inside their strings.
class TStringListWithDouble {
public:
    size_t Count() const { return Items.size(); }
    const std::string& Strings(size_t i) const { return Items[i].Line; }
    const TObjectAndDouble& Objects(size_t i) const { return Items[i].Record; }
    std::vector<double> Values() const;

    void Add(std::string Line, TObjectAndDouble Record);
    void Clear() { Items.clear(); }
    void Reserve(size_t Count) { Items.reserve(Count); }
    // Puts the items Lo..Lo+Order.size()-1 into the order given by Order (offsets from Lo).
    void Reorder(size_t Lo, const std::vector<size_t>& Order);

private:
    struct TItem {
        std::string Line;
        TObjectAndDouble Record;
    };
    std::vector<TItem> Items;
};

// The number rule of a value text: optional sign, then a mantissa of digits with at most one
// "." (digits may be missing on either side), an optional exponent, nothing else. The point is
// "." whatever the locale. A number beyond the range of a double does not parse either.
bool TryParseValueText(std::string_view Text, double& Value);

// The text from the line's first blank on (at most 999 characters), trimmed; empty without a
// blank.
std::string SliceLabel(std::string_view Line);
// A line whose value was written negative: painted in the ghost colour.
inline bool IsGhostLine(std::string_view Line) { return !Line.empty() && Line.front() == '-'; }

// Replaces Slices with the lines (trimmed, unsorted) that come with their Value or whose value
// text parses, and returns the sum of the values. The rvalue form moves the lines' texts in
// instead of copying them.
double BuildSlices(const std::vector<TSummaryLine>& Lines, TStringListWithDouble& Slices);
double BuildSlices(std::vector<TSummaryLine>&& Lines, TStringListWithDouble& Slices);
// Sorts the slices Lo..Hi largest first with the shared slice order.
void SortSliceRange(TStringListWithDouble& Slices, size_t Lo, size_t Hi);
