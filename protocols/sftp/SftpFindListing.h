// The whole tree below a folder from one command run on the server: "find" lists it, and its
// answer is handed on folder by folder, as a lister's recursive listing is.
#pragma once

#include "FolderLister.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command for the login shell: the start folder's entries, a mark, then every entry below
// it, each as "type size time path" and its link target, ended by NULs. Nothing when Folder holds a
// character that some login shell would not keep literal inside single quotes (a backslash,
// "!" or a control character): the folder is then listed by SFTP alone.
std::optional<std::string> FindCommand(const std::string& Folder);

// Takes the command's output in pieces of any size and hands on the folders and their entries:
// the start folder first, then each folder as soon as find has gone past it, so that only the
// entries of the folders on the way down are held.
class TFindListingReader {
public:
    explicit TFindListingReader(TFolderLister::TTreeEvents Events);
    void Feed(std::string_view Bytes);
    // False when the output was not whole or not what the command prints.
    bool Finish();

private:
    struct TFound {
        std::string Name;
        TEntryKind Kind;
        int64_t Size;
        int64_t Time;
        TEntry Entry() const { return {Name, Kind, Size, true, Time}; }
    };
    struct TSection {
        std::string Path; // below the start folder, without a "/" at either end
        std::vector<TFound> Entries;
    };
    void Record(std::string_view Entry, std::string_view LinkTarget);
    void EndSectionsBelow(std::string_view Parent);
    void EndSection();

    TFolderLister::TTreeEvents Events;
    std::string Pending; // output not yet split at a NUL
    std::vector<std::string> Fields;
    bool SecondPass = false; // past the mark: every entry, by folder
    bool Broken = false;
    std::vector<TSection> Open; // the folders from the start folder's child down
};
