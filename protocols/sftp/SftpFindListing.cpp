// The one-command listing; see SftpFindListing.h.
#include "SftpFindListing.h"

#include "TextRules.h"

#include <algorithm>

namespace {

// GNU find's fields: the type letter, the size (a link's own), the time of the last change
// (seconds since 1970, with a fraction), the device and inode numbers and the count of hard
// links, the path below the start folder, then the link's target. A find without -printf, or
// without one of these fields, fails the command or prints what the reader refuses instead.
constexpr const char* kEntryFormat = "'%y %s %T@ %D %i %n %P\\0%l\\0'";
// The mark between the passes, a record no entry can be: its type is ".".
constexpr std::string_view kMark = ".";

// What a file seen under one of its names takes in the set of them: about a tree node's size.
constexpr size_t kSeenFileBytes = 64;

bool KeptLiteralInQuotes(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F && c != '\\' && c != '!';
}

// Takes Text's next field, up to the blank after it; none where no blank follows.
std::optional<std::string_view> TakeField(std::string_view& Text)
{
    const size_t blank = Text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view field = Text.substr(0, blank);
    Text.remove_prefix(blank + 1);
    return field;
}

// Takes Text's next field as a whole number of at least 0.
bool TakeNumber(std::string_view& Text, int64_t& Value)
{
    const auto field = TakeField(Text);
    return field && TryStrToInt64(*field, Value) && Value >= 0;
}

// Takes Text's next field as seconds, passing over their fraction.
bool TakeSeconds(std::string_view& Text, int64_t& Seconds)
{
    const auto field = TakeField(Text);
    return field && TryStrToInt64(field->substr(0, field->find('.')), Seconds);
}

} // namespace

std::optional<std::string> FindCommand(const std::string& Folder)
{
    if (!std::all_of(Folder.begin(), Folder.end(), KeptLiteralInQuotes)) return std::nullopt;
    // A relative path starts with "./", so that no folder name is ever read as an option.
    const std::string path = Folder.empty() ? "." : Folder[0] == '/' ? Folder : "./" + Folder;
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string find = "find " + quoted + " -mindepth 1 ";
    return find + "-maxdepth 1 -printf " + kEntryFormat + " && find " + quoted +
           " -maxdepth 0 -printf '.\\0\\0' && " + find + "-printf " + kEntryFormat;
}

TFindListingReader::TFindListingReader(TFolderLister::TTreeEvents Events, size_t MaxBytes)
    : Events(std::move(Events)), MaxBytes(MaxBytes)
{
    this->Events.OnFolder("");
}

bool TFindListingReader::Feed(std::string_view Bytes)
{
    while (!Broken && !OverBound && !Bytes.empty()) {
        const size_t nul = Bytes.find('\0');
        const std::string_view piece = Bytes.substr(0, nul);
        if (!Charge(nul == std::string_view::npos ? piece.size() : nul + 1)) break;
        // find prints no path nor link target this long: the output is not its.
        if (Field.size() + piece.size() > kMaxListingLineBytes) {
            Broken = true;
            break;
        }
        Field.append(piece);
        if (nul == std::string_view::npos) break;
        Bytes.remove_prefix(nul + 1);
        EndField();
    }
    return !Broken && !OverBound;
}

bool TFindListingReader::Finish()
{
    if (Broken || OverBound || !SecondPass || !Field.empty() || EntryField) return false;
    EndSectionsBelow("");
    return true;
}

size_t TFindListingReader::HeldBytes() const
{
    return Field.size() + (EntryField ? EntryField->size() : 0) + SectionBytes +
           SeenFiles.size() * kSeenFileBytes;
}

// Counts Bytes more against the bound; false, and the reader takes no more, once past it.
bool TFindListingReader::Charge(size_t Bytes)
{
    if (Cost + Bytes > MaxBytes) {
        OverBound = true;
        return false;
    }
    Cost += Bytes;
    return true;
}

void TFindListingReader::EndField()
{
    if (!EntryField) {
        EntryField = std::move(Field);
    } else {
        Record(*EntryField, Field);
        EntryField.reset();
    }
    Field.clear();
}

void TFindListingReader::Record(std::string_view Entry, std::string_view LinkTarget)
{
    if (Entry == kMark && !SecondPass) {
        SecondPass = true;
        return;
    }
    // "t size time device inode links path", the path not empty
    std::string_view path = Entry;
    const auto type = TakeField(path);
    int64_t size = 0;
    int64_t time = 0;
    int64_t device = 0;
    int64_t inode = 0;
    int64_t links = 0;
    if (!type || type->size() != 1 || !TakeNumber(path, size) || !TakeSeconds(path, time) ||
        !TakeNumber(path, device) || !TakeNumber(path, inode) || !TakeNumber(path, links) ||
        path.empty()) {
        Broken = true;
        return;
    }
    const size_t slash = path.rfind('/');
    const std::string_view parent = slash == std::string_view::npos ? "" : path.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        Broken = true; // find names no entry by a path that ends in "/"
        return;
    }
    const TEntryKind kind = KindOfTypeLetter((*type)[0]);
    TFound found{kind == TEntryKind::Link ? LinkName(name, LinkTarget) : std::string(name), kind,
                 false, kind == TEntryKind::Folder ? 0 : size, time};
    // Every entry is held, here or by whoever it is handed on to.
    if (!Charge(sizeof(TFound))) return;
    if (!SecondPass) {
        if (!parent.empty())
            Broken = true;
        else if (CountOnce(parent, {device, inode}, links, found))
            Events.OnEntry(found.Entry());
        return;
    }
    // The start folder's entries were handed on in the first pass: here its folders only
    // open their sections.
    EndSectionsBelow(parent);
    if (!parent.empty() && (Open.empty() || Open.back().Path != parent)) {
        Broken = true; // find names a folder's entries right after the folder
        return;
    }
    const bool taken = kind == TEntryKind::Folder && Taken(parent, found);
    if (!parent.empty()) {
        if (!CountOnce(parent, {device, inode}, links, found)) return;
        const size_t bytes = sizeof(TFound) + found.Name.size();
        Open.back().Entries.push_back(std::move(found));
        Open.back().Bytes += bytes;
        SectionBytes += bytes;
    }
    if (kind == TEntryKind::Folder) {
        if (!Charge(sizeof(TSection) + path.size())) return;
        Open.push_back({std::string(path), {}, sizeof(TSection) + path.size(), taken});
        SectionBytes += Open.back().Bytes;
    }
}

// Marks Found, of the folder Parent, as a repeat where it is a file of several links met before
// under a name the walk takes; false when the set of such files would grow past the bound.
bool TFindListingReader::CountOnce(std::string_view Parent, const TFileId& Id, int64_t Links,
                                   TFound& Found)
{
    if (Found.Kind == TEntryKind::Folder || Links < 2 || !Taken(Parent, Found)) return true;
    Found.HardLinkRepeat = SeenFiles.count(Id) > 0;
    if (Found.HardLinkRepeat) return true;
    if (!Charge(kSeenFileBytes)) return false;
    SeenFiles.insert(Id);
    return true;
}

// Whether the walk takes Found, of the folder Parent (an open section's path, or "" for the start
// folder): the folder's entries are taken, and so is Found.
bool TFindListingReader::Taken(std::string_view Parent, const TFound& Found) const
{
    if (!Parent.empty() && !Open.back().Taken) return false;
    if (!Events.Taken) return true;
    return Events.Taken(Parent.empty() ? std::string() : std::string(Parent) + "/", Found.Entry());
}

// Ends the sections of the folders find has left: those that Parent is not in.
void TFindListingReader::EndSectionsBelow(std::string_view Parent)
{
    const auto holds = [&](const std::string& folder) {
        return Parent == folder || (Parent.size() > folder.size() && Parent.starts_with(folder) &&
                                    Parent[folder.size()] == '/');
    };
    while (!Open.empty() && !holds(Open.back().Path))
        EndSection();
}

void TFindListingReader::EndSection()
{
    TSection section = std::move(Open.back());
    Open.pop_back();
    SectionBytes -= section.Bytes;
    Events.OnFolder(section.Path + "/");
    for (const TFound& found : section.Entries)
        Events.OnEntry(found.Entry());
}
