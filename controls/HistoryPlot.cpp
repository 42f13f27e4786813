// THistoryPlot; see HistoryPlot.h.
#include "HistoryPlot.h"

#include "HistoryPainter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Shows a history series as a widget and turns mouse positions back into scans. Painting, point
// lookup, clicks and tooltips each build a THistoryLayout from the current data and widget size,
// so what is hit matches what is drawn, even after a resize or a new series.
constexpr QSize kLeastSize(360, 200);

} // namespace

THistoryPlot::THistoryPlot(QWidget* Parent) : QWidget(Parent)
{
    setMinimumSize(kLeastSize);
    setBackgroundRole(QPalette::Base);
    // Qt fills the widget with the Base colour before each paintEvent, so the painting starts on a
    // fresh background.
    setAutoFillBackground(true);
}

void THistoryPlot::SetSeries(THistorySeries Series, std::optional<size_t> ShownScan)
{
    Data = std::move(Series);
    Shown = ShownScan;
    update();
}

QPointF THistoryPlot::PointOf(size_t Scan) const
{
    // Scan must be an index into Data.Scans; it is used unchecked.
    const THistoryLayout layout(Data, width(), height());
    return {layout.X(Scan), layout.Y(Data.Scans[Scan].Total)};
}

void THistoryPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    THistoryLook look;
    look.Shown = Shown;
    look.Text = palette().color(QPalette::Text);
    look.RestText = QCoreApplication::translate("THistoryPlot", "the rest");
    PaintHistory(painter, Data, THistoryLayout(Data, width(), height()), look);
}

void THistoryPlot::mousePressEvent(QMouseEvent* Event)
{
    const QPointF at = Event->position();
    const std::optional<size_t> hit =
        HitTestScan(Data, THistoryLayout(Data, width(), height()), at.x(), at.y());
    // With no scan shown, Shown is empty and differs from every hit, so a click on any point is
    // reported.
    if (hit && hit != Shown && OnScanClick) OnScanClick(*hit);
}

// A point's tooltip names its scan: when it was kept and its total.
bool THistoryPlot::event(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip) return QWidget::event(Event);
    const auto* help = static_cast<QHelpEvent*>(Event);
    const std::optional<size_t> hit = HitTestScan(Data, THistoryLayout(Data, width(), height()),
                                                  help->pos().x(), help->pos().y());
    // Away from the points, a tooltip left from an earlier one is taken down, and the event still
    // counts as handled.
    if (!hit) {
        QToolTip::hideText();
        return true;
    }
    const THistoryScan& scan = Data.Scans[*hit];
    // The 'f' format with no decimals writes a large total out in full instead of with an
    // exponent.
    QString text =
        QCoreApplication::translate("THistoryPlot", "%1: %2 bytes")
            .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(scan.Time), QLocale::ShortFormat),
                 QLocale().toString(scan.Total, 'f', 0));
    if (hit != Shown)
        text += "\n" + QCoreApplication::translate("THistoryPlot",
                                                   "Click to compare the scan shown with this one");
    QToolTip::showText(help->globalPos(), text, this);
    return true;
}
