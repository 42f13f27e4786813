// The treemap widget; see TreemapChart.h.
#include "TreemapChart.h"

#include "TreemapPainter.h"

// Ties the chart base to the treemap's geometry and painter; hit tests and painting both read the
// tiles Arrange last stored.
TTreemapChart::TTreemapChart(QWidget* Parent) : TTreeChart(Parent) {}

TChartLimits TTreemapChart::LimitsFor(QSize Size) const
{
    // At least 1, so an empty widget never divides by zero.
    const double area = std::max(1, Size.width() * Size.height());
    return {kLeastTileArea / area};
}

void TTreemapChart::Arrange()
{
    Layout = LayoutTreemap(Tree(), width(), height(), FrameFor(font()));
}

std::optional<uint32_t> TTreemapChart::HitTest(int X, int Y) const
{
    // Tests the pixel's centre, not its corner.
    const std::optional<size_t> tile = HitTestTile(Layout, X + 0.5, Y + 0.5);
    return tile ? std::optional(Layout[*tile].Node) : std::nullopt;
}

QImage TTreemapChart::Compose(const TTreeLook& Look, qreal PixelRatio) const
{
    return ComposeTreemap(Tree(), Layout, size(), Look, FrameFor(font()), PixelRatio);
}
