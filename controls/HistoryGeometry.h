// Where a site's history lies in its plot, as plain numbers: each scan's x by its time, the
// size scale and its ticks, the tops of the stacked bands and the hit test. Points are pixels
// from the plot widget's top left, y pointing down; times are Unix seconds; sizes are bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One kept scan: its total, and the sizes of the folders stacked from the bottom up, in the
// order of the series' band names; the rest of the total lies above them.
struct THistoryScan {
    int64_t Time = 0;
    double Total = 0;
    std::vector<double> Bands;
    std::string File; // the kept scan, for the one who acts on a click
};

// The scans oldest first.
struct THistorySeries {
    std::vector<std::string> BandNames;
    std::vector<THistoryScan> Scans;
};

// The room around the plot's area for the size labels (left) and the dates (below).
inline constexpr int kHistoryLeft = 70;
inline constexpr int kHistoryRight = 16;
inline constexpr int kHistoryTop = 12;
inline constexpr int kHistoryBottom = 30;
// A click this close to a scan's point hits it.
inline constexpr double kHistoryHitRadius = 8;
// Points are never closer across than this, so that each can be clicked.
inline constexpr double kHistoryPointGap = 2 * kHistoryHitRadius + 2;
// How many steps the size scale has from 0 to its top.
inline constexpr int kHistorySizeSteps = 4;

class THistoryLayout {
public:
    THistoryLayout(const THistorySeries& Series, int Width, int Height);

    // The x of scan i: by its time between the first and the last, but kHistoryPointGap at
    // least from its neighbours (scans kept minutes apart among scans kept days apart); spread
    // evenly when the width allows no such gaps, or all were kept at the same time.
    double X(size_t Scan) const { return Xs[Scan]; }
    double Y(double Size) const;
    // The y of the top of band k of scan i (the bands below it included).
    double BandTop(size_t Scan, size_t Band) const;
    // The size at the top of the scale: a round number at or above the largest total.
    double SizeTop() const { return Top; }
    double Left() const { return kHistoryLeft; }
    double Right() const { return Width - kHistoryRight; }
    double Bottom() const { return Height - kHistoryBottom; }
    double Upper() const { return kHistoryTop; }

private:
    const THistorySeries& Series;
    int Width;
    int Height;
    double Top = 1;
    std::vector<double> Xs;
};

// The index of the scan whose point lies within kHistoryHitRadius of (X, Y), the nearest where
// several do; nothing elsewhere.
std::optional<size_t> HitTestScan(const THistorySeries& Series, const THistoryLayout& Layout,
                                  double X, double Y);

// The smallest of 1, 2, 2.5 and 5 times a power of ten of a binary unit (bytes, KB, MB, ...)
// that is at least Size; 1 for nothing.
double RoundSizeAbove(double Size);
// A size of the scale as its label: "0", "512 KB", "2.5 GB", in the unit of Top.
std::string SizeScaleText(double Size, double Top);
