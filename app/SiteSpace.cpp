// The account's space as the window shows it; see SiteSpace.h.
#include "SiteSpace.h"

#include "GrowthSummary.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Turns the figures a site told into texts, a usage level and the account's free space. Whether
// they describe a whole disk or the account is asked of IsDisk throughout, and disk figures are
// labelled as such and never count as the account's free space. Figures words whatever subset of
// used, limit and free was told, and both DescribeUsage and ServerReport build on it.
QString Size(int64_t Bytes) { return QString::fromStdString(HumanSizeText(double(Bytes))); }

// The source's name alone decides, so this text has to match what is stored in Source for file
// system figures.
bool IsDisk(const TSiteQuota& Quota) { return Quota.Source == "statvfs"; }

// "3.2 GB used of 10.0 GB, 6.8 GB free", or as much of it as the source tells.
QString Figures(const TSiteQuota& Quota)
{
    // Each figure is optional: used and free without a limit read "3.2 GB used, no limit, 6.8 GB
    // free", and none at all gives an empty text.
    QStringList parts;
    if (Quota.Used && Quota.Limit)
        parts << QCoreApplication::translate("SiteSpace", "%1 used of %2")
                     .arg(Size(*Quota.Used), Size(*Quota.Limit));
    else if (Quota.Used)
        parts
            << QCoreApplication::translate("SiteSpace", "%1 used, no limit").arg(Size(*Quota.Used));
    else if (Quota.Limit)
        parts << QCoreApplication::translate("SiteSpace", "a limit of %1").arg(Size(*Quota.Limit));
    if (Quota.Free)
        parts << QCoreApplication::translate("SiteSpace", "%1 free").arg(Size(*Quota.Free));
    return parts.join(", ");
}

} // namespace

std::optional<int64_t> AccountFree(const TSiteQuota& Quota)
{
    // A disk's free space is shared with others, so it says nothing of what this account may still
    // use.
    if (IsDisk(Quota)) return std::nullopt;
    if (Quota.Free) return Quota.Free;
    // An account over its limit has nothing free rather than a negative amount: 12 used of 10
    // gives 0.
    if (Quota.Used && Quota.Limit) return std::max<int64_t>(*Quota.Limit - *Quota.Used, 0);
    return std::nullopt;
}

TUsageLevel UsageLevel(double Percent)
{
    // The critical mark is tested first, as a value beyond it would also pass the test for High.
    if (Percent >= kCriticalUsePercent) return TUsageLevel::Critical;
    if (Percent >= kHighUsePercent) return TUsageLevel::High;
    return TUsageLevel::Normal;
}

TUsageText DescribeUsage(const TSiteQuota& Quota, double FilesBytes)
{
    TUsageText usage;
    const bool disk = IsDisk(Quota);
    // A percentage here has to mean that Used and Limit are both set, as both are dereferenced for
    // the text. 45.5 is shown as 46, 99.6 as 99, and 120.7 as 120.
    if (const std::optional<double> percent = Quota.PercentUsed()) {
        // Whole percents, rounded; but 99.6 % is not yet full.
        const double whole =
            *percent < 100 ? std::min(std::round(*percent), 99.0) : std::floor(*percent);
        usage.Text = QCoreApplication::translate("SiteSpace", "%1 of %2, %3 %")
                         .arg(Size(*Quota.Used), Size(*Quota.Limit))
                         .arg(whole);
    } else {
        usage.Text = Figures(Quota);
    }
    // Added last, so that the label covers both forms of the text, with and without a percentage.
    if (disk) usage.Text = QCoreApplication::translate("SiteSpace", "Disk: %1").arg(usage.Text);

    QStringList tip;
    tip << (disk ? QCoreApplication::translate(
                       "SiteSpace",
                       "The disk the site is on, from %1: its size and free space, shared with "
                       "whatever else it holds, not the account's own quota.")
                 : QCoreApplication::translate(
                       "SiteSpace", "The account's space as the server counts it, from %1."))
               .arg(QString::fromStdString(Quota.Source));
    tip << QCoreApplication::translate("SiteSpace", "Told: %1.").arg(Figures(Quota));
    // The limit is worded only beside a count; a limit told without one is left out.
    if (Quota.InodesUsed)
        tip << (Quota.InodesLimit
                    ? QCoreApplication::translate("SiteSpace",
                                                  "Files and folders counted: %1 of %2.")
                          .arg(*Quota.InodesUsed)
                          .arg(*Quota.InodesLimit)
                    : QCoreApplication::translate("SiteSpace", "Files and folders counted: %1.")
                          .arg(*Quota.InodesUsed));
    tip << QCoreApplication::translate("SiteSpace", "Files on the site: %1.")
               .arg(Size(int64_t(FilesBytes)));
    // The difference is explained only for an account that counts more than the scan found: 5 GB
    // used against 3 GB of files gives 2 GB more. A disk's surplus may belong to others, so it
    // gets no such line.
    if (!disk && Quota.Used && double(*Quota.Used) > FilesBytes)
        tip << QCoreApplication::translate(
                   "SiteSpace",
                   "The host counts %1 more than the files on the site: mail, databases and "
                   "the like, which no scan of the site sees.")
                   .arg(Size(int64_t(double(*Quota.Used) - FilesBytes)));
    usage.Tooltip = tip.join("\n");
    return usage;
}

QString ServerReport(const TSiteQuota& Quota)
{
    const QString source = QString::fromStdString(Quota.Source);
    if (IsDisk(Quota))
        return QCoreApplication::translate(
                   "SiteSpace",
                   "The server's disk: %1 (from %2). These are the file system's figures, not "
                   "your account's quota.")
            .arg(Figures(Quota), source);
    const QString told =
        QCoreApplication::translate("SiteSpace", "The server reports %1 (from %2).")
            .arg(Figures(Quota), source);
    // The hint about zero is added only when there is a free figure for the account, either told
    // or worked out from used and limit.
    if (!AccountFree(Quota)) return told;
    return told + " " +
           QCoreApplication::translate(
               "SiteSpace",
               "With zero here the chart shows the server's free space; an allowance set here "
               "is shown instead.");
}
