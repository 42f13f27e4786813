// The plot of a site's history as a widget: it holds the series, paints it through
// PaintHistory and reports a click on a scan's point; what a click does is its owner's.
#pragma once

#include "HistoryGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

class THistoryPlot : public QWidget {
public:
    explicit THistoryPlot(QWidget* Parent = nullptr);

    // Shown marks the scan on screen, which a click does not report.
    void SetSeries(THistorySeries Series, std::optional<size_t> Shown);
    const THistorySeries& Series() const { return Data; }
    // Where scan i's point is drawn, in the widget's pixels.
    QPointF PointOf(size_t Scan) const;

    // Called with the index of the scan whose point was clicked; never for the scan shown.
    std::function<void(size_t Scan)> OnScanClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    THistorySeries Data;
    std::optional<size_t> Shown;
};
