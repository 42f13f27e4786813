// The treemap widget: the folder shown as a squarified treemap of several levels, each
// folder a cushioned frame around its entries (see TTreeChart for what it reports).
#pragma once

#include "TreeChart.h"
#include "TreemapGeometry.h"

#include <vector>

class TTreemapChart : public TTreeChart {
public:
    explicit TTreemapChart(QWidget* Parent = nullptr);
    const std::vector<TTile>& Tiles() const { return Layout; }

protected:
    // No entry smaller than a pixel of the map.
    TChartLimits LimitsFor(QSize Size) const override;
    void Arrange() override;
    std::optional<uint32_t> HitTest(int X, int Y) const override;
    QImage Compose(const TTreeLook& Look, qreal PixelRatio) const override;

private:
    std::vector<TTile> Layout;
};
