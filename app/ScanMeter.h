// The status bar's meter of a scan under way: the time taken so far, and a bar with the time
// left where an earlier scan of the site tells how long a scan takes, else a busy bar.
#pragma once

#include "ScanEstimate.h"
#include "ScanProgress.h"

#include <QElapsedTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

// Hidden between scans. Its clock runs on a timer of its own, so that the time moves on while
// a slow listing brings no new counts.
class TScanMeter : public QWidget {
    Q_OBJECT
public:
    explicit TScanMeter(QWidget* Parent = nullptr);

    // A scan starts; Earlier is what the site's last complete scan tells, if anything.
    void Start(std::optional<TEarlierScan> Earlier);
    void Show(const TScanProgress& Progress);
    void Stop();

    QLabel* Time;
    QProgressBar* Bar;

private:
    void ShowTime();

    QTimer* Ticker;
    QElapsedTimer Clock;
    std::optional<TEarlierScan> Earlier;
    int64_t Files = 0;
};
