// A site's kept scans listed; see ScanHistory.h.
#include "ScanHistory.h"

#include "JsonText.h"
#include "SavedScan.h"
#include "ScanReport.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {

// Reads the seconds as UTC, so the text doesn't depend on the machine's time zone. The zone marks
// are quoted literals in the formats passed in, so a change to another zone here would leave them
// wrong.
std::string TimeText(int64_t Timestamp, const char* Format)
{
    return QDateTime::fromSecsSinceEpoch(Timestamp, Qt::UTC).toString(Format).toStdString();
}

} // namespace

std::vector<TScanHistoryEntry> ReadScanHistory(const TScanArchive& Archive, const std::string& Site)
{
    std::vector<TScanHistoryEntry> history;
    // List returns a vector by value that lives for the whole loop, so its entries can be changed
    // and moved from here.
    for (TArchivedScan& scan : Archive.List(Site)) {
        QFile file(QString::fromStdString(scan.File));
        std::optional<TSiteQuota> quota;
        // A file that won't open leaves quota empty, and the scan is still listed from its index
        // entry.
        if (file.open(QIODevice::ReadOnly)) quota = ReadSavedScanQuota(file);
        // The move comes last because scan.File is needed above to open the file.
        history.push_back({std::move(scan), std::move(quota)});
    }
    return history;
}

void PrintHistory(std::ostream& Out, const std::vector<TScanHistoryEntry>& History, bool Human)
{
    for (const auto& [scan, quota] : History) {
        Out << TimeText(scan.Timestamp, "yyyy-MM-dd HH:mm:ss 'UTC'") << "  "
            << (Human ? HumanSize(scan.Total) : JsonNumber(scan.Total)) << "  " << scan.Files
            << " files";
        // This tests whether the count is known, not its value: a scan with 0 folders still prints
        // "0 folders".
        if (scan.Folders) Out << "  " << *scan.Folders << " folders";
        // There may be no quota, or a quota that gives no percentage; both end as nullopt and
        // print nothing.
        if (const std::optional<double> percent = quota ? quota->PercentUsed() : std::nullopt) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", *percent);
            Out << "  quota " << text << "% used";
        }
        if (scan.Partial) Out << "  partial";
        Out << "\n";
    }
}

void PrintHistoryJson(std::ostream& Out, const std::string& Site,
                      const std::vector<TScanHistoryEntry>& History)
{
    Out << "{\"site\": " << JsonName(Site) << ", \"scans\": [";
    const char* comma = "";
    for (const auto& [scan, quota] : History) {
        Out << comma << "{\"time\": \"" << TimeText(scan.Timestamp, "yyyy-MM-dd'T'HH:mm:ss'Z'")
            << "\", \"total\": " << JsonNumber(scan.Total) << ", \"files\": " << scan.Files
            << ", \"folders\": " << (scan.Folders ? std::to_string(*scan.Folders) : "null")
            << ", \"quota\": " << (quota ? JsonQuota(*quota) : "null")
            << ", \"partial\": " << (scan.Partial ? "true" : "false") << "}";
        comma = ", ";
    }
    Out << "]}\n";
}
