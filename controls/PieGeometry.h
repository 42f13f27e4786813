// Where the pie's slices lie, as plain numbers: the angle of a point, the hit test, the
// wedges one paint pass walks through and where a slice's label goes. Angles are radians,
// counter-clockwise from three o'clock with y pointing up; points are pixels, y pointing down.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// A slice thinner than this is not drawn, and ends the paint pass.
inline constexpr double kMinDrawnSweep = 0.007;
// A slice must be wider than this to carry a label.
inline constexpr double kMinLabelledSweep = 0.13;
// Wedges are bounded by rays through points this far from the centre.
inline constexpr int kDirectionDistance = 1000;

struct TPiePoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPiePoint&) const = default;
};

// The arc tangent of Y / X in -pi..pi; the origin gives +pi/2.
double PointAngle(double Y, double X);
// The angle a slice of Value takes out of Total.
double SliceSweep(double Value, double Total);

// The index of the slice whose wedge holds the point (X, Y) of a Width x Height chart, or
// nothing: outside the circle, on a border between slices, or with a Total of 0.
std::optional<size_t> HitTestSlice(const std::vector<double>& Values, double Total, int Width,
                                   int Height, int X, int Y);

// The index of the first slice too thin to draw (of a value above 0): it and the slices
// after it are drawn together as one "other" slice. The count of Values when there is none.
size_t DrawnSliceCount(const std::vector<double>& Values, double Total);

// One slice as painted. The angles are exact; the points fix the painted edges' directions
// (rounded to whole pixels, so the painted edge may differ from the exact one by < 0.001).
struct TWedge {
    double StartAngle = 0;
    double EndAngle = 0;
    TPiePoint StartPoint;
    TPiePoint EndPoint;

    double Sweep() const { return EndAngle - StartAngle; }
    // The painted edges as a start angle in 0..2pi and a span in (0, 2pi], both from the
    // direction points; rays that coincide span the whole circle.
    double PaintedStart(TPiePoint Centre) const;
    double PaintedSpan(TPiePoint Centre) const;
};

// The walk of one paint pass over the slices in display order, from three o'clock.
class TPiePass {
public:
    TPiePass(int Width, int Height, double Total);
    // The next slice's wedge, moving the pass past it. Nothing for a slice of value 0 (the
    // pass goes on) or one too thin to draw (the pass ends: GoOn turns false).
    std::optional<TWedge> Next(double Value);
    bool GoOn() const { return Going; }
    // Once the pass has ended, the wedge of the slices from the one that ended it on, of
    // Value in all, drawn as one "other" slice; nothing while the pass goes on, or when even
    // that rest is too thin to draw.
    std::optional<TWedge> Rest(double Value) const;
    TPiePoint Centre() const { return PieCentre; }

private:
    TPiePoint PieCentre;
    double Total;
    double StartAngle = 0;
    TPiePoint PreviousPoint;
    bool Going = true;
};

// A label keeps this many pixels inside the pie's circle, clear of its outline.
inline constexpr int kLabelInset = 3;

// A label's box, in pixels.
struct TLabelBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TLabelBox&) const = default;
    bool Overlaps(const TLabelBox& Other) const;
};

// The widest a label may be on a Width x Height chart: the pie's radius less the inset, so
// that no label runs across the whole pie; a longer one is cut to this.
int LabelRoom(int Width, int Height);

// Where a TextWidth x TextHeight label of Wedge goes: centred on the slice's middle direction,
// as far out as the whole box stays the inset within the circle (of the smaller half-side).
// A slice of more than half the pie brings it in towards the centre, in proportion to the
// part it leaves to the others, so that a slice of nearly the whole pie is labelled in its
// middle rather than on its edge. Nothing when the box fits nowhere in the circle.
std::optional<TLabelBox> LabelBox(const TWedge& Wedge, int Width, int Height, int TextWidth,
                                  int TextHeight);
