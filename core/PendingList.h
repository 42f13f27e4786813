// The entries of one listing that the walk has not added to the tree yet.
#pragma once

#include "Entry.h"
#include "FolderLister.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Kept in ascending name order (case ignored, see NameOrder.h) once sorted; names that compare
// equal come back in the reverse of their listing order. A recursive listing holds the pending
// entries of every folder of a site at once, so each costs 16 bytes besides its name.
class TPendingList {
public:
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
    size_t HeldBytes() const { return Names.capacity() + Slots.capacity() * sizeof(TSlot); }
    size_t Count() const { return Slots.size() - Next; }
    TItem TakeFirst();
    // Puts the entries not yet taken in the order TakeFirst hands them back.
    void Sort();
    // Sorts the list and leaves out each repeat of an entry listed before it (see TListingNames),
    // counting it in UnreadLines. Each listing ends with it before the walk or the pool reads it.
    void DropRepeats();

    // What kept the listing from being whole: the site's refusal of the folder (its reply
    // line), and how many entries could not be read. Neither is an entry.
    std::string Refusal;
    uint32_t UnreadLines = 0;
    // The site ended the listing before its end: Refusal holds its words, the entries read stay.
    bool CutShort = false;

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
    const_iterator end() const { return {*this, Slots.size()}; }

private:
    // The names lie end to end in one text, in slot order: a name ends where the next begins.
    struct TSlot {
        uint32_t Start;
        uint32_t Time;
        uint64_t Packed; // the size, the kind, a hard link's repeat, a time's presence (kKindShift)
    };
    TEntry At(size_t index) const;
    std::string_view NameAt(size_t index) const;
    std::string Names;
    std::vector<TSlot> Slots; // arrival order until sorted
    size_t Next = 0;
    bool Sorted = true;
};

// Two listings of the same entries, in the same order, whether or not they name "." and "..".
bool SameEntries(const TPendingList& A, const TPendingList& B);

// Lists Folder into Into, sorted; a refusal leaves it empty, with the site's answer.
void ListInto(TFolderLister& Lister, const std::string& Folder, TPendingList& Into);
// The end of a listing whose entries went into Into: a refused one holds none, and the rest
// no repeats; a cut one keeps what was read.
void FinishListing(TListResult Result, TPendingList& Into);
