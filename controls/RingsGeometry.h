// Where the rings chart's segments lie, as plain numbers: the folder shown as a disc in the
// centre, each level below it a ring around the last, each entry a segment of its ring
// spanning its share of its folder's segment; and the hit test. Angles as the pie's
// (PieGeometry.h): radians counter-clockwise from three o'clock, y pointing up.
#pragma once

#include "ChartTree.h"
#include "PieGeometry.h"

#include <optional>
#include <vector>

// The rings drawn around the centre, and so the levels below the folder shown.
inline constexpr int kRingLevels = 4;
// A segment narrower than this is gathered into its folder's "other" segment.
inline constexpr double kLeastRingSweep = 0.01;

struct TRingSegment {
    double StartAngle = 0;
    double EndAngle = 0;
    uint32_t Node = 0; // in the chart tree
    int Ring = 1;      // 1 for the ring next to the centre
    double Sweep() const { return EndAngle - StartAngle; }
};

struct TRingLayout {
    TPiePoint Centre;
    double CentreRadius = 0;
    double RingWidth = 0;
    std::vector<TRingSegment> Segments; // each folder's before its children's
    // The radii between which ring Ring lies.
    double InnerRadius(int Ring) const { return CentreRadius + (Ring - 1) * RingWidth; }
    double OuterRadius(int Ring) const { return CentreRadius + Ring * RingWidth; }
};

// The segments of Tree's levels 1..kRingLevels on a Width x Height chart: the centre disc
// and the rings share the radius (of the smaller half-side, less Inset) equally. A node too
// deep, or of a sweep of at most kMinDrawnSweep, is left out with everything below it.
TRingLayout LayoutRings(const TChartTree& Tree, int Width, int Height, int Inset = 2);

// The node under the point (X, Y): 0 (the folder shown) on the centre disc, a segment's node
// on a ring; nothing beyond the last ring, between segments or on a border between two.
std::optional<uint32_t> HitTestRings(const TRingLayout& Layout, int X, int Y);
