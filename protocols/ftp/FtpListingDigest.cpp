// TListingDigest and THeldListing; see FtpListingDigest.h.
#include "FtpListingDigest.h"

#include "FtpListingParser.h"
#include "WalkRule.h"

#include <chrono>

namespace {

// The most bytes of lines a listing holds back.
constexpr size_t kMaxHeldBytes = size_t(1) << 20;

uint64_t EntryHash(const TEntry& entry)
{
    // FNV-1a over the name, kind and size, then a mix that spreads it over every bit, so that
    // sums of different entries do not meet by accident.
    uint64_t hash = 0xcbf29ce484222325u;
    const auto take = [&hash](unsigned char byte) { hash = (hash ^ byte) * 0x100000001b3u; };
    for (const char c : entry.Name)
        take(static_cast<unsigned char>(c));
    // The zero byte ends the name, so that its last bytes cannot run into the kind. The entry's
    // time is not hashed: listings that differ only in dates still match.
    take(0);
    take(static_cast<unsigned char>(entry.Kind));
    for (int shift = 0; shift < 64; shift += 8)
        take(static_cast<unsigned char>(static_cast<uint64_t>(entry.Size) >> shift));
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9u;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebu;
    return hash ^ (hash >> 31);
}

} // namespace

TListingDigest::TListingDigest()
    : Now(std::chrono::duration_cast<std::chrono::seconds>(
              std::chrono::system_clock::now().time_since_epoch())
              .count())
{
}

void TListingDigest::Add(std::string_view Line)
{
    TEntry entry;
    const TLineRead read = ReadListingLine(Line, Now, entry);
    if (read == TLineRead::Unreadable) ++Unreadable;
    // An unreadable line is counted but never hashed, so two listings can only be compared by how
    // many they have.
    if (read != TLineRead::Entry || FolderVisit(entry.Name, 0) == TFolderVisit::NotAnEntry) return;
    const uint64_t hash = EntryHash(entry);
    if (!entry.Name.starts_with('.')) {
        ++Rest.Count;
        // The sum wraps at 64 bits without harm, and an entry listed twice counts twice, where an
        // XOR would cancel it out.
        Rest.Hash += hash;
        return;
    }
    // The kind is part of the key, so a file and a folder both named ".x" stay two entries.
    std::string key(entry.Name);
    key += '\0';
    key += static_cast<char>(entry.Kind);
    // A repeated name and kind keeps its first line and hash.
    Dots.try_emplace(std::move(key), TDotEntry{hash, std::string(Line)});
}

bool TListingDigest::SameEntries(const TListingDigest& Other) const
{
    if (Rest != Other.Rest || Unreadable != Other.Unreadable || Dots.size() != Other.Dots.size())
        return false;
    // With equal sizes, finding each key of one map in the other is enough: no second pass is
    // needed.
    for (const auto& [key, entry] : Dots) {
        const auto found = Other.Dots.find(key);
        if (found == Other.Dots.end() || found->second.Hash != entry.Hash) return false;
    }
    return true;
}

std::optional<std::vector<std::string>>
TListingDigest::HiddenFrom(const TListingDigest& Plain) const
{
    // An unreadable line that only this listing has also ends the comparison, even if it lists a
    // dot-file.
    if (Rest != Plain.Rest || Unreadable != Plain.Unreadable) return std::nullopt;
    std::vector<std::string> hidden;
    for (const auto& [key, entry] : Dots) {
        const auto shown = Plain.Dots.find(key);
        if (shown == Plain.Dots.end())
            hidden.push_back(entry.Line);
        else if (shown->second.Hash != entry.Hash)
            return std::nullopt;
    }
    // The maps may differ in size here, so entries only Plain has need their own pass. With .a and
    // .b here and .a in Plain, the line of .b is returned; with .c in Plain too, nothing is.
    for (const auto& [key, entry] : Plain.Dots)
        if (!Dots.count(key)) return std::nullopt;
    return hidden;
}

TListingDigest DigestOf(const std::vector<std::string>& Lines)
{
    TListingDigest digest;
    for (const std::string& line : Lines)
        digest.Add(line);
    return digest;
}

void THeldListing::Line(std::string_view Line)
{
    // Digested even once lines pass straight through, so that Digest covers the whole listing.
    Digest.Add(Line);
    if (Passing) return OnLine(Line);
    HeldBytes += LineCost(Line);
    Held.emplace_back(Line);
    // The line that crosses the bound is already in Held, so it goes out once and in its place.
    if (HeldBytes > kMaxHeldBytes) Release();
}

void THeldListing::Release()
{
    Passing = true;
    for (const std::string& line : Held)
        OnLine(line);
    Held.clear();
    Held.shrink_to_fit();
}
