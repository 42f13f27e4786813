// Pie geometry; see PieGeometry.h.
#include "PieGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns slice values into angles for hit testing, painting and label placing. Each value sweeps
// its share of the total, and the sweeps lie end to end from angle 0, so values must come in the
// same display order everywhere. TPiePass carries the running angle and the last edge point from
// one Next to the following one; Rest yields a wedge only after Next has met a slice too thin to
// draw.
constexpr double kPi = std::numbers::pi;

// Nearest integer, ties to even.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// Integer division: a 65 x 65 chart has its centre at (32, 32).
TPiePoint ChartCentre(int Width, int Height) { return {Width / 2, Height / 2}; }

TPiePoint DirectionPoint(TPiePoint Centre, double Angle)
{
    // The sine is subtracted because pixel rows grow downwards while angles count with y pointing
    // up.
    return {Centre.X + Round(std::cos(Angle) * kDirectionDistance),
            Centre.Y - Round(std::sin(Angle) * kDirectionDistance)};
}

double DirectionAngle(TPiePoint Centre, TPiePoint Point)
{
    const double angle = PointAngle(Centre.Y - Point.Y, Point.X - Centre.X);
    return angle < 0 ? angle + 2 * kPi : angle;
}

} // namespace

double PointAngle(double Y, double X)
{
    if (X == 0) return Y >= 0 ? kPi / 2 : -kPi / 2;
    if (Y == 0) return X > 0 ? 0 : kPi;
    // The absolute ratio gives an angle within the first quadrant, which the signs then place: Y =
    // 1, X = -1 gives t = pi/4 and a result of 3pi/4.
    const double t = std::atan(std::fabs(Y / X));
    if (X > 0) return Y > 0 ? t : -t;
    return Y > 0 ? kPi - t : -(kPi - t);
}

double SliceSweep(double Value, double Total) { return 2 * kPi * Value / Total; }

std::optional<size_t> HitTestSlice(const std::vector<double>& Values, double Total, int Width,
                                   int Height, int X, int Y)
{
    const TPiePoint centre = ChartCentre(Width, Height);
    const double dx = X - centre.X;
    const double dy = centre.Y - Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int radius = std::max(Width, Height) / 2;
    if (distance >= radius || Values.empty() || Total == 0) return std::nullopt;

    double angle = PointAngle(dy, dx);
    if (angle < 0) angle += 2 * kPi;
    double start = 0;
    for (size_t i = 0; i < Values.size(); ++i) {
        const double end = start + SliceSweep(Values[i], Total);
        // A slice of value 0 has start equal to end, so it is never hit.
        if (start < angle && angle < end) return i;
        start = end;
    }
    return std::nullopt;
}

size_t DrawnSliceCount(const std::vector<double>& Values, double Total)
{
    // The same thinness test as in TPiePass::Next, so the index is that of the slice that ends the
    // pass. With a Total of 1000, a value of 1 sweeps about 0.0063 and is too thin; 2 sweeps about
    // 0.0126 and is drawn.
    for (size_t i = 0; i < Values.size(); ++i)
        if (Values[i] != 0 && !(SliceSweep(Values[i], Total) > kMinDrawnSweep)) return i;
    return Values.size();
}

double TWedge::PaintedStart(TPiePoint Centre) const { return DirectionAngle(Centre, StartPoint); }

double TWedge::PaintedSpan(TPiePoint Centre) const
{
    const double span = DirectionAngle(Centre, EndPoint) - PaintedStart(Centre);
    // An end at three o'clock reads as angle 0: a slice from 3pi/2 to 2pi gives -3pi/2 here, and
    // the full turn makes it pi/2.
    return span <= 0 ? span + 2 * kPi : span;
}

TPiePass::TPiePass(int Width, int Height, double Total)
    : PieCentre(ChartCentre(Width, Height)),
      Total(Total), PreviousPoint{PieCentre.X + kDirectionDistance, PieCentre.Y}
{
}

std::optional<TWedge> TPiePass::Next(double Value)
{
    if (!Going || Value == 0) return std::nullopt;
    const double sweep = SliceSweep(Value, Total);
    Going = sweep > kMinDrawnSweep;
    if (!Going) return std::nullopt;
    const TWedge wedge{StartAngle, StartAngle + sweep, PreviousPoint,
                       DirectionPoint(PieCentre, StartAngle + sweep)};
    StartAngle = wedge.EndAngle;
    // The next wedge starts from this same rounded point, so neighbours share one painted edge.
    PreviousPoint = wedge.EndPoint;
    return wedge;
}

std::optional<TWedge> TPiePass::Rest(double Value) const
{
    const double sweep = SliceSweep(Value, Total);
    if (Going || !(sweep > kMinDrawnSweep)) return std::nullopt;
    return TWedge{StartAngle, StartAngle + sweep, PreviousPoint,
                  DirectionPoint(PieCentre, StartAngle + sweep)};
}

bool TLabelBox::Overlaps(const TLabelBox& Other) const
{
    // Strict comparisons: boxes that only touch do not overlap.
    return Left < Other.Left + Other.Width && Other.Left < Left + Width &&
           Top < Other.Top + Other.Height && Other.Top < Top + Height;
}

int LabelRoom(int Width, int Height)
{
    return std::max(0, std::min(Width, Height) / 2 - kLabelInset);
}

std::optional<TLabelBox> LabelBox(const TWedge& Wedge, int Width, int Height, int TextWidth,
                                  int TextHeight)
{
    const TPiePoint centre = ChartCentre(Width, Height);
    const double room = std::min(Width, Height) / 2 - kLabelInset;
    const double halfWidth = TextWidth / 2.0;
    const double halfHeight = TextHeight / 2.0;
    const double halfDiagonalSquared = halfWidth * halfWidth + halfHeight * halfHeight;
    // A box with a half diagonal longer than the room would not fit even at the centre. Past this
    // check the square root below never gets a negative argument.
    if (room <= 0 || halfDiagonalSquared > room * room) return std::nullopt;

    // The box's corner farthest out along the middle direction u lies at t u + c, with c
    // the half box turned towards u; it meets the circle where |t u + c| = room.
    const double middle = (Wedge.StartAngle + Wedge.EndAngle) / 2;
    const double ux = std::cos(middle);
    const double uy = std::sin(middle);
    const double along = std::fabs(ux) * halfWidth + std::fabs(uy) * halfHeight;
    // The larger root of |t u + c| = room. With room 29, a 20 x 10 box and a middle angle of 0,
    // along is 10 and the distance about 18.6.
    double distance = -along + std::sqrt(along * along - halfDiagonalSquared + room * room);
    // The factor is 1 at half the pie, so the label does not jump there; it is 0.5 at three
    // quarters and 0 for the whole pie.
    if (Wedge.Sweep() > kPi) distance *= (2 * kPi - Wedge.Sweep()) / kPi;

    return TLabelBox{centre.X + Round(ux * distance - halfWidth),
                     centre.Y - Round(uy * distance + halfHeight), TextWidth, TextHeight};
}
