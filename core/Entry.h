// One entry of a folder as a site lists it: the record every lister hands the walk, whatever
// the protocol or file it comes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TEntryKind : uint8_t { File, Folder, Link, Other };

struct TEntry {
    // The bytes the site gives. A link is named as an FTP listing shows it, "name -> target",
    // by every protocol, so that one site gives one tree over each.
    std::string_view Name;
    TEntryKind Kind = TEntryKind::File;
    int64_t Size = 0; // bytes; a folder's own size is not counted
    // The time of the last change, in seconds since 1970 (UTC where the site says which zone),
    // where the site gives one.
    bool HasTime = false;
    int64_t Time = 0;
    // One more name of a file that the scan has met under an earlier name (a hard link): its
    // Size is the file's, but the tree counts the file once, at that earlier name.
    bool HardLinkRepeat = false;
};

// The kind "ls -l" and find's "%y" write as a letter: d, l, then c, b, p and s for devices,
// pipes and sockets; any other letter is a file.
inline TEntryKind KindOfTypeLetter(char Letter)
{
    switch (Letter) {
    case 'd':
        return TEntryKind::Folder;
    case 'l':
        return TEntryKind::Link;
    case 'c':
    case 'b':
    case 'p':
    case 's':
        return TEntryKind::Other;
    default:
        return TEntryKind::File;
    }
}

// A time as the tree keeps it: 32-bit seconds since 1970, until 2106, and none before 1970.
inline uint32_t StoredTime(int64_t SecondsSince1970)
{
    constexpr int64_t kLatest = UINT32_MAX;
    return static_cast<uint32_t>(SecondsSince1970 < 0         ? 0
                                 : SecondsSince1970 > kLatest ? kLatest
                                                              : SecondsSince1970);
}

// A link's name as every lister gives it: "name -> target", or the name alone where the
// target could not be read.
inline std::string LinkName(std::string_view Name, std::string_view Target)
{
    std::string name(Name);
    if (!Target.empty()) name.append(" -> ").append(Target);
    return name;
}
