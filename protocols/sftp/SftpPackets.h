// The few SFTP version 3 messages a listing uses, written and read as bytes: the requests
// that open, read and close a folder and read a link, and the status, handle and name replies;
// and OpenSSH's statvfs extension, for the space of the file system.
#pragma once

#include "Entry.h"
#include "SiteQuota.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum TSftpType : uint8_t {
    kSftpInit = 1,
    kSftpVersion = 2,
    kSftpClose = 4,
    kSftpOpenDir = 11,
    kSftpReadDir = 12,
    kSftpReadLink = 19,
    kSftpStatus = 101,
    kSftpHandle = 102,
    kSftpName = 104,
    kSftpExtended = 200,
    kSftpExtendedReply = 201,
};
inline constexpr uint32_t kSftpEofCode = 1;
// OpenSSH's server sends at most 256 KiB in one message; a larger one is not a server's.
inline constexpr uint32_t kMaxSftpPacket = 1024 * 1024;
// The most requests a listing has waiting for their answers at once.
inline constexpr size_t kMaxRequestsAtOnce = 64;

// A length-prefixed string, as every path, handle and name is sent.
std::string SftpString(std::string_view Text);
// The whole packet of a request: length, type, id, then Payload.
std::string SftpRequest(TSftpType Type, uint32_t Id, std::string_view Payload);

struct TSftpStatus {
    uint32_t Code = 0;
    std::string Message; // the server's reason, as it gave it
};
struct TSftpEntry {
    std::string Name;
    TEntryKind Kind = TEntryKind::File;
    uint64_t Size = 0;
    bool HasTime = false;
    uint32_t Time = 0; // the last change, seconds since 1970, as SFTP version 3 gives it
};

// The bodies of replies, after the request id; nothing when the body is cut short.
std::optional<TSftpStatus> ReadStatus(std::string_view Body);
std::optional<std::string> ReadHandle(std::string_view Body);
std::optional<std::vector<TSftpEntry>> ReadNames(std::string_view Body);
// The names of the extensions a VERSION reply (its whole body) offers.
std::vector<std::string> ReadExtensions(std::string_view Body);
// The file system's size, what is used of it and what the account may still take, from the
// reply to "statvfs@openssh.com"; nothing for a reply cut short or figures out of range.
std::optional<TSiteQuota> ReadFileSystemSpace(std::string_view Body);
