// TMemorySite; see MemorySite.h.
#include "MemorySite.h"

#include "FolderTree.h"
#include "FtpListingParser.h"
#include "NameOrder.h"
#include "NameText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Turns a JSON script into a map of folders and answers a scan's listing requests from it, without
// a network. ScanMemorySite builds the site and passes its lister factory to the scan; a lister
// then notes the requested folder, looks it up and feeds its lines to the listing parser, which
// reports entries through the callback. Listers refer to the site and share its record of listed
// folders, which a mutex guards.
class TMemoryLister : public TFolderLister {
public:
    explicit TMemoryLister(const TMemorySite& Site) : Site(Site) {}
    // The script's lines read as an FTP client reads them.
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        // The map's keys end in "/", so "/x" is looked up as "/x/" and "/" stays as it is. Folder
        // must not be empty, as back() needs a character.
        const std::string path = Folder.back() == '/' ? Folder : Folder + "/";
        // Noted before the lookup, so unknown and refused folders are in the record too.
        Site.NoteListed(path);
        const auto found = Site.Folders.find(path);
        if (found == Site.Folders.end()) return {"550 No such folder"};
        if (!found->second.Refusal.empty()) return {found->second.Refusal};
        TListingEntries entries(OnEntry);
        for (const std::string& line : found->second.Lines)
            entries.Line(line);
        return {{}, entries.Unreadable};
    }
    // Like a server without "LIST -R": the scan lists folder by folder.
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
    {
        return {"501 Options not supported"};
    }
    bool HasLoggedIn() const override { return true; }

private:
    const TMemorySite& Site;
};

} // namespace

TMemorySite::TMemorySite(const std::string& scriptJson)
{
    const QJsonObject folders =
        QJsonDocument::fromJson(QByteArray::fromStdString(scriptJson))["folders"].toObject();
    // Text that is not JSON also ends up as an empty object here, so a broken script throws
    // instead of passing for an empty site.
    if (folders.isEmpty()) throw std::invalid_argument("a memory site needs \"folders\"");
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        TFolder& folder = Folders[it.key().toStdString()];
        const QJsonObject script = it.value().toObject();
        for (const QJsonValue line : script["lines"].toArray())
            folder.Lines.push_back(line.toString().toStdString());
        // Without "list" this is empty, which List takes as no refusal. With it, the folder's
        // lines are not sent.
        folder.Refusal = script["list"].toString().toStdString();
    }
}

TListerFactory TMemorySite::Listers() const
{
    return [this] { return std::make_unique<TMemoryLister>(*this); };
}

std::vector<std::string> TMemorySite::Listed() const
{
    const std::lock_guard held(ListedLock);
    // The copy is made while the lock is held, so the caller's list stays fixed while other
    // threads add to the record.
    return ListedFolders;
}

void TMemorySite::NoteListed(const std::string& Folder) const
{
    const std::lock_guard held(ListedLock);
    ListedFolders.push_back(Folder);
}

void ScanMemorySite(const std::string& ScriptJson, TFolderList& Root)
{
    SetNameOrder(&SortNamesForPeople);
    const TMemorySite site(ScriptJson);
    TScanOptions options;
    options.Lister = site.Listers();
    Root.SetRoot("/");
    const std::atomic<bool> stop{false};
    Root.Scan(stop, options);
}
