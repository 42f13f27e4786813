// The whole tree below a folder from one command run on the server: "find" lists it, and its
// answer is handed on folder by folder, as a lister's recursive listing is.
#pragma once

#include "FolderLister.h"
#include "ScanLimits.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The command for the login shell: the start folder's entries, a mark, then every entry below
// it, each as "type size time device inode links path" and its link target, ended by NULs. Nothing
// when Folder holds a character that some login shell would not keep literal inside single quotes
// (a backslash,
// "!" or a control character): the folder is then listed by SFTP alone.
std::optional<std::string> FindCommand(const std::string& Folder);

// Takes the command's output in pieces of any size and hands on the folders and their entries:
// the start folder first, then each folder as soon as find has gone past it, so that only the
// entries of the folders on the way down are held. What the answer costs is counted as it
// grows, before anything is held: its bytes as they arrive, and the fixed size of each entry
// and open folder it makes. Past MaxBytes the reader refuses the rest. A file of several hard
// links counts once, as du counts it: each name after the first that find prints, of those the
// walk takes, is handed on marked as a repeat.
class TFindListingReader {
public:
    explicit TFindListingReader(TFolderLister::TTreeEvents Events,
                                size_t MaxBytes = kMaxListingBytes);
    // False once the reader takes no more: the output is not what the command prints, or it
    // costs more than MaxBytes (TooLarge).
    bool Feed(std::string_view Bytes);
    // False when the output was not whole, not what the command prints, or too large.
    bool Finish();
    bool TooLarge() const { return OverBound; }
    // What the reader holds now: the record under way, the open folders' entries and the files
    // of several links seen.
    size_t HeldBytes() const;

private:
    struct TFound {
        std::string Name;
        TEntryKind Kind;
        bool HardLinkRepeat; // beside Kind, in what would be padding
        int64_t Size;
        int64_t Time;
        TEntry Entry() const { return {Name, Kind, Size, true, Time, HardLinkRepeat}; }
    };
    struct TSection {
        std::string Path; // below the start folder, without a "/" at either end
        // A deque grows in small blocks: what it holds stays close to what is counted.
        std::deque<TFound> Entries;
        size_t Bytes = 0;  // held for the path and the entries
        bool Taken = true; // by the walk, its entries with it (TTreeEvents::Taken)
    };
    bool Charge(size_t Bytes);
    void EndField();
    void Record(std::string_view Entry, std::string_view LinkTarget);
    void EndSectionsBelow(std::string_view Parent);
    using TFileId = std::pair<int64_t, int64_t>; // the device, then the inode
    bool CountOnce(std::string_view Parent, const TFileId& Id, int64_t Links, TFound& Found);
    bool Taken(std::string_view Parent, const TFound& Found) const;
    void EndSection();

    TFolderLister::TTreeEvents Events;
    const size_t MaxBytes;
    size_t Cost = 0;
    std::string Field;                     // output not yet ended by a NUL
    std::optional<std::string> EntryField; // a record's first field, while its second comes
    bool SecondPass = false;               // past the mark: every entry, by folder
    bool Broken = false;
    bool OverBound = false;
    std::vector<TSection> Open; // the folders from the start folder's child down
    size_t SectionBytes = 0;    // what Open holds
    // The (device, inode) of every file of several hard links handed on so far.
    std::set<TFileId> SeenFiles;
};
