// The entries of one listing that the walk has not added to the tree yet.
#pragma once

#include "Entry.h"
#include "FolderLister.h"
#include "ReadError.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// Kept in ascending name order (case ignored, see NameOrder.h) once sorted; names that compare
// equal come back in the reverse of their listing order. A recursive listing holds the pending
// entries of every folder of a site at once, so each costs 16 bytes besides its name, and a list
// one heap block and 40 bytes besides its entries.
class TPendingList {
public:
    TPendingList() = default;
    ~TPendingList() { Release(); }
    TPendingList(TPendingList&& Other) noexcept;
    TPendingList& operator=(TPendingList&& Other) noexcept;
    TPendingList(const TPendingList&) = delete;
    TPendingList& operator=(const TPendingList&) = delete;

    // An entry taken from the list: its name is its own.
    struct TItem {
        std::string Name;
        TEntry Entry() const { return {Name, Kind, Size, HasTime, Time, HardLinkRepeat}; }
        TEntryKind Kind;
        int64_t Size;
        bool HasTime;
        int64_t Time;
        bool HardLinkRepeat;
    };

    void Add(const TEntry& Entry);
    bool Empty() const { return Count() == 0; }
    // What the entries hold in memory, names included.
    size_t HeldBytes() const
    {
        return SlotCapacity * sizeof(TSlot) + NameCapacity +
               (Trouble ? sizeof(TReadError) + Trouble->Error.capacity() : 0);
    }
    size_t Count() const { return SlotCount - Next; }
    TItem TakeFirst();
    // Puts the entries not yet taken in the order TakeFirst hands them back.
    void Sort();
    // Sorts the list and leaves out each repeat of an entry listed before it (see TListingNames),
    // counting it in UnreadLines. Each listing ends with it before the walk or the pool reads it.
    void DropRepeats();

    // What kept the listing from being whole, none where nothing did: the site's refusal of the
    // folder (its reply line), or with CutShort its words for ending the listing before its end
    // (the entries read stay); and how many entries could not be read. Neither is an entry.
    const TReadError* Problem() const { return Trouble.get(); }
    std::unique_ptr<TReadError> TakeProblem() { return std::move(Trouble); }
    void SetRefusal(std::string Reply, bool CutShort = false);
    void AddUnreadLines(uint32_t Lines);

    // The entries not yet taken; in order once sorted. A name lives as long as the list.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TEntry;
        const_iterator(const TPendingList& list, size_t index) : List(&list), Index(index) {}
        TEntry operator*() const { return List->At(Index); }
        const_iterator& operator++()
        {
            ++Index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return Index == other.Index; }

    private:
        const TPendingList* List;
        size_t Index;
    };
    const_iterator begin() const { return {*this, Next}; }
    const_iterator end() const { return {*this, SlotCount}; }

private:
    // The names lie end to end in one text, in slot order: a name ends where the next begins.
    struct TSlot {
        uint32_t Start;
        uint32_t Time;
        uint64_t Packed; // the size, the kind, a hard link's repeat, a time's presence (kKindShift)
    };
    TEntry At(size_t index) const;
    std::string_view NameAt(size_t index) const;
    const char* Names() const { return reinterpret_cast<const char*>(Block + SlotCapacity); }
    // Makes room for the slots and name bytes given, moving what is held to a new block.
    void Grow(uint32_t Slots, uint32_t Bytes);
    // Lays the entries not yet taken out anew in a block of just their size: those of Order
    // (indexes of slots), in that order.
    template <class TOrder> void LayOut(const TOrder& Order, uint32_t Count, uint32_t Bytes);
    void Release();

    TSlot* Block = nullptr; // the slots (arrival order until sorted), then the names' text
    uint32_t SlotCount = 0;
    uint32_t SlotCapacity = 0;
    uint32_t NameBytes = 0;
    uint32_t NameCapacity = 0;
    uint32_t Next = 0; // the first slot not yet taken
    bool Sorted = true;
    std::unique_ptr<TReadError> Trouble;
};

// Two listings of the same entries, in the same order, whether or not they name "." and "..".
bool SameEntries(const TPendingList& A, const TPendingList& B);

// Lists Folder into Into, sorted; a refusal leaves it empty, with the site's answer.
void ListInto(TFolderLister& Lister, const std::string& Folder, TPendingList& Into);
// The end of a listing whose entries went into Into: a refused one holds none, and the rest
// no repeats; a cut one keeps what was read.
void FinishListing(TListResult Result, TPendingList& Into);
