// The history plot's geometry; see HistoryGeometry.h.
#include "HistoryGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns a series of scans into plot coordinates. The constructor fixes the top of the scale and
// each scan's x; Y, BandTop and HitTestScan then work from those, so a click is tested against the
// same points that are painted. The scale's top is rounded within a binary unit, and its labels
// use that unit too.
constexpr double kUnit = 1024;
constexpr const char* kUnitNames[] = {"B", "KB", "MB", "GB", "TB", "PB"};
constexpr int kLargestUnit = int(std::size(kUnitNames)) - 1;

// The binary unit a size of the scale is written in: the largest that leaves 1 or more.
int UnitOf(double Size)
{
    int unit = 0;
    for (; unit < kLargestUnit && Size >= kUnit; ++unit)
        Size /= kUnit;
    return unit;
}

} // namespace

// Keeps a reference to Series, which must outlive the layout and keep its scans unchanged.
THistoryLayout::THistoryLayout(const THistorySeries& Series, int Width, int Height)
    : Series(Series), Width(Width), Height(Height)
{
    double largest = 0;
    for (const THistoryScan& scan : Series.Scans)
        largest = std::max(largest, scan.Total);
    Top = RoundSizeAbove(largest);

    const std::vector<THistoryScan>& scans = Series.Scans;
    const size_t count = scans.size();
    const double room = Right() - Left();
    const double span = count ? double(scans.back().Time - scans.front().Time) : 0;
    if (count == 1) Xs.push_back(Left() + room / 2);
    if (count < 2) return;
    if (span <= 0 || room < kHistoryPointGap * double(count - 1)) {
        for (size_t i = 0; i < count; ++i)
            Xs.push_back(Left() + room * double(i) / double(count - 1));
        return;
    }
    for (const THistoryScan& scan : scans)
        Xs.push_back(Left() + room * double(scan.Time - scans.front().Time) / span);
    // Pushed apart to the right, then back from the right edge: the room holds every gap.
    for (size_t i = 1; i < count; ++i)
        Xs[i] = std::max(Xs[i], Xs[i - 1] + kHistoryPointGap);
    // With x limits 70 and 170 and a gap of 18, points at 70, 169, 170 become 70, 169, 187, then
    // 187 is cut to 170 and 169 moves back to 152. The first can't pass the left edge, since the
    // room was checked above.
    Xs.back() = std::min(Xs.back(), Right());
    for (size_t i = count - 1; i-- > 0;)
        Xs[i] = std::min(Xs[i], Xs[i + 1] - kHistoryPointGap);
}

double THistoryLayout::Y(double Size) const
{
    // Top is never 0, so the division holds even for a series without sizes.
    return Bottom() - std::clamp(Size / Top, 0.0, 1.0) * (Bottom() - Upper());
}

double THistoryLayout::BandTop(size_t Scan, size_t Band) const
{
    const std::vector<double>& bands = Series.Scans[Scan].Bands;
    double sum = 0;
    for (size_t k = 0; k <= Band && k < bands.size(); ++k)
        sum += bands[k];
    return Y(sum);
}

std::optional<size_t> HitTestScan(const THistorySeries& Series, const THistoryLayout& Layout,
                                  double X, double Y)
{
    std::optional<size_t> hit;
    double nearest = kHistoryHitRadius;
    for (size_t i = 0; i < Series.Scans.size(); ++i) {
        const double distance = std::hypot(Layout.X(i) - X, Layout.Y(Series.Scans[i].Total) - Y);
        // At equal distance the later scan wins.
        if (distance <= nearest) {
            nearest = distance;
            hit = i;
        }
    }
    return hit;
}

double RoundSizeAbove(double Size)
{
    if (Size <= 0) return 1;
    const double unit = std::pow(kUnit, UnitOf(Size));
    const double inUnit = Size / unit;
    const double decade = std::pow(10, std::floor(std::log10(inUnit)));
    // 700 KB has the decade 100: 5 * 100 is too small, so 10 gives 1000 KB. The tiny tolerance
    // keeps a rounding error from pushing an already round size up a step.
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * decade >= inUnit * (1 - 1e-12)) return step * decade * unit;
    return 10 * decade * unit;
}

std::string SizeScaleText(double Size, double Top)
{
    if (Size <= 0) return "0";
    // Taken from Top, not Size, so the whole scale shares one unit: 512 MB under a top of 2 GB
    // reads "0.5 GB".
    const int unit = UnitOf(Top);
    const double value = Size / std::pow(kUnit, unit);
    char text[48];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f %s" : "%.1f %s", value,
                  kUnitNames[unit]);
    return text;
}
