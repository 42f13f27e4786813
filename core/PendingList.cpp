// The entries of a listing waiting for the walk; see PendingList.h.
#include "PendingList.h"

#include "NameOrder.h"
#include "WalkRule.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A size takes the low 56 bits: 64 PiB is more than any site holds. The kind takes the next six,
// then come a hard link's repeat and whether there is a time.
constexpr int kKindShift = 56;
constexpr uint64_t kSizeMask = (uint64_t(1) << kKindShift) - 1;
constexpr uint64_t kKindBits = 0x3F;
constexpr uint64_t kHardLinkRepeatBit = uint64_t(1) << 62;
constexpr uint64_t kHasTimeBit = uint64_t(1) << 63;

} // namespace

TPendingList::TPendingList(TPendingList&& Other) noexcept { *this = std::move(Other); }

TPendingList& TPendingList::operator=(TPendingList&& Other) noexcept
{
    if (this == &Other) return *this;
    Release();
    Block = std::exchange(Other.Block, nullptr);
    SlotCount = std::exchange(Other.SlotCount, 0);
    SlotCapacity = std::exchange(Other.SlotCapacity, 0);
    NameBytes = std::exchange(Other.NameBytes, 0);
    NameCapacity = std::exchange(Other.NameCapacity, 0);
    Next = std::exchange(Other.Next, 0);
    Sorted = std::exchange(Other.Sorted, true);
    Trouble = std::move(Other.Trouble);
    return *this;
}

void TPendingList::Release()
{
    ::operator delete(Block);
    Block = nullptr;
    SlotCount = SlotCapacity = NameBytes = NameCapacity = Next = 0;
    Sorted = true;
}

void TPendingList::Grow(uint32_t Slots, uint32_t Bytes)
{
    if (Slots <= SlotCapacity && Bytes <= NameCapacity) return;
    const uint32_t slots = Slots <= SlotCapacity ? SlotCapacity : std::max(Slots, 2 * SlotCapacity);
    const uint32_t bytes = Bytes <= NameCapacity ? NameCapacity : std::max(Bytes, 2 * NameCapacity);
    auto* block = static_cast<TSlot*>(::operator new(slots * sizeof(TSlot) + bytes));
    if (Block) {
        std::copy_n(Block, SlotCount, block);
        std::copy_n(Names(), NameBytes, reinterpret_cast<char*>(block + slots));
        ::operator delete(Block);
    }
    Block = block;
    SlotCapacity = slots;
    NameCapacity = bytes;
}

void TPendingList::Add(const TEntry& Entry)
{
    const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(Entry.Size, 0));
    Grow(SlotCount + 1, NameBytes + static_cast<uint32_t>(Entry.Name.size()));
    Block[SlotCount++] = {
        NameBytes, Entry.HasTime ? StoredTime(Entry.Time) : 0,
        std::min(size, kSizeMask) | (uint64_t(static_cast<uint8_t>(Entry.Kind)) << kKindShift) |
            (Entry.HardLinkRepeat ? kHardLinkRepeatBit : 0) | (Entry.HasTime ? kHasTimeBit : 0)};
    std::copy(Entry.Name.begin(), Entry.Name.end(),
              reinterpret_cast<char*>(Block + SlotCapacity) + NameBytes);
    NameBytes += static_cast<uint32_t>(Entry.Name.size());
    Sorted = false;
}

std::string_view TPendingList::NameAt(size_t index) const
{
    const uint32_t end = index + 1 < SlotCount ? Block[index + 1].Start : NameBytes;
    return {Names() + Block[index].Start, end - Block[index].Start};
}

TEntry TPendingList::At(size_t index) const
{
    const TSlot& slot = Block[index];
    const auto kind = static_cast<TEntryKind>((slot.Packed >> kKindShift) & kKindBits);
    return {NameAt(index),
            kind,
            static_cast<int64_t>(slot.Packed & kSizeMask),
            (slot.Packed & kHasTimeBit) != 0,
            slot.Time,
            (slot.Packed & kHardLinkRepeatBit) != 0};
}

template <class TOrder>
void TPendingList::LayOut(const TOrder& Order, uint32_t Count, uint32_t Bytes)
{
    auto* block = static_cast<TSlot*>(::operator new(Count * sizeof(TSlot) + Bytes));
    char* names = reinterpret_cast<char*>(block + Count);
    uint32_t at = 0;
    uint32_t laid = 0;
    for (const size_t i : Order) {
        const std::string_view name = NameAt(i);
        block[laid] = Block[i];
        block[laid++].Start = at;
        std::copy(name.begin(), name.end(), names + at);
        at += static_cast<uint32_t>(name.size());
    }
    ::operator delete(Block);
    Block = block;
    SlotCount = SlotCapacity = Count;
    NameBytes = NameCapacity = Bytes;
    Next = 0;
}

// Sorting the whole listing once gives the same order as inserting every entry in front of
// the first entry not less than it: ascending, and equal names in reverse arrival order.
void TPendingList::Sort()
{
    if (Sorted) return;
    std::vector<std::string_view> names;
    names.reserve(SlotCount - Next);
    size_t nameBytes = 0;
    for (size_t i = SlotCount; i-- > Next;) {
        names.push_back(NameAt(i));
        nameBytes += names.back().size();
    }
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    SortByName(names, order);
    // The order of slots, names[k] being slot SlotCount - 1 - k; laid out anew in sorted order,
    // in a block of exactly their size.
    for (size_t& i : order)
        i = SlotCount - 1 - i;
    LayOut(order, static_cast<uint32_t>(order.size()), static_cast<uint32_t>(nameBytes));
    Sorted = true;
}

void TPendingList::DropRepeats()
{
    Sort();
    // Equal names lie in the reverse of their listing order: from the end, the first of a name
    // as listed is met first, and kept.
    std::vector<bool> repeat(SlotCount);
    uint32_t repeats = 0;
    TListingNames listed;
    for (size_t i = SlotCount; i-- > Next;)
        if (listed.Repeats(At(i))) {
            repeat[i] = true;
            ++repeats;
        }
    if (repeats == 0) return;
    std::vector<size_t> kept;
    kept.reserve(SlotCount - Next - repeats);
    uint32_t keptBytes = 0;
    for (size_t i = Next; i < SlotCount; ++i)
        if (!repeat[i]) {
            kept.push_back(i);
            keptBytes += static_cast<uint32_t>(NameAt(i).size());
        }
    LayOut(kept, static_cast<uint32_t>(kept.size()), keptBytes);
    AddUnreadLines(repeats);
}

TPendingList::TItem TPendingList::TakeFirst()
{
    Sort();
    const TEntry entry = At(Next++);
    TItem item{std::string(entry.Name), entry.Kind, entry.Size,
               entry.HasTime,           entry.Time, entry.HardLinkRepeat};
    if (Next == SlotCount) Release();
    return item;
}

void TPendingList::SetRefusal(std::string Reply, bool CutShort)
{
    if (!Trouble) Trouble = std::make_unique<TReadError>();
    Trouble->Error = std::move(Reply);
    Trouble->CutShort = CutShort;
}

void TPendingList::AddUnreadLines(uint32_t Lines)
{
    if (Lines == 0) return;
    if (!Trouble) Trouble = std::make_unique<TReadError>();
    Trouble->UnreadLines += Lines;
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
        Into.SetRefusal(std::move(Result.Refusal));
        return;
    }
    Into.AddUnreadLines(Result.Unreadable);
    Into.DropRepeats();
    if (!Result.CutShort.empty()) Into.SetRefusal(std::move(Result.CutShort), true);
}
