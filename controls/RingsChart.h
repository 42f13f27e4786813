// The rings widget: the folder shown as a disc, the levels below it as rings around it, out
// to kRingLevels (see TTreeChart for what it reports).
#pragma once

#include "RingsGeometry.h"
#include "TreeChart.h"

class TRingsChart : public TTreeChart {
public:
    explicit TRingsChart(QWidget* Parent = nullptr);
    const TRingLayout& Layout() const { return Rings; }

protected:
    TChartLimits LimitsFor(QSize Size) const override;
    void Arrange() override;
    std::optional<uint32_t> HitTest(int X, int Y) const override;
    QImage Compose(const TTreeLook& Look, qreal PixelRatio) const override;

private:
    TRingLayout Rings;
};
