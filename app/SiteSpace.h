// What the window makes of the account's space a site told: the free space the top folder
// shows in place of a typed allowance, and the texts of the usage bar and of the allowed space
// dialog. Pure functions, so that a test reads them without a window.
#pragma once

#include "SiteQuota.h"

#include <QString>

#include <cstdint>
#include <optional>

// The account's free bytes as the site tells them: its "free", else its limit less its use.
// None for the file system's figures (statvfs): that disk is shared with whatever else it
// holds, and its free space is no allowance of the account's.
std::optional<int64_t> AccountFree(const TSiteQuota& Quota);

// How full the bar says the account is: amber from kHighUsePercent, red from kCriticalUsePercent.
enum class TUsageLevel { Normal, High, Critical };
inline constexpr double kHighUsePercent = 80;
inline constexpr double kCriticalUsePercent = 95;
TUsageLevel UsageLevel(double Percent);

struct TUsageText {
    QString Text;    // "3.2 GB of 10.0 GB, 32 %"; as much as the source tells
    QString Tooltip; // where it came from, and the files on the site beside what the host counts
};
// FilesBytes is what the scan found on the site, to set beside what the host counts.
TUsageText DescribeUsage(const TSiteQuota& Quota, double FilesBytes);

// What the allowed space dialog says of the server's figures, and where they came from.
QString ServerReport(const TSiteQuota& Quota);
