// The rings widget; see RingsChart.h.
#include "RingsChart.h"

#include "RingsPainter.h"

#include <numbers>

TRingsChart::TRingsChart(QWidget* Parent) : TTreeChart(Parent) {}

TChartLimits TRingsChart::LimitsFor(QSize) const
{
    // Dividing the least sweep by a full turn makes it a share of the circle: 0.01 / 6.283 is
    // about 0.0016. The size plays no part, since angles don't depend on it.
    return {kLeastRingSweep / (2 * std::numbers::pi), kRingLevels};
}

void TRingsChart::Arrange() { Rings = LayoutRings(Tree(), width(), height()); }

std::optional<uint32_t> TRingsChart::HitTest(int X, int Y) const
{
    return HitTestRings(Rings, X, Y);
}

QImage TRingsChart::Compose(const TTreeLook& Look, qreal PixelRatio) const
{
    return ComposeRings(Tree(), Rings, size(), Look, PixelRatio);
}
