// TScanMeter; see ScanMeter.h.
#include "ScanMeter.h"

#include "TextRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

// Runs the meter as one display fed from two sides: the timer and Show both end in ShowTime, which
// redraws from the running clock and the file count kept last. Start comes before Show, because it
// starts the clock, clears the count of the scan before and picks the bar's mode.
constexpr int kClockIntervalMs = 500;
constexpr int kBarSteps = 1000;
constexpr int kBarWidth = 110;

QString ClockLabel(double Seconds) { return QString::fromStdString(ClockText(Seconds)); }

} // namespace

TScanMeter::TScanMeter(QWidget* Parent)
    : QWidget(Parent), Time(new QLabel(this)), Bar(new QProgressBar(this)), Ticker(new QTimer(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Time);
    layout->addWidget(Bar);
    Time->setObjectName("ScanTime");
    Bar->setObjectName("ScanBar");
    Bar->setFixedWidth(kBarWidth);
    Ticker->setInterval(kClockIntervalMs);
    connect(Ticker, &QTimer::timeout, this, &TScanMeter::ShowTime);
    hide();
}

void TScanMeter::Start(std::optional<TEarlierScan> EarlierScan)
{
    Earlier = EarlierScan;
    Files = 0;
    // A range of nothing is Qt's busy bar.
    Bar->setRange(0, Earlier ? kBarSteps : 0);
    // Without an earlier scan ShowTime returns before it sets the format, so a "left" text from
    // the scan before would otherwise stay on the busy bar.
    Bar->setTextVisible(Earlier.has_value());
    Bar->setToolTip(Earlier ? tr("Judged by the last scan of this site: %n files in %1", nullptr,
                                 int(Earlier->Files))
                                  .arg(ClockLabel(Earlier->Seconds))
                            : tr("No earlier scan of this site tells how long it takes"));
    Clock.start();
    Ticker->start();
    ShowTime();
    show();
}

void TScanMeter::Show(const TScanProgress& Progress)
{
    Files = Progress.Files;
    ShowTime();
}

void TScanMeter::Stop()
{
    Ticker->stop();
    hide();
}

void TScanMeter::ShowTime()
{
    const double seconds = double(Clock.elapsed()) / 1000;
    Time->setText(tr("Time: %1").arg(ClockLabel(seconds)));
    if (!Earlier) return;
    const TScanEstimate estimate = EstimateScan(*Earlier, Files, seconds);
    // With an earlier scan of 1000 files in 40 s, 250 files after 10 s give 0.25 done: the bar
    // stands at 250 and the text says about 30 s.
    Bar->setValue(int(estimate.Done * kBarSteps));
    Bar->setFormat(tr("about %1 left").arg(ClockLabel(estimate.SecondsLeft)));
}
