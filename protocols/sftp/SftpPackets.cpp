// SFTP messages; see SftpPackets.h.
#include "SftpPackets.h"

namespace {

// Attribute flags: which fields follow.
constexpr uint32_t kHasSize = 0x1;
constexpr uint32_t kHasOwners = 0x2;
constexpr uint32_t kHasPermissions = 0x4;
constexpr uint32_t kHasTimes = 0x8;
constexpr uint32_t kHasExtensions = 0x80000000;
// The file type is one number in the mode's top bits, not a set of flags, so it is masked and
// compared whole: 0120755 & 0170000 gives 0120000, a link, though that value also contains the bit
// of 0100000.
constexpr uint32_t kTypeBits = 0170000;
constexpr uint32_t kFolderType = 0040000;
constexpr uint32_t kLinkType = 0120000;
constexpr uint32_t kFileType = 0100000;

// The highest byte goes first, as SFTP sends numbers: 258 becomes 00 00 01 02.
void PutU32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads big-endian numbers and strings from a body; once short, every read fails.
class TBodyReader {
public:
    explicit TBodyReader(std::string_view Body) : Rest(Body) {}
    bool U32(uint32_t& value)
    {
        uint64_t wide = 0;
        if (!Bytes(4, wide)) return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool U64(uint64_t& value) { return Bytes(8, value); }
    bool String(std::string_view& text)
    {
        uint32_t size = 0;
        // The announced size is checked against what is left before anything is cut off, so text
        // never reaches past the body. It is a view into the body and lives no longer than that.
        if (!U32(size) || Rest.size() < size) return Short();
        text = Rest.substr(0, size);
        Rest.remove_prefix(size);
        return true;
    }
    bool Skip(size_t count)
    {
        if (Rest.size() < count) return Short();
        Rest.remove_prefix(count);
        return true;
    }

private:
    // Count may be at most 8, or the first bytes would be shifted out. The cast to unsigned char
    // keeps a byte of 0x80 or more from being sign-extended over the bytes already read.
    bool Bytes(size_t count, uint64_t& value)
    {
        if (Rest.size() < count) return Short();
        value = 0;
        for (size_t i = 0; i < count; ++i)
            value = (value << 8) | static_cast<unsigned char>(Rest[i]);
        Rest.remove_prefix(count);
        return true;
    }
    // Emptying Rest is what makes a failure last: a later number or string needs at least four
    // bytes and finds none.
    bool Short()
    {
        Rest = {};
        return false;
    }
    std::string_view Rest;
};

// The attributes after a name: its size and type, where the server gives them. Without a
// permissions field the long name's first letter tells the type, as "ls -l" writes it.
bool ReadAttributes(TBodyReader& reader, std::string_view longName, TSftpEntry& entry)
{
    // The fields have no labels, so they must be taken in just this order, and unwanted ones
    // skipped: otherwise ReadNames would start the next entry in the middle of this one.
    uint32_t flags = 0;
    if (!reader.U32(flags)) return false;
    if ((flags & kHasSize) && !reader.U64(entry.Size)) return false;
    // The user id and the group id, four bytes each.
    if ((flags & kHasOwners) && !reader.Skip(8)) return false;
    uint32_t permissions = 0;
    if ((flags & kHasPermissions) && !reader.U32(permissions)) return false;
    // The access time, then the time of the last change.
    if ((flags & kHasTimes) && (!reader.Skip(4) || !reader.U32(entry.Time))) return false;
    entry.HasTime = (flags & kHasTimes) != 0;
    if (flags & kHasExtensions) {
        uint32_t count = 0;
        if (!reader.U32(count)) return false;
        std::string_view ignored;
        // Each extension is a pair of strings, a type and its data. A count larger than the body
        // can hold ends at the first short read.
        for (uint32_t i = 0; i < count; ++i)
            if (!reader.String(ignored) || !reader.String(ignored)) return false;
    }
    if (!(flags & kHasPermissions)) {
        entry.Kind = KindOfTypeLetter(longName.empty() ? '-' : longName[0]);
        return true;
    }
    const uint32_t type = permissions & kTypeBits;
    // A mode without type bits, such as plain 0644, counts as a file.
    entry.Kind = type == kFolderType              ? TEntryKind::Folder
                 : type == kLinkType              ? TEntryKind::Link
                 : type == kFileType || type == 0 ? TEntryKind::File
                                                  : TEntryKind::Other; // a device, pipe or socket
    return true;
}

} // namespace

// "abc" becomes 00 00 00 03 and then the three letters. The length field has 32 bits, so Text must
// be shorter than 4 GiB.
std::string SftpString(std::string_view Text)
{
    std::string out;
    PutU32(out, static_cast<uint32_t>(Text.size()));
    out.append(Text);
    return out;
}

std::string SftpRequest(TSftpType Type, uint32_t Id, std::string_view Payload)
{
    std::string packet;
    // The length counts the type byte, the id and the payload but not itself: with an empty
    // payload it says 5 and the packet has 9 bytes.
    PutU32(packet, static_cast<uint32_t>(1 + 4 + Payload.size()));
    packet.push_back(static_cast<char>(Type));
    PutU32(packet, Id);
    packet.append(Payload);
    return packet;
}

std::optional<TSftpStatus> ReadStatus(std::string_view Body)
{
    TBodyReader reader(Body);
    TSftpStatus status;
    std::string_view message;
    if (!reader.U32(status.Code)) return std::nullopt;
    // Version 3 servers may leave the message out.
    if (reader.String(message)) status.Message = message;
    return status;
}

// The handle is copied out of Body, as it has to outlast the reply for the reads and the close
// that follow.
std::optional<std::string> ReadHandle(std::string_view Body)
{
    TBodyReader reader(Body);
    std::string_view handle;
    if (!reader.String(handle)) return std::nullopt;
    return std::string(handle);
}

std::optional<std::vector<TSftpEntry>> ReadNames(std::string_view Body)
{
    TBodyReader reader(Body);
    uint32_t count = 0;
    if (!reader.U32(count)) return std::nullopt;
    std::vector<TSftpEntry> entries;
    // No space is reserved from count, which is the server's word alone; the body's real size
    // limits the loop. One unreadable entry discards the whole batch.
    for (uint32_t i = 0; i < count; ++i) {
        TSftpEntry entry;
        std::string_view name, longName;
        if (!reader.String(name) || !reader.String(longName) ||
            !ReadAttributes(reader, longName, entry))
            return std::nullopt;
        entry.Name = name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> ReadExtensions(std::string_view Body)
{
    TBodyReader reader(Body);
    uint32_t version = 0;
    std::vector<std::string> names;
    if (!reader.U32(version)) return names;
    std::string_view name, data;
    // Running out of bytes is the normal end here. A last name without its data is left out.
    while (reader.String(name) && reader.String(data))
        names.emplace_back(name);
    return names;
}

std::optional<TSiteQuota> ReadFileSystemSpace(std::string_view Body)
{
    TBodyReader reader(Body);
    uint64_t blockSize = 0, fragmentSize = 0, blocks = 0, free = 0, available = 0;
    if (!reader.U64(blockSize) || !reader.U64(fragmentSize) || !reader.U64(blocks) ||
        !reader.U64(free) || !reader.U64(available))
        return std::nullopt;
    // Counted in fragments, as statvfs(3) counts; sizes beyond 2^63 bytes are no disk's.
    constexpr uint64_t kLargest = uint64_t(1) << 62;
    const uint64_t unit = fragmentSize ? fragmentSize : blockSize;
    // Zero is ruled out before the division. Dividing the limit, rather than multiplying first,
    // avoids overflow: with a unit of 4096, up to 2^50 blocks pass. Free and available may not
    // exceed blocks, so the subtraction below cannot wrap and each product stays within the limit.
    if (unit == 0 || unit > (1u << 30) || free > blocks || available > blocks ||
        blocks > kLargest / unit)
        return std::nullopt;
    TSiteQuota space;
    space.Source = "statvfs";
    // With a unit of 4096, 1000 blocks, 300 free and 250 available, Limit is 4096000, Used 2867200
    // and Free 1024000. Used and Free need not add up to Limit: the other 50 blocks are free but
    // not available to the account.
    space.Limit = static_cast<int64_t>(blocks * unit);
    space.Used = static_cast<int64_t>((blocks - free) * unit);
    space.Free = static_cast<int64_t>(available * unit);
    return space;
}
