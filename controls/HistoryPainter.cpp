// The history plot's paint routine; see HistoryPainter.h.
#include "HistoryPainter.h"

#include "ColourPalette.h"

#include <algorithm>

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the plot from back to front: grid and size labels, stacked areas, the line and points of
// the totals, dates, and the legend last. Positions of the data come from the layout, which must
// have been built from the same series. Later steps cover earlier ones, so their order matters.
constexpr double kPointRadius = 4;
constexpr int kLegendBox = 10;

QColor FromTColor(TColor Colour)
{
    // Red is the lowest byte: 0x00E0E0FF gives red 255, green 224, blue 224.
    return QColor(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF));
}

// The area between two lines across every scan: Lower and Upper give each scan's y.
template <typename TLower, typename TUpper>
QPainterPath Band(size_t Count, const THistoryLayout& Layout, TLower Lower, TUpper Upper)
{
    // Runs along the upper line left to right and back along the lower one, so the outline
    // encloses the area without crossing over. Needs at least one scan.
    QPainterPath path;
    path.moveTo(Layout.X(0), Upper(0));
    for (size_t i = 1; i < Count; ++i)
        path.lineTo(Layout.X(i), Upper(i));
    for (size_t i = Count; i-- > 0;)
        path.lineTo(Layout.X(i), Lower(i));
    path.closeSubpath();
    return path;
}

QString DateText(int64_t Time)
{
    // The date is that of the local time zone.
    return QDateTime::fromSecsSinceEpoch(Time).toString("yyyy-MM-dd");
}

} // namespace

// The colours repeat after kDefaultNumColours bands, so band 6 looks like band 0.
QColor BandColour(size_t Band) { return FromTColor(kStandardColours[Band % kDefaultNumColours]); }

void PaintHistory(QPainter& Painter, const THistorySeries& Series, const THistoryLayout& Layout,
                  const THistoryLook& Look)
{
    Painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = Painter.fontMetrics();
    // The size scale, with its grid.
    for (int step = 0; step <= kHistorySizeSteps; ++step) {
        const double size = Layout.SizeTop() * step / kHistorySizeSteps;
        const double y = Layout.Y(size);
        Painter.setPen(Look.Grid);
        Painter.drawLine(QPointF(Layout.Left(), y), QPointF(Layout.Right(), y));
        Painter.setPen(Look.Text);
        // Two text heights tall and centred on y, so the label's middle lies on its grid line.
        const QRectF label(0, y - metrics.height(), Layout.Left() - 6, 2 * metrics.height());
        Painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(SizeScaleText(size, Layout.SizeTop())));
    }
    const std::vector<THistoryScan>& scans = Series.Scans;
    // An empty series keeps its grid. Everything below may rely on a first scan.
    if (scans.empty()) return;

    // The bands from the bottom up, then the rest of each total.
    const size_t count = scans.size();
    const size_t bands = Series.BandNames.size();
    // An area needs two scans to have a width; a single one shows only its point.
    for (size_t band = 0; band < bands && count > 1; ++band) {
        const auto lower = [&](size_t i) {
            return band == 0 ? Layout.Bottom() : Layout.BandTop(i, band - 1);
        };
        const auto upper = [&](size_t i) { return Layout.BandTop(i, band); };
        Painter.fillPath(Band(count, Layout, lower, upper), BandColour(band));
    }
    const auto total = [&](size_t i) { return Layout.Y(scans[i].Total); };
    if (count > 1) {
        // The rest starts at the top of the last band, or at the bottom of the plot when there are
        // no bands.
        const auto stacked = [&](size_t i) {
            return bands ? Layout.BandTop(i, bands - 1) : Layout.Bottom();
        };
        Painter.fillPath(Band(count, Layout, stacked, total), Look.Rest);
    }

    // The totals' line and points, and the dates below the first and the last.
    Painter.setPen(QPen(Look.Line, 2));
    for (size_t i = 1; i < count; ++i)
        Painter.drawLine(QPointF(Layout.X(i - 1), total(i - 1)), QPointF(Layout.X(i), total(i)));
    for (size_t i = 0; i < count; ++i) {
        const QPointF point(Layout.X(i), total(i));
        // The scan shown gets a white point with a radius of 5 instead of 4.
        Painter.setBrush(Look.Shown == i ? QBrush(Qt::white) : QBrush(Look.Line));
        Painter.drawEllipse(point, kPointRadius + (Look.Shown == i ? 1 : 0),
                            kPointRadius + (Look.Shown == i ? 1 : 0));
    }
    Painter.setPen(Look.Text);
    const double dateTop = Layout.Bottom() + 4;
    const auto date = [&](size_t i, Qt::Alignment Side) {
        const double x = Layout.X(i);
        // Both rooms are 200 pixels wide and reach 4 pixels beyond the point, so the first date
        // runs inwards from the left and the last one inwards from the right.
        const QRectF room = Side == Qt::AlignLeft ? QRectF(x - 4, dateTop, 200, metrics.height())
                                                  : QRectF(x - 196, dateTop, 200, metrics.height());
        Painter.drawText(room, Side | Qt::AlignTop, DateText(scans[i].Time));
    };
    date(0, Qt::AlignLeft);
    // Scans of a single day get one date, not the same one twice.
    if (count > 1 && DateText(scans.back().Time) != DateText(scans.front().Time))
        date(count - 1, Qt::AlignRight);

    // The legend, in the top left corner of the plot, in the order the areas lie, top first.
    double y = Layout.Upper() + 4;
    // Each call moves y down a line, so the order of the calls is the order of the entries.
    const auto legend = [&](const QColor& Colour, const QString& Text) {
        const QRectF box(Layout.Left() + 8, y, kLegendBox, kLegendBox);
        Painter.setPen(Look.Grid);
        Painter.setBrush(Colour);
        Painter.drawRect(box);
        Painter.setPen(Look.Text);
        Painter.drawText(QPointF(box.right() + 4, box.bottom()), Text);
        y += metrics.height();
    };
    // True once a single scan has a total above the sum of its bands; otherwise the rest has no
    // area to explain.
    const bool anyRest = std::any_of(scans.begin(), scans.end(), [&](const THistoryScan& scan) {
        double stacked = 0;
        for (const double band : scan.Bands)
            stacked += band;
        return scan.Total > stacked;
    });
    if (bands && anyRest) legend(Look.Rest, Look.RestText);
    // Counts down because the last band lies on top of the stack. Without bands the legend stays
    // empty.
    for (size_t band = bands; band-- > 0;)
        legend(BandColour(band), "/" + QString::fromStdString(Series.BandNames[band]));
}
