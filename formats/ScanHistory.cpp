// A site's kept scans listed; see ScanHistory.h.
#include "ScanHistory.h"

#include "JsonStream.h"
#include "JsonText.h"
#include "ScanReport.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {

using TPiece = TJsonStream::TPiece;

std::string TimeText(int64_t Timestamp, const char* Format)
{
    return QDateTime::fromSecsSinceEpoch(Timestamp, Qt::UTC).toString(Format).toStdString();
}

// The quota object whose start has been read.
TSiteQuota QuotaFrom(TJsonStream& In)
{
    TSiteQuota quota;
    while (In.Next() != TPiece::ObjectEnd) {
        const std::string key = In.Text();
        const TPiece piece = In.Next();
        const std::string text = In.Text();
        In.Skip(piece);
        if (key == "source" && piece == TPiece::String) quota.Source = text;
        for (auto [name, figure] :
             {std::pair{"used", &quota.Used}, std::pair{"limit", &quota.Limit},
              std::pair{"free", &quota.Free}}) {
            long long value = 0;
            if (key == name && piece == TPiece::Number &&
                std::sscanf(text.c_str(), "%lld", &value) == 1)
                *figure = value;
        }
    }
    return quota;
}

} // namespace

std::optional<TSiteQuota> ReadHeaderQuota(QIODevice& In)
{
    TJsonStream in(In);
    try {
        if (in.Next() != TPiece::ArrayStart) return std::nullopt;
        for (int i = 0; i < 2; ++i)
            in.Skip(in.Next());
        if (in.Next() != TPiece::ObjectStart) return std::nullopt;
        while (in.Next() != TPiece::ObjectEnd) {
            const std::string key = in.Text();
            const TPiece piece = in.Next();
            if (key == "quota" && piece == TPiece::ObjectStart) return QuotaFrom(in);
            in.Skip(piece);
        }
    } catch (const EJsonSyntax&) {
    }
    return std::nullopt;
}

std::vector<TScanHistoryEntry> ReadScanHistory(const TScanArchive& Archive, const std::string& Site)
{
    std::vector<TScanHistoryEntry> history;
    for (TArchivedScan& scan : Archive.List(Site)) {
        QFile file(QString::fromStdString(scan.File));
        std::optional<TSiteQuota> quota;
        if (file.open(QIODevice::ReadOnly)) quota = ReadHeaderQuota(file);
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
        if (scan.Folders) Out << "  " << *scan.Folders << " folders";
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
