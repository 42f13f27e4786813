// Pie geometry; see PieGeometry.h.
#include "PieGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns slice values into angles and pixel points. The hit test and the paint pass both add up
// SliceSweep from three o'clock in list order, so they need the same values and total to agree on
// where a slice starts. Pixel y grows downward, so the conversions subtract from the centre's y.
constexpr double kPi = std::numbers::pi;

// Nearest integer, ties to even.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

TPiePoint ChartCentre(int Width, int Height) { return {Width / 2, Height / 2}; }

TPiePoint DirectionPoint(TPiePoint Centre, double Angle)
{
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
    // Taken first because Y / X would divide by zero.
    if (X == 0) return Y >= 0 ? kPi / 2 : -kPi / 2;
    if (Y == 0) return X > 0 ? 0 : kPi;
    // The absolute ratio gives a first-quadrant angle that the signs then place: Y = 1, X = -1
    // gives t = pi/4 and returns 3pi/4.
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
        // Both bounds are strict, so a slice of value 0 is never hit. Values 1 and 3 of total 4
        // meet at pi/2, and a point straight up matches neither.
        if (start < angle && angle < end) return i;
        start = end;
    }
    return std::nullopt;
}

double TWedge::PaintedStart(TPiePoint Centre) const { return DirectionAngle(Centre, StartPoint); }

double TWedge::PaintedSpan(TPiePoint Centre) const
{
    const double span = DirectionAngle(Centre, EndPoint) - PaintedStart(Centre);
    // An end at 2pi reads back as angle 0, so a last quarter starting at 3pi/2 gives -3pi/2 here
    // and becomes pi/2.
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
    // Once false this stays false, so wider slices further on yield nothing either.
    Going = sweep > kMinDrawnSweep;
    if (!Going) return std::nullopt;
    const TWedge wedge{StartAngle, StartAngle + sweep, PreviousPoint,
                       DirectionPoint(PieCentre, StartAngle + sweep)};
    StartAngle = wedge.EndAngle;
    // Starting the next wedge at this same rounded point makes neighbouring edges coincide, while
    // StartAngle keeps the unrounded sum.
    PreviousPoint = wedge.EndPoint;
    return wedge;
}

TPiePoint LabelTopLeft(const TWedge& Wedge, int Width, int Height, int TextWidth, int TextHeight)
{
    const TPiePoint centre = ChartCentre(Width, Height);
    const int radius = std::min(Width, Height) / 2;
    const int halfWidth = TextWidth / 2;
    const int halfHeight = TextHeight / 2;
    const double middle = (Wedge.StartAngle + Wedge.EndAngle) / 2;

    // The box is first tried centred on the circle's rim, to measure how far its corners stick
    // out.
    const TPiePoint trial{centre.X + Round(std::cos(middle) * radius),
                          centre.Y - Round(std::sin(middle) * radius)};
    int farthest = 0;
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const int x = trial.X + sx * halfWidth - centre.X;
            const int y = trial.Y + sy * halfHeight - centre.Y;
            farthest = std::max(farthest, Round(std::sqrt(static_cast<double>(x * x + y * y))));
        }
    }
    // Takes the overshoot off the radius: radius 100 with the farthest corner at 120 puts the
    // box's centre at 80.
    const int inward = 2 * radius - farthest;
    return {centre.X + Round(std::cos(middle) * inward) - halfWidth,
            centre.Y - Round(std::sin(middle) * inward) - halfHeight};
}
