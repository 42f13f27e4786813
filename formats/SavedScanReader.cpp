// SPDX-License-Identifier: GPL-3.0-or-later
// Saved scans read back: the file read as a stream (JsonStream) into each folder's entries,
// packed, then the tree built by the walk from them; see SavedScan.h.
#include "SavedScan.h"

#include "JsonStream.h"
#include "MappedPages.h"
#include "WalkRule.h"

#include <QBuffer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory_resource>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

using TPiece = TJsonStream::TPiece;

// A number as QJsonValue::toInteger takes it: a whole number that 64 bits hold, written with
// or without a fraction or an exponent; none for any other.
std::optional<int64_t> WholeNumber(const std::string& Text)
{
    const char* end = Text.data() + Text.size();
    int64_t whole = 0;
    if (const auto [at, error] = std::from_chars(Text.data(), end, whole);
        error == std::errc() && at == end)
        return whole;
    double value = 0;
    const auto [at, error] = std::from_chars(Text.data(), end, value);
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (error != std::errc() || at != end || value != std::trunc(value) || value < -kLimit ||
        value >= kLimit)
        return std::nullopt;
    return int64_t(value);
}

// One value of an entry's info, as far as the reader looks at it.
struct TInfoValue {
    TPiece Piece = TPiece::End; // End: not given
    std::string Text;           // a string's, a number's or a literal's text
    bool Given() const { return Piece != TPiece::End; }
    bool IsTrue() const { return Piece == TPiece::Literal && Text == "true"; }
    int64_t Integer() const // 0 for what is no whole number
    {
        return Piece == TPiece::Number ? WholeNumber(Text).value_or(0) : 0;
    }
    // As the file wrote it, for a refusal.
    std::string Written() const
    {
        if (Piece == TPiece::ArrayStart) return "an array";
        if (Piece == TPiece::ObjectStart) return "an object";
        return Piece == TPiece::String ? JsonName(Text) : Text;
    }
};

// The members of an entry's info object that say what the entry is; the object's start has
// been read. A member given twice counts as its last.
struct TInfo {
    std::string Name; // empty: none, or not a string
    TInfoValue Asize, Dsize, Mtime, Notreg, Mode, ReadError, HardLink, Hlnkc, Ino, Dev;

    explicit TInfo(TJsonStream& In)
    {
        while (In.Next() != TPiece::ObjectEnd) {
            const std::string key = In.Text();
            TInfoValue value;
            value.Piece = In.Next();
            value.Text = In.Text();
            In.Skip(value.Piece);
            if (key == "name") Name = value.Piece == TPiece::String ? value.Text : "";
            for (auto [field, member] : {std::pair{"asize", &Asize},
                                         {"dsize", &Dsize},
                                         {"mtime", &Mtime},
                                         {"notreg", &Notreg},
                                         {"mode", &Mode},
                                         {"read_error", &ReadError},
                                         {kSavedHardLinkKey, &HardLink},
                                         {"hlnkc", &Hlnkc},
                                         {"ino", &Ino},
                                         {"dev", &Dev}})
                if (key == field) *member = std::move(value);
        }
    }

    TEntryKind FileKind() const
    {
        if (!Notreg.IsTrue()) return TEntryKind::File;
        return (Mode.Integer() & kSavedTypeBits) == (kSavedLinkMode & kSavedTypeBits)
                   ? TEntryKind::Link
                   : TEntryKind::Other;
    }

    // Every size checked, "asize" returned. A size is a whole number of bytes from 0 up to what
    // 64 bits hold; anything else is a file damaged or made by hand, refused rather than read
    // as 0. Missing, it is 0, as ncdu leaves out a size of 0. Where is the entry's path.
    int64_t CheckedSize(const std::string& Where) const
    {
        for (auto [field, size] : {std::pair{"dsize", &Dsize}, {"asize", &Asize}}) {
            if (!size->Given()) continue;
            const std::optional<int64_t> bytes =
                size->Piece == TPiece::Number ? WholeNumber(size->Text) : std::nullopt;
            if (!bytes || *bytes < 0)
                throw ESavedScanError(Where + ": " + field + " " + size->Written() +
                                      " is not a size");
        }
        return Asize.Given() ? Asize.Integer() : 0;
    }
};

// Appends and reads back the unsigned numbers of the packed entries, seven bits to a byte.
void PutNumber(std::pmr::string& Out, uint64_t Value)
{
    for (; Value >= 0x80; Value >>= 7)
        Out += char(0x80 | (Value & 0x7F));
    Out += char(Value);
}

uint64_t TakeNumber(std::string_view& In)
{
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(In.front());
        In.remove_prefix(1);
        value |= uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

constexpr uint8_t kHasTimeFlag = 0x80;
constexpr uint8_t kHardLinkRepeatFlag = 0x40;
constexpr uint8_t kKindBits = 0x3F;

// One folder's entries as they wait for the walk: packed end to end in one text (the kind, the
// size, the time and the name's length as short numbers, then the name), about 10 bytes and
// the name each, so that a saved scan read whole holds less than the tree it becomes.
struct TSavedFolder {
    using allocator_type = std::pmr::polymorphic_allocator<char>;
    explicit TSavedFolder(const allocator_type& Allocator) : Packed(Allocator) {}

    std::pmr::string Packed;
    uint32_t Unreadable = 0;
    bool Refused = false; // marked "read_error", with no entries

    void Add(const TEntry& Entry)
    {
        Packed += char(uint8_t(Entry.Kind) | (Entry.HasTime ? kHasTimeFlag : 0) |
                       (Entry.HardLinkRepeat ? kHardLinkRepeatFlag : 0));
        PutNumber(Packed, uint64_t(Entry.Size));
        // A time before 1970 interleaved with the later ones, so that it stays short.
        if (Entry.HasTime)
            PutNumber(Packed, (uint64_t(Entry.Time) << 1) ^ uint64_t(Entry.Time >> 63));
        PutNumber(Packed, Entry.Name.size());
        Packed += Entry.Name;
    }

    void HandOn(const TFolderLister::TEntryEvent& OnEntry) const
    {
        for (std::string_view rest = Packed; !rest.empty();) {
            const auto flags = static_cast<uint8_t>(rest.front());
            rest.remove_prefix(1);
            TEntry entry;
            entry.Kind = TEntryKind(flags & kKindBits);
            entry.HardLinkRepeat = flags & kHardLinkRepeatFlag;
            entry.Size = int64_t(TakeNumber(rest));
            entry.HasTime = flags & kHasTimeFlag;
            if (entry.HasTime) {
                const uint64_t time = TakeNumber(rest);
                entry.Time = int64_t(time >> 1) ^ -int64_t(time & 1);
            }
            const size_t nameSize = TakeNumber(rest);
            entry.Name = rest.substr(0, nameSize);
            rest.remove_prefix(nameSize);
            OnEntry(entry);
        }
    }
};

} // namespace

using TFoldersByPath = std::pmr::unordered_map<std::pmr::string, TSavedFolder>;

// The folders the walk will list, by path below the top folder ("" for it, "a/b/" below).
// They wait in pages of their own, outside the heap: the tree built from them then takes the
// room that the tree shown before it left, and the pages go back to the system whole once the
// tree is built, so that opening the same large scan again and again leaves no holes behind.
struct TSavedScan::TFolders {
    TMappedPages Pages;
    std::pmr::monotonic_buffer_resource Chunks{size_t(1) << 20, &Pages};
    std::pmr::unsynchronized_pool_resource Pool{&Chunks};
    TFoldersByPath ByPath{&Pool};
};

TSavedScan::TSavedScan() : Folders(std::make_unique<TFolders>()) {}
TSavedScan::TSavedScan(TSavedScan&&) noexcept = default;
TSavedScan& TSavedScan::operator=(TSavedScan&&) noexcept = default;
TSavedScan::~TSavedScan() = default;

namespace {

// A folder array of the file being read: the elements after its info.
struct TOpenFolder {
    std::string Where;  // its path in the file, ending in "/", for refusals
    std::string Below;  // its path below the top folder
    TSavedFolder* Into; // none for a folder the walk never lists: its entries are only checked
    size_t Depth;       // 0 for the top folder
    bool ReadError;
    int64_t Device = 0; // ncdu's "dev", which a folder's entries take unless they give theirs
    bool Empty = true;
};

// Whether a file read is a hard link's repeat: marked so, or a file of several links, as ncdu
// marks one, whose device and inode a file handed on before it had. One without "ino" is not
// taken for a repeat, though ncdu reads it as inode 0: every such file would be one.
bool IsHardLinkRepeat(const TInfo& Info, int64_t Device,
                      std::set<std::pair<int64_t, int64_t>>& LinkedFiles)
{
    if (Info.HardLink.IsTrue()) return true;
    if (!Info.Hlnkc.IsTrue() || !Info.Ino.Given()) return false;
    return !LinkedFiles.emplace(Device, Info.Ino.Integer()).second;
}

// The folders below the top one, read into Folders as they come. The file's top array and the
// top folder's info have been read.
void ReadFolders(TJsonStream& In, TOpenFolder Top, TFoldersByPath& Folders)
{
    std::set<std::pair<int64_t, int64_t>> linkedFiles; // by device and inode
    std::vector<TOpenFolder> open;
    open.push_back(std::move(Top));
    while (!open.empty()) {
        TOpenFolder& folder = open.back();
        const TPiece piece = In.Next();
        if (piece == TPiece::ArrayEnd) {
            if (TSavedFolder* into = folder.Into) {
                if (folder.ReadError && folder.Empty)
                    into->Refused = true;
                else if (folder.ReadError)
                    ++into->Unreadable; // read in part: the rest is unknown
                into->Packed.shrink_to_fit();
            }
            open.pop_back();
            continue;
        }
        folder.Empty = false;
        const bool isFolder = piece == TPiece::ArrayStart;
        const TPiece first = isFolder ? In.Next() : piece;
        std::optional<TInfo> info;
        if (first == TPiece::ObjectStart) info.emplace(In);
        if (!info || info->Name.empty()) {
            if (folder.Into) ++folder.Into->Unreadable;
            // The rest of an array that is no folder: whatever came first, then the others.
            if (isFolder && first != TPiece::ArrayEnd) {
                if (!info) In.Skip(first);
                In.SkipRest();
            }
            continue;
        }
        const std::string& name = info->Name;
        const std::string where = folder.Where + name;
        TEntry entry{name, isFolder ? TEntryKind::Folder : info->FileKind()};
        const int64_t size = info->CheckedSize(where);
        // An entry that would stand for its own folder or the one above is nothing that was
        // ever scanned: reading it would merge or drop what it holds.
        if (name == "." || name == "..")
            throw ESavedScanError(where + ": " + (isFolder ? "a folder" : "a file") +
                                  " cannot be named " + name);
        const int64_t device = info->Dev.Given() ? info->Dev.Integer() : folder.Device;
        if (!isFolder) {
            entry.Size = size;
            entry.HardLinkRepeat = folder.Into && IsHardLinkRepeat(*info, device, linkedFiles);
        }
        if (info->Mtime.Given()) {
            entry.HasTime = true;
            entry.Time = info->Mtime.Integer();
        }
        if (folder.Into) folder.Into->Add(entry);
        if (!isFolder) continue;
        // Kept for the walk only where it will list the folder: the first of its name in a
        // folder listed, entered by the walk's own rule.
        TOpenFolder child{where + "/",      folder.Below + name + "/", nullptr,
                          folder.Depth + 1, info->ReadError.IsTrue(),  device};
        if (folder.Into && FolderVisit(name, folder.Depth) == TFolderVisit::Entered) {
            const auto [added, isNew] =
                Folders.try_emplace(std::pmr::string(child.Below, Folders.get_allocator()));
            if (isNew) child.Into = &added->second;
        }
        open.push_back(std::move(child)); // folder is not used past here
    }
}

// The sources a kept quota may name: those the scan reads. Any other text, like a figure that
// is no count of bytes, is a file made by hand, and its quota is passed over.
constexpr std::string_view kQuotaSources[] = {"SITE QUOTA", "AVBL",   "statvfs",
                                              "quota",      "cpanel", "webdav"};

// The header's "quota" object, its start read; none unless it reads as a quota written back.
std::optional<TSiteQuota> ReadQuota(TJsonStream& In)
{
    TSiteQuota quota;
    bool whole = true;
    while (In.Next() != TPiece::ObjectEnd) {
        const std::string key = In.Text();
        const TPiece piece = In.Next();
        const std::string text = In.Text();
        In.Skip(piece);
        std::optional<int64_t>* figure = key == "used"           ? &quota.Used
                                         : key == "limit"        ? &quota.Limit
                                         : key == "free"         ? &quota.Free
                                         : key == "inodes_used"  ? &quota.InodesUsed
                                         : key == "inodes_limit" ? &quota.InodesLimit
                                                                 : nullptr;
        if (figure) {
            *figure = piece == TPiece::Number ? WholeNumber(text) : std::nullopt;
            whole = whole && *figure && **figure >= 0;
        } else if (key == "source") {
            quota.Source = piece == TPiece::String ? text : "";
        }
    }
    const bool known = std::find(std::begin(kQuotaSources), std::end(kQuotaSources),
                                 quota.Source) != std::end(kQuotaSources);
    if (!whole || !known || !(quota.Used || quota.Limit || quota.Free)) return std::nullopt;
    return quota;
}

// The members of the header object, its start read, that the reader keeps: the quota.
std::optional<TSiteQuota> ReadHeader(TJsonStream& In)
{
    std::optional<TSiteQuota> quota;
    while (In.Next() != TPiece::ObjectEnd) {
        const std::string key = In.Text();
        const TPiece piece = In.Next();
        if (key == "quota" && piece == TPiece::ObjectStart)
            quota = ReadQuota(In);
        else
            In.Skip(piece);
    }
    return quota;
}

// The path a walk from the top folder named Name gives it, as TFolderList::Path does.
std::string TopPath(const std::string& Name) { return Name.back() == '/' ? Name : Name + "/"; }

// The lister over a saved scan's folders: each is handed on once and then freed.
class TSavedScanLister : public TFolderLister {
public:
    TSavedScanLister(TFoldersByPath& Folders, std::string Top)
        : Folders(Folders), Top(std::move(Top))
    {
    }

    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        // Not there: a second folder of the same name, whose path the first one took.
        const auto found = Folders.find(
            std::pmr::string(std::string_view(Folder).substr(std::min(Top.size(), Folder.size())),
                             Folders.get_allocator()));
        if (found == Folders.end()) return {kSavedReadError};
        const TSavedFolder folder = std::move(found->second);
        Folders.erase(found);
        if (folder.Refused) return {kSavedReadError};
        folder.HandOn(OnEntry);
        TListResult result;
        result.Unreadable = folder.Unreadable;
        return result;
    }
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
    {
        return {"not offered by a saved scan"};
    }
    bool HasLoggedIn() const override { return true; }

private:
    TFoldersByPath& Folders;
    std::string Top;
};

} // namespace

std::optional<TSiteQuota> ReadSavedScanQuota(QIODevice& In)
{
    TJsonStream in(In);
    try {
        if (in.Next() != TPiece::ArrayStart) return std::nullopt;
        for (int i = 0; i < 2; ++i)
            in.Skip(in.Next());
        if (in.Next() != TPiece::ObjectStart) return std::nullopt;
        return ReadHeader(in);
    } catch (const EJsonSyntax&) {
        return std::nullopt;
    }
}

TSavedScan ParseSavedScan(QIODevice& In)
{
    TJsonStream in(In);
    TSavedScan scan;
    try {
        const auto noTree = [] {
            return ESavedScanError("not a saved scan: no [major, minor, metadata, tree] array");
        };
        if (const TPiece start = in.Next(); start != TPiece::ArrayStart) {
            in.Skip(start); // a syntax error first, where there is one
            while (in.Next() != TPiece::End) {
            }
            throw noTree();
        }
        int64_t major = -1;
        for (int i = 0; i < 3; ++i) {
            const TPiece piece = in.Next();
            if (piece == TPiece::ArrayEnd) throw noTree();
            if (i == 0 && piece == TPiece::Number) major = WholeNumber(in.Text()).value_or(-1);
            if (i == 2 && piece == TPiece::ObjectStart)
                scan.SiteQuota = ReadHeader(in);
            else
                in.Skip(piece);
        }
        if (in.Next() != TPiece::ArrayStart) throw noTree();
        if (major != 1)
            throw ESavedScanError("a saved scan of format version " + std::to_string(major) +
                                  "; this reads version 1");
        const TPiece first = in.Next();
        std::optional<TInfo> top;
        if (first == TPiece::ObjectStart) top.emplace(in);
        if (!top || top->Name.empty())
            throw ESavedScanError("not a saved scan: its top folder has no name");
        top->CheckedSize(top->Name);
        scan.RootName = top->Name;
        TSavedFolder& root = scan.Folders->ByPath[""];
        ReadFolders(in,
                    {TopPath(top->Name), "", &root, 0, top->ReadError.IsTrue(), top->Dev.Integer()},
                    scan.Folders->ByPath);
        // A folder that could not be read has no tree to show, as a scan of it has none.
        if (root.Refused)
            throw ESavedScanError("The start folder " + TopPath(top->Name) +
                                  " could not be read: " + kSavedReadError);
        while (in.Next() != TPiece::End) {
        }
    } catch (const EJsonSyntax& error) {
        throw ESavedScanError(std::string("not a saved scan: ") + error.what() + " at byte " +
                              std::to_string(error.Offset));
    }
    return scan;
}

void BuildSavedTree(TSavedScan Scan, TFolderList& Root)
{
    Root.SetRoot(Scan.RootName);
    auto& folders = Scan.Folders->ByPath;
    const std::string top = Root.Path();
    TScanOptions options;
    options.Lister = [&] { return std::make_unique<TSavedScanLister>(folders, top); };
    const std::atomic<bool> never{false};
    Root.Scan(never, options);
}

std::optional<TSiteQuota> ReadSavedScan(QIODevice& In, TFolderList& Root)
{
    TSavedScan scan = ParseSavedScan(In);
    std::optional<TSiteQuota> quota = scan.Quota();
    BuildSavedTree(std::move(scan), Root);
    return quota;
}

std::optional<TSiteQuota> ReadSavedScan(const QByteArray& Json, TFolderList& Root)
{
    QBuffer in;
    in.setData(Json);
    in.open(QIODevice::ReadOnly);
    return ReadSavedScan(in, Root);
}
