// SPDX-License-Identifier: GPL-3.0-or-later
// Saved scans in ncdu's export format; see SavedScan.h.
#include "SavedScan.h"

#include "FtpUtils.h"
#include "JsonText.h"
#include "NameText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <vector>

namespace {

void WriteFolderInfo(std::ostream& Out, std::string_view Name, const TFolderList& Folder)
{
    // A listing gives a folder no size of its own: ncdu adds its entries up itself.
    Out << "[{\"name\": " << JsonName(Name) << ", \"asize\": 0, \"dsize\": 0";
    if (Folder.ReadError()) Out << ", \"read_error\": true";
    Out << "}";
}

// The longest name a listing line hands back whole (the parser keeps 999 characters of it).
constexpr int kMaxLineNameBytes = 999;
// A line the listing parser counts as unreadable: its size is not a number.
constexpr std::string_view kUnreadableLine = "-rw-r--r-- 1 saved scan ? Jan 1 2000 ?";

bool FitsInLine(const QByteArray& Name)
{
    return !Name.isEmpty() && Name.size() <= kMaxLineNameBytes && !Name.contains('\r') &&
           !Name.contains('\n') && !Name.contains('\0');
}

// The folders of a saved scan as a site that the walk lists, one Unix listing line per entry:
// the tree read back is built, sorted, summed and bounded exactly as a scanned one.
class TSavedSite {
public:
    TSavedSite(std::string RootPath, QJsonArray Root)
    {
        Waiting.emplace(std::move(RootPath), Root);
    }

    TListResult List(const std::string& Folder, const TFolderLister::TLineEvent& OnLine)
    {
        const auto found = Waiting.find(Folder);
        // Not there: a second folder of the same name, whose path the first one took.
        if (found == Waiting.end()) return {kSavedReadError};
        const QJsonArray folder = std::move(found->second);
        Waiting.erase(found); // each folder is listed once
        const bool readError = folder.at(0).toObject().value("read_error").toBool();
        if (readError && folder.size() == 1) return {kSavedReadError};
        for (qsizetype i = 1; i < folder.size(); ++i) {
            const QJsonValue entry = folder.at(i);
            const QJsonObject info =
                entry.isArray() ? entry.toArray().at(0).toObject() : entry.toObject();
            const QByteArray name = info.value("name").toString().toUtf8();
            if ((!entry.isArray() && !entry.isObject()) || !FitsInLine(name)) {
                OnLine(kUnreadableLine);
                continue;
            }
            const std::string nameText = name.toStdString();
            if (entry.isArray()) {
                // The walk never enters a folder of such a name, so none waits for it.
                if (!IsUnsafeFolderName(nameText))
                    Waiting.emplace(Folder + nameText + "/", entry.toArray());
                OnLine("drwxr-xr-x 1 saved scan 0 Jan 1 2000 " + nameText);
            } else {
                const qint64 size = info.value("asize").toInteger();
                OnLine("-rw-r--r-- 1 saved scan " + std::to_string(size) + " Jan 1 2000 " +
                       nameText);
            }
        }
        if (readError) OnLine(kUnreadableLine); // read in part: the rest is unknown
        return {};
    }

private:
    // The folders met in a listing and not listed yet, by path.
    std::map<std::string, QJsonArray> Waiting;
};

class TSavedSiteLister : public TFolderLister {
public:
    explicit TSavedSiteLister(TSavedSite& Site) : Site(Site) {}
    TListResult List(const std::string& Folder, const TLineEvent& OnLine) override
    {
        return Site.List(Folder, OnLine);
    }
    TListResult ListRecursive(const std::string&, const TLineEvent&) override
    {
        return {"not offered by a saved scan"};
    }
    bool HasLoggedIn() const override { return true; }

private:
    TSavedSite& Site;
};

} // namespace

void WriteSavedScan(std::ostream& Out, const TFolderList& Root, const TSavedScanHeader& Header)
{
    const double allowance = Header.ClusterSize * 0.5;
    Out << "[1, 2, {\"progname\": " << JsonName(Header.ProgramName)
        << ", \"progver\": " << JsonName(Header.ProgramVersion)
        << ", \"timestamp\": " << Header.Timestamp << "},\n";
    WriteFolderInfo(Out, Root.Path(), Root);
    // Level by level: a tree is as deep as the server made it.
    struct TLevel {
        const TFolderList* List;
        size_t Next = 0;
    };
    std::vector<TLevel> levels{{&Root}};
    while (!levels.empty()) {
        TLevel& level = levels.back();
        if (level.Next == level.List->Count()) {
            Out << "]";
            levels.pop_back();
            continue;
        }
        const size_t i = level.Next++;
        const std::string_view name = level.List->Strings(i);
        if (name == "..") continue;
        const TFolderData& data = *level.List->Objects(i);
        Out << ",\n";
        if (data.ChildList) {
            WriteFolderInfo(Out, name.substr(1), *data.ChildList);
            levels.push_back({data.ChildList.get()});
        } else {
            Out << "{\"name\": " << JsonName(name) << ", \"asize\": " << JsonNumber(data.Size)
                << ", \"dsize\": " << JsonNumber(data.Size + allowance)
                << (name.find(" -> ") != std::string_view::npos ? ", \"notreg\": true}" : "}");
        }
    }
    Out << "]\n";
}

void ReadSavedScan(const QByteArray& Json, TFolderList& Root)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(Json, &parseError);
    if (document.isNull())
        throw ESavedScanError("not a saved scan: " + parseError.errorString().toStdString() +
                              " at byte " + std::to_string(parseError.offset));
    const QJsonArray top = document.array();
    if (top.size() < 4 || !top.at(3).isArray())
        throw ESavedScanError("not a saved scan: no [major, minor, metadata, tree] array");
    if (top.at(0).toInteger(-1) != 1)
        throw ESavedScanError("a saved scan of format version " +
                              std::to_string(top.at(0).toInteger(-1)) + "; this reads version 1");
    const QJsonArray tree = top.at(3).toArray();
    const QString rootName = tree.at(0).toObject().value("name").toString();
    if (rootName.isEmpty()) throw ESavedScanError("not a saved scan: its top folder has no name");

    Root.SetRoot(rootName.toStdString());
    TSavedSite site(Root.Path(), tree);
    TScanOptions options;
    options.Lister = [&site] { return std::make_unique<TSavedSiteLister>(site); };
    const std::atomic<bool> never{false};
    Root.Scan(never, options);
}
