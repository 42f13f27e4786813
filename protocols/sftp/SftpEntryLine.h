// An SFTP entry as the line of a Unix listing, the form every lister hands the listing parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TSftpEntryKind { File, Folder, Link };

// "drwxr-xr-x 1 - - 0 Jan 1 1970 name": the parser reads the type, the size and the name; the
// fields it skips hold placeholders. A link names its target after " -> ", as FTP servers
// list one, so that the same site gives the same tree over either protocol.
inline std::string SftpEntryLine(TSftpEntryKind Kind, uint64_t Size, std::string_view Name,
                                 std::string_view LinkTarget = {})
{
    std::string line = Kind == TSftpEntryKind::Folder ? "drwxr-xr-x 1 - - "
                       : Kind == TSftpEntryKind::Link ? "lrwxrwxrwx 1 - - "
                                                      : "-rw-r--r-- 1 - - ";
    line += std::to_string(Kind == TSftpEntryKind::Folder ? 0 : Size);
    line += " Jan 1 1970 ";
    line += Name;
    if (Kind == TSftpEntryKind::Link && !LinkTarget.empty()) {
        line += " -> ";
        line += LinkTarget;
    }
    return line;
}
