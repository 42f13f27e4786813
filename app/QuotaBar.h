// The usage bar in the status bar: how full the account is, as the site told it, amber when it
// is getting full and red when it nearly is; where the figures came from in its tooltip.
#pragma once

#include "SiteSpace.h"

#include <QProgressBar>

#include <optional>

class TQuotaBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TQuotaBar(QWidget* Parent = nullptr);

    // Shows what Quota says beside FilesBytes, what the scan found; none hides the bar. A
    // source that tells no limit shows its figures over an empty bar.
    void ShowQuota(const std::optional<TSiteQuota>& Quota, double FilesBytes);
    TUsageLevel Level() const { return Shown; }

private:
    TUsageLevel Shown = TUsageLevel::Normal;
};
