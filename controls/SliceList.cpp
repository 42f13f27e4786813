// Slice loading and sorting; see SliceList.h.
#include "SliceList.h"

#include "SliceOrder.h"
#include "TextRules.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// Turns the chart's summary lines into slice records and puts ranges of them in order. Both forms
// of BuildSlices run FillSlices, which trims each line, takes its number from the caller or
// through TryParseValueText, and adds the absolute value to the list and the total. SortSliceRange
// copies the values out, gets offsets for them from SliceSortOrder and lets Reorder move the
// items.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view s, size_t i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

} // namespace

std::vector<double> TStringListWithDouble::Values() const
{
    std::vector<double> values;
    values.reserve(Items.size());
    for (const TItem& item : Items)
        values.push_back(item.Record.Value);
    return values;
}

void TStringListWithDouble::Add(std::string Line, TObjectAndDouble Record)
{
    Items.push_back({std::move(Line), Record});
}

// Order must name each offset below its size exactly once, since a repeated one would take an item
// already moved away. With Lo 2 and Order {1, 0}, items 2 and 3 change places.
void TStringListWithDouble::Reorder(size_t Lo, const std::vector<size_t>& Order)
{
    std::vector<TItem> moved;
    moved.reserve(Order.size());
    for (size_t offset : Order)
        moved.push_back(std::move(Items[Lo + offset]));
    for (size_t k = 0; k < moved.size(); ++k)
        Items[Lo + k] = std::move(moved[k]);
}

// Value is written only on success. The text " -.5E3" is rebuilt as "-0.50e3" and gives -500.
bool TryParseValueText(std::string_view Text, double& Value)
{
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) negative = Text[i++] == '-';
    if (i == Text.size()) return false;

    const size_t intStart = i;
    i = SkipDigits(Text, i);
    const std::string_view intDigits = Text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < Text.size() && Text[i] == '.') {
        const size_t fracStart = ++i;
        i = SkipDigits(Text, i);
        fracDigits = Text.substr(fracStart, i - fracStart);
    }
    std::string_view exponent;
    if (i < Text.size() && (Text[i] == 'E' || Text[i] == 'e')) {
        const size_t expStart = ++i;
        if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) ++i;
        const size_t digitsStart = i;
        i = SkipDigits(Text, i);
        // An exponent mark needs digits after it: "1e" and "1e+" fail.
        if (i == digitsStart) return false;
        exponent = Text.substr(expStart, i - expStart);
    }
    if (i != Text.size()) return false;

    // Missing digits read as 0; from_chars then does the locale-free conversion.
    std::string canonical = negative ? "-0" : "0";
    canonical.append(intDigits).append(".").append(fracDigits).append("0");
    if (!exponent.empty()) canonical.append("e").append(exponent);
    double parsed = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    if (error != std::errc() || end != canonical.data() + canonical.size()) return false;
    Value = parsed;
    return true;
}

std::string SliceLabel(std::string_view Line)
{
    if (Line.find(' ') == std::string_view::npos) return {};
    return DropField(Line);
}

namespace {

// TrimText's rule, on a string of the caller's: no copy.
void TrimInPlace(std::string& Text)
{
    // Without the cast, bytes from 128 up would count as blanks where char is signed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t last = Text.size();
    while (last > 0 && blank(Text[last - 1]))
        --last;
    Text.resize(last);
    size_t first = 0;
    while (first < last && blank(Text[first]))
        ++first;
    Text.erase(0, first);
}

// Both forms of BuildSlices; from Lines that are not const the texts are moved out.
template <typename TLines> double FillSlices(TLines& Lines, TStringListWithDouble& Slices)
{
    Slices.Clear();
    Slices.Reserve(Lines.size());
    double total = 0;
    for (auto& line : Lines) {
        std::string sliceLine;
        if constexpr (std::is_const_v<TLines>) {
            sliceLine = TrimText(line.Text);
        } else {
            sliceLine = std::move(line.Text);
            TrimInPlace(sliceLine);
        }
        double value = 0;
        if (line.Value) {
            value = *line.Value;
        } else {
            // Without a space, find gives npos and substr takes the whole line. A line that does
            // not parse enters neither the list nor the total, so slice indexes can differ from
            // those of Lines.
            const std::string_view valueText =
                std::string_view(sliceLine).substr(0, sliceLine.find(' '));
            if (!TryParseValueText(valueText, value)) continue;
        }
        // The line "-12.5 tmp" counts as 12.5, while its kept text still starts with the minus
        // that IsGhostLine looks for.
        value = std::fabs(value);
        total += value;
        Slices.Add(std::move(sliceLine), TObjectAndDouble{line.Object, value});
    }
    return total;
}

} // namespace

double BuildSlices(const std::vector<TSummaryLine>& Lines, TStringListWithDouble& Slices)
{
    return FillSlices(Lines, Slices);
}

double BuildSlices(std::vector<TSummaryLine>&& Lines, TStringListWithDouble& Slices)
{
    // Lines has a name and so is an lvalue here; TLines becomes a non-const vector, which picks
    // the moving branch.
    return FillSlices(Lines, Slices);
}

void SortSliceRange(TStringListWithDouble& Slices, size_t Lo, size_t Hi)
{
    if (Lo >= Hi || Hi >= Slices.Count()) return;
    const std::vector<double> all = Slices.Values();
    // Hi is included, hence the + 1: Lo 2 and Hi 4 copy three values, whose sorted offsets count
    // from Lo.
    const std::vector<double> range(all.begin() + static_cast<ptrdiff_t>(Lo),
                                    all.begin() + static_cast<ptrdiff_t>(Hi) + 1);
    Slices.Reorder(Lo, SliceSortOrder(range));
}
