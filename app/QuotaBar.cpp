// TQuotaBar; see QuotaBar.h.
#include "QuotaBar.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextMargin = 16; // on both sides of the bar's text together
// Amber and red that white text stays readable on.
constexpr QRgb kHighColour = 0xC77700;
constexpr QRgb kCriticalColour = 0xC62828;

} // namespace

TQuotaBar::TQuotaBar(QWidget* Parent) : QProgressBar(Parent)
{
    setObjectName("QuotaBar");
    setRange(0, 100);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(tr("Space used on the site"));
    hide();
}

void TQuotaBar::ShowQuota(const std::optional<TSiteQuota>& Quota, double FilesBytes)
{
    if (!Quota) {
        hide();
        return;
    }
    const std::optional<double> percent = Quota->PercentUsed();
    Shown = percent ? UsageLevel(*percent) : TUsageLevel::Normal;
    setValue(percent ? int(std::clamp(std::floor(*percent), 0.0, 100.0)) : 0);
    const TUsageText usage = DescribeUsage(*Quota, FilesBytes);
    setFormat(usage.Text);
    // As wide as its text: the path beside it takes the rest.
    setFixedWidth(fontMetrics().horizontalAdvance(usage.Text) + kTextMargin);
    setToolTip(usage.Tooltip);
    QPalette colours = QApplication::palette(this);
    if (Shown != TUsageLevel::Normal) {
        colours.setColor(QPalette::Highlight,
                         QColor(Shown == TUsageLevel::High ? kHighColour : kCriticalColour));
        colours.setColor(QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);
    show();
}
