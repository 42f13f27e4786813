// TScanArchive; see ScanArchive.h.
#include "ScanArchive.h"

#include "SavedScan.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <stdexcept>

namespace {

constexpr const char* kIndexName = "index.json";

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TScanArchive::TScanArchive(std::string Folder) : Folder(std::move(Folder)) {}

std::string TScanArchive::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        .append("/Orvanta/scans")
        .toStdString();
}

// A site's folder name: its text with every character a file name should not hold escaped.
std::string TScanArchive::SiteFolder(const std::string& Site) const
{
    const QByteArray safe =
        QByteArray::fromStdString(Site).toPercentEncoding("@:[]", QByteArray(), '%');
    return Folder + "/" + (safe.isEmpty() ? std::string("_") : safe.toStdString());
}

std::vector<TArchivedScan> TScanArchive::List(const std::string& Site) const
{
    const std::string folder = SiteFolder(Site);
    QFile file(Q(folder + "/" + kIndexName));
    std::vector<TArchivedScan> scans;
    if (!file.open(QIODevice::ReadOnly)) return scans;
    for (const QJsonValue entry : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject scan = entry.toObject();
        const std::string name = scan["file"].toString().toStdString();
        if (name.empty() || name.find('/') != std::string::npos) continue; // not one of ours
        scans.push_back({folder + "/" + name, scan["timestamp"].toInteger(),
                         scan["total"].toDouble(), scan["files"].toInt(),
                         scan["partial"].toBool()});
    }
    std::sort(scans.begin(), scans.end(), [](const TArchivedScan& a, const TArchivedScan& b) {
        return a.Timestamp > b.Timestamp;
    });
    return scans;
}

void TScanArchive::WriteIndex(const std::string& Site,
                              const std::vector<TArchivedScan>& Scans) const
{
    QJsonArray index;
    for (const TArchivedScan& scan : Scans)
        index.append(QJsonObject{{"file", QFileInfo(Q(scan.File)).fileName()},
                                 {"timestamp", qint64(scan.Timestamp)},
                                 {"total", scan.Total},
                                 {"files", scan.Files},
                                 {"partial", scan.Partial}});
    const QByteArray text = QJsonDocument(index).toJson();
    try {
        WriteFileWhole(SiteFolder(Site) + "/" + kIndexName,
                       [&](std::ostream& out) { out.write(text.data(), text.size()); });
    } catch (const EFileWriteError& error) {
        throw std::runtime_error(std::string("Could not write the index of kept scans: ") +
                                 error.what());
    }
}

TArchivedScan TScanArchive::Save(const std::string& Site, const TFolderList& Root,
                                 int64_t Timestamp, const std::optional<TSiteQuota>& Quota)
{
    const std::string folder = SiteFolder(Site);
    if (!QDir().mkpath(Q(folder)))
        throw std::runtime_error("Could not make the folder of kept scans " + folder);
    const QString stamp =
        QDateTime::fromSecsSinceEpoch(Timestamp, Qt::UTC).toString("yyyy-MM-ddTHH-mm-ssZ");
    const TArchivedScan saved{folder + "/" + stamp.toStdString() + ".json", Timestamp, Root.Total,
                              Root.FileCount, Root.Partial};
    try {
        WriteFileWhole(saved.File, [&](std::ostream& out) {
            WriteSavedScan(out, Root,
                           {.ProgramName = "orvanta",
                            .ProgramVersion = ProgramVersion,
                            .Timestamp = Timestamp,
                            .Quota = Quota});
        });
    } catch (const EFileWriteError& error) {
        throw std::runtime_error("Could not keep the scan in " + saved.File + ": " + error.what());
    }

    std::vector<TArchivedScan> scans = List(Site);
    std::erase_if(scans, [&](const TArchivedScan& scan) { return scan.File == saved.File; });
    scans.insert(scans.begin(), saved);
    // The newest first: older ones go once the count or the size budget is passed.
    std::vector<TArchivedScan> kept;
    uint64_t bytesKept = 0;
    for (const TArchivedScan& scan : scans) {
        const uint64_t size = uint64_t(QFileInfo(Q(scan.File)).size());
        if (!kept.empty() && (kept.size() >= Keep || bytesKept + size > BudgetBytes)) {
            QFile::remove(Q(scan.File));
            continue;
        }
        kept.push_back(scan);
        bytesKept += size;
    }
    WriteIndex(Site, kept);
    return saved;
}
