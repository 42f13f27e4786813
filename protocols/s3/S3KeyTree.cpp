// From keys to folders; see S3KeyTree.h.
#include "S3KeyTree.h"

#include <optional>

// Walks Rest one name at a time, making each folder on the way: "a/b/c.txt" puts folder "a" in "",
// folder "b" in "a/" and file "c.txt" in "a/b/".
void TS3KeyTree::Add(std::string_view Rest, int64_t Size, bool HasTime, int64_t Time)
{
    std::string path;
    TFolder* folder = &Folders[path];
    for (size_t slash; (slash = Rest.find('/')) != std::string_view::npos;) {
        const std::string_view name = Rest.substr(0, slash);
        if (name.empty()) {
            ++folder->Unreadable;
            return;
        }
        folder->Entries[std::string(name)] = {TEntryKind::Folder, 0, false, 0};
        path.append(name).append("/");
        // The pointer stays valid as folders are added, because std::map does not move its
        // elements.
        folder = &Folders[path];
        Rest.remove_prefix(slash + 1);
    }
    // Nothing is left after a folder marker or for the prefix itself; the loop has already made
    // the folder.
    if (Rest.empty()) {
        if (Size > 0) ++folder->Unreadable;
        return;
    }
    folder->Entries[std::string(Rest)] = {TEntryKind::File, Size, HasTime, Time};
}

void TS3KeyTree::AddPage(const TS3Page& Page, const std::string& Prefix)
{
    const auto below = [&](const std::string& Key) -> std::optional<std::string_view> {
        if (Key.compare(0, Prefix.size(), Prefix) != 0) return std::nullopt;
        return std::string_view(Key).substr(Prefix.size());
    };
    for (const TS3Object& object : Page.Objects) {
        const auto rest = below(object.Key);
        // "/" starts with an empty name, so Add counts a key from outside the prefix as unreadable
        // in the top folder.
        Add(rest ? *rest : "/", rest ? object.Size : 0, object.HasTime, object.Time);
    }
    for (const std::string& prefix : Page.Prefixes) {
        const auto rest = below(prefix);
        Add(rest ? *rest : "/", 0, false, 0);
    }
}

uint32_t TS3KeyTree::Hand(const TFolder& Folder, const TFolderLister::TEntryEvent& OnEntry)
{
    for (const auto& [name, item] : Folder.Entries)
        OnEntry({name, item.Kind, item.Size, item.HasTime, item.Time});
    return Folder.Unreadable;
}

uint32_t TS3KeyTree::ListTop(const TFolderLister::TEntryEvent& OnEntry) const
{
    const auto top = Folders.find("");
    return top == Folders.end() ? 0 : Hand(top->second, OnEntry);
}

// The map's order names a parent before its subfolders, since "a/" sorts before "a/b/", and the
// top folder "" first.
void TS3KeyTree::Emit(const std::string& Below, const TFolderLister::TTreeEvents& Events) const
{
    for (const auto& [path, folder] : Folders) {
        Events.OnFolder(Below + path);
        for (uint32_t i = Hand(folder, Events.OnEntry); i > 0; --i)
            Events.OnUnreadable();
    }
}
