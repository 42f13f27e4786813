// SPDX-License-Identifier: GPL-3.0-or-later
// Saved scans in ncdu's export format; see SavedScan.h.
#include "SavedScan.h"

#include "JsonText.h"
#include "NameText.h"
#include "TreeWalk.h"
#include "WalkRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// A link's st_mode as ncdu's extended export writes it: the type bits of a link, the
// permissions every link has. Without it, "notreg" says only that an entry is no regular file.
constexpr qint64 kLinkMode = 0120777;
constexpr qint64 kTypeBits = 0170000;

// ncdu's extended field for the time of the last change, where the site gave one.
void WriteTime(std::ostream& Out, const TFolderData* Data)
{
    if (Data && Data->HasTime()) Out << ", \"mtime\": " << Data->Time();
}

// A file, a link or another entry that is not a folder, with its disk size.
void WriteFileInfo(std::ostream& Out, std::string_view Name, const TFolderData& Data,
                   double Allowance)
{
    Out << "{\"name\": " << JsonName(Name) << ", \"asize\": " << JsonNumber(Data.Size)
        << ", \"dsize\": " << JsonNumber(Data.Size + Allowance);
    WriteTime(Out, &Data);
    if (Data.Kind != TEntryKind::File) Out << ", \"notreg\": true";
    if (Data.Kind == TEntryKind::Link) Out << ", \"mode\": " << kLinkMode;
    Out << "}";
}

void WriteFolderInfo(std::ostream& Out, std::string_view Name, const TFolderList& Folder,
                     const TFolderData* Data)
{
    // A listing gives a folder no size of its own: ncdu adds its entries up itself.
    Out << "[{\"name\": " << JsonName(Name) << ", \"asize\": 0, \"dsize\": 0";
    WriteTime(Out, Data);
    if (Folder.ReadError()) Out << ", \"read_error\": true";
    Out << "}";
}

TEntryKind KindOf(const QJsonObject& info)
{
    if (!info.value("notreg").toBool()) return TEntryKind::File;
    return (info.value("mode").toInteger() & kTypeBits) == (kLinkMode & kTypeBits)
               ? TEntryKind::Link
               : TEntryKind::Other;
}

// The value as the file wrote it, for a refusal.
std::string ValueText(const QJsonValue& Value)
{
    if (Value.isArray()) return "an array";
    if (Value.isObject()) return "an object";
    return QJsonDocument(QJsonArray{Value})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

// A size the file gives ("asize", "dsize"): a whole number of bytes from 0 up to what 64 bits
// hold. Anything else is a file damaged or made by hand, refused rather than read as 0; Where
// is the entry's path in the file. Missing, it is 0, as ncdu leaves out a size of 0.
qint64 SizeOf(const QJsonObject& Info, const char* Field, const std::string& Where)
{
    const QJsonValue value = Info.value(QLatin1String(Field));
    if (value.isUndefined()) return 0;
    // The JSON reader keeps a whole number within 64 bits exact; a fraction, or one beyond
    // 2^63 (a double), converts to none and gives the -1 that no size is.
    const qint64 size = value.isDouble() ? value.toInteger(-1) : -1;
    if (size < 0)
        throw ESavedScanError(Where + ": " + Field + " " + ValueText(value) + " is not a size");
    return size;
}

// Every size of an entry checked, its "asize" returned.
qint64 CheckedSize(const QJsonObject& Info, const std::string& Where)
{
    SizeOf(Info, "dsize", Where);
    return SizeOf(Info, "asize", Where);
}

// The folders of a saved scan as a site that the walk lists, one entry per element: the tree
// read back is built, sorted, summed and bounded exactly as a scanned one.
class TSavedSite {
public:
    TSavedSite(std::string RootPath, QJsonArray Root)
    {
        Waiting.emplace(std::move(RootPath), Root);
    }

    TListResult List(const std::string& Folder, const TFolderLister::TEntryEvent& OnEntry)
    {
        const auto found = Waiting.find(Folder);
        // Not there: a second folder of the same name, whose path the first one took.
        if (found == Waiting.end()) return {kSavedReadError};
        const QJsonArray folder = std::move(found->second);
        Waiting.erase(found); // each folder is listed once
        const bool readError = folder.at(0).toObject().value("read_error").toBool();
        if (readError && folder.size() == 1) return {kSavedReadError};
        TListResult result;
        for (qsizetype i = 1; i < folder.size(); ++i) {
            const QJsonValue element = folder.at(i);
            const QJsonObject info =
                element.isArray() ? element.toArray().at(0).toObject() : element.toObject();
            const std::string name = info.value("name").toString().toStdString();
            if ((!element.isArray() && !element.isObject()) || name.empty()) {
                ++result.Unreadable;
                continue;
            }
            const std::string where = Folder + name;
            const qint64 size = CheckedSize(info, where);
            TEntry entry{name, element.isArray() ? TEntryKind::Folder : KindOf(info)};
            // An entry that would stand for its own folder or the one above is nothing that
            // was ever scanned: reading it would merge or drop what it holds.
            if (name == "." || name == "..")
                throw ESavedScanError(where + ": " + (element.isArray() ? "a folder" : "a file") +
                                      " cannot be named " + name);
            if (element.isArray()) {
                // The walk never enters a folder of such a name, so none waits for it.
                if (!IsUnsafeFolderName(name))
                    Waiting.emplace(Folder + name + "/", element.toArray());
            } else {
                entry.Size = size;
            }
            if (info.contains("mtime")) {
                entry.HasTime = true;
                entry.Time = info.value("mtime").toInteger();
            }
            OnEntry(entry);
        }
        if (readError) ++result.Unreadable; // read in part: the rest is unknown
        return result;
    }

private:
    // The folders met in a listing and not listed yet, by path.
    std::map<std::string, QJsonArray> Waiting;
};

class TSavedSiteLister : public TFolderLister {
public:
    explicit TSavedSiteLister(TSavedSite& Site) : Site(Site) {}
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        return Site.List(Folder, OnEntry);
    }
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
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
    WriteFolderInfo(Out, Root.RootName(), Root, nullptr);
    WalkTree(Root, {[&](const TTreeVisit& visit) {
                        const std::string_view name = visit.List.Strings(visit.Index);
                        const TFolderData& data = visit.Data();
                        Out << ",\n";
                        if (data.ChildList) {
                            WriteFolderInfo(Out, name.substr(1), *data.ChildList, &data);
                            return true;
                        }
                        WriteFileInfo(Out, name, data, allowance);
                        return false;
                    },
                    [&](const TFolderList&, size_t) { Out << "]"; }});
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
    CheckedSize(tree.at(0).toObject(), rootName.toStdString());

    Root.SetRoot(rootName.toStdString());
    TSavedSite site(Root.Path(), tree);
    TScanOptions options;
    options.Lister = [&site] { return std::make_unique<TSavedSiteLister>(site); };
    const std::atomic<bool> never{false};
    Root.Scan(never, options);
}
