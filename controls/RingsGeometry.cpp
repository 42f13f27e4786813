// Rings layout; see RingsGeometry.h.
#include "RingsGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TRingLayout LayoutRings(const TChartTree& Tree, int Width, int Height, int Inset)
{
    TRingLayout layout;
    layout.Centre = {Width / 2, Height / 2};
    // The halving is in whole pixels, and a chart too small for its inset gets radius 0 rather
    // than a negative one.
    const double radius = std::max(0, std::min(Width, Height) / 2 - Inset);
    // The disc counts as one more ring: a 400 x 300 chart with Inset 2 has radius 148, so each of
    // the five bands is 29.6 wide.
    layout.RingWidth = radius / (kRingLevels + 1);
    layout.CentreRadius = layout.RingWidth;
    if (Tree.Empty() || radius <= 0) return layout;

    // Each segment's children share its sweep; breadth first over the tree's nodes, which
    // already stand in that order.
    struct TSpan {
        double Start = 0;
        double End = 0;
        // Stays false for a child left out, which makes the loop skip that child's own children in
        // turn, and so the whole branch.
        bool Laid = false;
    };
    std::vector<TSpan> spans(Tree.Nodes.size());
    spans[0] = {0, 2 * std::numbers::pi, true};
    for (uint32_t i = 0; i < Tree.Nodes.size(); ++i) {
        const TChartNode& node = Tree.Nodes[i];
        // Nodes on the outermost ring are not opened further, and the value test keeps the
        // division below from meeting zero.
        if (!spans[i].Laid || node.Depth >= kRingLevels || !(node.Value > 0)) continue;
        double start = spans[i].Start;
        const double perValue = (spans[i].End - spans[i].Start) / node.Value;
        for (uint32_t c = node.FirstChild; c < node.FirstChild + node.ChildCount; ++c) {
            const double end = start + Tree.Nodes[c].Value * perValue;
            if (end - start > kMinDrawnSweep) {
                spans[c] = {start, end, true};
                layout.Segments.push_back({start, end, c, Tree.Nodes[c].Depth});
            }
            // Moves on even past a child left out, so the later siblings keep their true angles
            // and a gap marks the missing one.
            start = end;
        }
    }
    return layout;
}

std::optional<uint32_t> HitTestRings(const TRingLayout& Layout, int X, int Y)
{
    const double dx = X - Layout.Centre.X;
    const double dy = Layout.Centre.Y - Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Must come before the division below; a layout without room has no node to hit, not even the
    // centre.
    if (Layout.RingWidth <= 0) return std::nullopt;
    if (distance < Layout.CentreRadius) return 0;
    // With bands of 29.6, a point at distance 70 gives 40.4 / 29.6 = 1.36, cut to 1, so ring 2.
    const int ring = 1 + static_cast<int>((distance - Layout.CentreRadius) / Layout.RingWidth);
    if (ring > kRingLevels) return std::nullopt;
    double angle = PointAngle(dy, dx);
    // The segments' angles run from 0 to a full turn, so a negative angle is moved up by one turn
    // before comparing.
    if (angle < 0) angle += 2 * std::numbers::pi;
    for (const TRingSegment& segment : Layout.Segments)
        if (segment.Ring == ring && segment.StartAngle < angle && angle < segment.EndAngle)
            return segment.Node;
    return std::nullopt;
}
