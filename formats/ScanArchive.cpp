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

// Keeps finished scans on disk, one folder per site, each scan a file in ncdu's export format
// beside an index that holds the figures a list of scans needs. Saving reads the index, writes the
// new scan, drops older ones that pass the count or byte limit, and writes the index anew. Listing
// goes by the index alone and opens no scan file, so a scan that is not in the index is not seen.
// Both directions go through the same entry type, so a field added to it needs its key written and
// read.
constexpr const char* kIndexName = "index.json";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The largest folders of Root, largest first; ties by name, so that the order never changes.
std::vector<TTopFolder> TopFoldersOf(const TFolderList& Root)
{
    std::vector<TTopFolder> folders;
    // Only the direct children of Root are looked at. An entry with a child list is a folder, and
    // its stored name has one leading character that is cut off here, as WriteSavedScan does.
    for (size_t i = 0; i < Root.Count(); ++i)
        if (const TFolderData& data = *Root.Objects(i); data.ChildList())
            folders.push_back({std::string(Root.Strings(i).substr(1)), data.Size()});
    std::sort(folders.begin(), folders.end(), [](const TTopFolder& a, const TTopFolder& b) {
        return a.Size != b.Size ? a.Size > b.Size : a.Name < b.Name;
    });
    // Cut only after the sort, so that the folders dropped are the smallest.
    if (folders.size() > TScanArchive::kTopFoldersKept)
        folders.resize(TScanArchive::kTopFoldersKept);
    return folders;
}

QJsonArray TopFoldersJson(const std::vector<TTopFolder>& Folders)
{
    QJsonArray array;
    for (const TTopFolder& folder : Folders)
        array.append(QJsonObject{{"name", Q(folder.Name)}, {"size", folder.Size}});
    return array;
}

// The reverse of TopFoldersJson, in the same order; a missing name reads as empty and a missing
// size as 0.
std::vector<TTopFolder> TopFoldersFrom(const QJsonArray& Array)
{
    std::vector<TTopFolder> folders;
    for (const QJsonValue value : Array) {
        const QJsonObject folder = value.toObject();
        folders.push_back({folder["name"].toString().toStdString(), folder["size"].toDouble()});
    }
    return folders;
}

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
    // An index that cannot be opened, as before the first save, means no scans; one that is not a
    // JSON array also gives an empty list.
    if (!file.open(QIODevice::ReadOnly)) return scans;
    for (const QJsonValue entry : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject scan = entry.toObject();
        const std::string name = scan["file"].toString().toStdString();
        // A name with a slash could lead out of the site's folder, and Save removes files by the
        // path built from it.
        if (name.empty() || name.find('/') != std::string::npos) continue; // not one of ours
        TArchivedScan& kept = scans.emplace_back();
        kept.File = folder + "/" + name;
        kept.Timestamp = scan["timestamp"].toInteger();
        kept.Total = scan["total"].toDouble();
        kept.Files = scan["files"].toInt();
        kept.Partial = scan["partial"].toBool();
        // Left unset without the key, so that an unknown count is told from 0 and WriteIndex
        // leaves it out again.
        if (scan.contains("folders")) kept.Folders = scan["folders"].toInt();
        kept.Seconds = scan["seconds"].toDouble();
        kept.TopFolders = TopFoldersFrom(scan["top_folders"].toArray());
    }
    // The index is written newest first: scans kept within the same second keep its order.
    std::stable_sort(
        scans.begin(), scans.end(),
        [](const TArchivedScan& a, const TArchivedScan& b) { return a.Timestamp > b.Timestamp; });
    return scans;
}

void TScanArchive::WriteIndex(const std::string& Site,
                              const std::vector<TArchivedScan>& Scans) const
{
    QJsonArray index;
    for (const TArchivedScan& scan : Scans) {
        QJsonObject entry{{"file", QFileInfo(Q(scan.File)).fileName()},
                          {"timestamp", qint64(scan.Timestamp)},
                          {"total", scan.Total},
                          {"files", scan.Files},
                          {"partial", scan.Partial}};
        // What an older index lacks stays out, rather than be written as if it were known.
        if (scan.Folders) entry["folders"] = *scan.Folders;
        // A duration of 0 is left out and reads back as 0.
        if (scan.Seconds > 0) entry["seconds"] = scan.Seconds;
        if (!scan.TopFolders.empty()) entry["top_folders"] = TopFoldersJson(scan.TopFolders);
        index.append(entry);
    }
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
                                 int64_t Timestamp, double Seconds,
                                 const std::optional<TSiteQuota>& Quota)
{
    const std::string folder = SiteFolder(Site);
    if (!QDir().mkpath(Q(folder)))
        throw std::runtime_error("Could not make the folder of kept scans " + folder);
    std::vector<TArchivedScan> scans = List(Site);
    // Two scans kept within a second (two jobs at once) are both kept, the later as "-2".
    const std::string stamp = QDateTime::fromSecsSinceEpoch(Timestamp, Qt::UTC)
                                  .toString("yyyy-MM-ddTHH-mm-ssZ")
                                  .toStdString();
    std::string file = folder + "/" + stamp + ".json";
    // Compares whole paths, which List builds from the same folder and separator as here.
    const auto listed = [&scans](const std::string& name) {
        return std::any_of(scans.begin(), scans.end(),
                           [&](const TArchivedScan& scan) { return scan.File == name; });
    };
    // With the plain stamp and "-2" both listed, the third scan of that second gets "-3".
    for (int taken = 2; listed(file); ++taken)
        file = folder + "/" + stamp + "-" + std::to_string(taken) + ".json";
    const TArchivedScan saved{file,         Timestamp,        Root.Total, Root.FileCount,
                              Root.Partial, Root.FolderCount, Seconds,    TopFoldersOf(Root)};
    // Written before any older scan is removed or the index touched: a failure here leaves the
    // kept scans as they were. The header's cluster size stays at its default of 4096, so a
    // 1000-byte file that counts as one gets a "dsize" of 3048.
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

    // Put first whatever its timestamp, so that the limits below cannot drop the scan just saved.
    scans.insert(scans.begin(), saved);
    // The newest first: older ones go once the count or the size budget is passed.
    std::vector<TArchivedScan> kept;
    uint64_t bytesKept = 0;
    for (const TArchivedScan& scan : scans) {
        const uint64_t size = uint64_t(QFileInfo(Q(scan.File)).size());
        // The first scan stays even when it alone passes the budget. Each later one is tested by
        // itself: with a budget of 100 and sizes 60, 50 and 30, the 50 goes and the 30 stays, if
        // the count allows it.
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
