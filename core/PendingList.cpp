// The entries of a listing waiting for the walk; see PendingList.h.
#include "PendingList.h"

#include "NameOrder.h"
#include "WalkRule.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// A size takes the low 56 bits: 64 PiB is more than any site holds. The kind takes the next six,
// then come a hard link's repeat and whether there is a time.
constexpr int kKindShift = 56;
constexpr uint64_t kSizeMask = (uint64_t(1) << kKindShift) - 1;
constexpr uint64_t kKindBits = 0x3F;
constexpr uint64_t kHardLinkRepeatBit = uint64_t(1) << 62;
constexpr uint64_t kHasTimeBit = uint64_t(1) << 63;

} // namespace

void TPendingList::Add(const TEntry& Entry)
{
    const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(Entry.Size, 0));
    Slots.push_back(
        {static_cast<uint32_t>(Names.size()), Entry.HasTime ? StoredTime(Entry.Time) : 0,
         std::min(size, kSizeMask) | (uint64_t(static_cast<uint8_t>(Entry.Kind)) << kKindShift) |
             (Entry.HardLinkRepeat ? kHardLinkRepeatBit : 0) | (Entry.HasTime ? kHasTimeBit : 0)});
    Names.append(Entry.Name);
    Sorted = false;
}

std::string_view TPendingList::NameAt(size_t index) const
{
    const uint32_t end = index + 1 < Slots.size() ? Slots[index + 1].Start : Names.size();
    return std::string_view(Names).substr(Slots[index].Start, end - Slots[index].Start);
}

TEntry TPendingList::At(size_t index) const
{
    const TSlot& slot = Slots[index];
    const auto kind = static_cast<TEntryKind>((slot.Packed >> kKindShift) & kKindBits);
    return {NameAt(index),
            kind,
            static_cast<int64_t>(slot.Packed & kSizeMask),
            (slot.Packed & kHasTimeBit) != 0,
            slot.Time,
            (slot.Packed & kHardLinkRepeatBit) != 0};
}

// Sorting the whole listing once gives the same order as inserting every entry in front of
// the first entry not less than it: ascending, and equal names in reverse arrival order.
void TPendingList::Sort()
{
    if (Sorted) return;
    std::vector<std::string_view> names;
    names.reserve(Slots.size() - Next);
    for (size_t i = Slots.size(); i-- > Next;)
        names.push_back(NameAt(i));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    SortByName(names, order);
    // The names are laid out anew in sorted order, in a text of exactly their size.
    size_t nameBytes = 0;
    for (const std::string_view name : names)
        nameBytes += name.size();
    std::string laidOut;
    laidOut.reserve(nameBytes);
    std::vector<TSlot> sorted;
    sorted.reserve(order.size());
    for (const size_t i : order) {
        TSlot slot = Slots[Slots.size() - 1 - i];
        slot.Start = static_cast<uint32_t>(laidOut.size());
        sorted.push_back(slot);
        laidOut.append(names[i]);
    }
    Names = std::move(laidOut);
    Slots = std::move(sorted);
    Next = 0;
    Sorted = true;
}

void TPendingList::DropRepeats()
{
    Sort();
    // Equal names lie in the reverse of their listing order: from the end, the first of a name
    // as listed is met first, and kept.
    std::vector<bool> repeat(Slots.size());
    uint32_t repeats = 0;
    TListingNames listed;
    for (size_t i = Slots.size(); i-- > Next;)
        if (listed.Repeats(At(i))) {
            repeat[i] = true;
            ++repeats;
        }
    if (repeats == 0) return;
    std::string kept;
    std::vector<TSlot> slots;
    kept.reserve(Names.size());
    slots.reserve(Slots.size() - Next - repeats);
    for (size_t i = Next; i < Slots.size(); ++i) {
        if (repeat[i]) continue;
        TSlot slot = Slots[i];
        slot.Start = static_cast<uint32_t>(kept.size());
        kept.append(NameAt(i));
        slots.push_back(slot);
    }
    Names = std::move(kept);
    Slots = std::move(slots);
    Next = 0;
    UnreadLines += repeats;
}

TPendingList::TItem TPendingList::TakeFirst()
{
    Sort();
    const TEntry entry = At(Next++);
    TItem item{std::string(entry.Name), entry.Kind, entry.Size,
               entry.HasTime,           entry.Time, entry.HardLinkRepeat};
    if (Next == Slots.size()) {
        Slots.clear();
        Names.clear();
        Next = 0;
    }
    return item;
}

bool SameEntries(const TPendingList& A, const TPendingList& B)
{
    const auto entries = [](const TPendingList& list) {
        std::vector<std::tuple<std::string_view, TEntryKind, int64_t>> kept;
        for (const TEntry entry : list)
            if (FolderVisit(entry.Name, 0) != TFolderVisit::NotAnEntry)
                kept.emplace_back(entry.Name, entry.Kind, entry.Size);
        return kept;
    };
    return entries(A) == entries(B);
}

void ListInto(TFolderLister& Lister, const std::string& Folder, TPendingList& Into)
{
    FinishListing(Lister.List(Folder, [&Into](const TEntry& entry) { Into.Add(entry); }), Into);
}

void FinishListing(TListResult Result, TPendingList& Into)
{
    if (!Result.Listed()) {
        Into = TPendingList();
        Into.Refusal = std::move(Result.Refusal);
        return;
    }
    Into.UnreadLines = Result.Unreadable;
    Into.DropRepeats();
    if (!Result.CutShort.empty()) {
        Into.Refusal = std::move(Result.CutShort);
        Into.CutShort = true;
    }
}
