// Lists one folder of an FTP site and hands its entries back one at a time, sorted by name,
// in the manner of a find-first / find-next / find-close search; and the listing parser.
#pragma once

#include "FolderLister.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The entries of one listing not yet handed back: a name with its size, or -1 for a folder.
// Kept in ascending name order (case ignored, by the user's locale); names that compare equal
// come back in the reverse of their listing order.
class TPendingList {
public:
    struct Item {
        std::string Name;
        int64_t Value;
    };
    struct ItemView {
        std::string_view Name;
        int64_t Value;
    };
    void Add(std::string_view name, int64_t value);
    bool Empty() const;
    Item TakeFirst();
    size_t Count() const;
    // Puts the items not yet taken in the order TakeFirst hands them back.
    void Sort();

    // What kept the listing from being whole: the site's refusal of the folder (its reply
    // line), and how many lines could not be read. Neither is an entry.
    std::string Refusal;
    uint32_t UnreadLines = 0;

    // The items not yet taken; in order once sorted.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ItemView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ItemView;
        const_iterator(const TPendingList& list, size_t index) : List(&list), Index(index) {}
        ItemView operator*() const { return List->At(Index); }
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
    // A listing can hold millions of names: they lie end to end in one text.
    struct Slot {
        uint32_t Start;
        uint32_t Length;
        int64_t Value;
    };
    ItemView At(size_t index) const;
    std::string Names;
    std::vector<Slot> Slots; // arrival order until sorted
    size_t Next = 0;
    bool Sorted = true;
};

// The caller's search record.
struct TFtpSearchRec {
    static constexpr int32_t faDirectory = 16;
    std::string Name;
    int64_t Size = 0;
    int32_t Attr = 0;
    std::unique_ptr<TPendingList> Pending;
};

// True for a name that must never go into a command: it holds a control character or "/". Such
// a folder is kept as an entry, marked, but not listed.
bool IsUnsafeFolderName(std::string_view Name);

class TFtpSearch {
public:
    // Lists Folder through Lister (logging in if needed) and returns the first entry in F, or
    // false when the folder has none (also when the server refused the listing).
    bool FindFirst(TFolderLister& Lister, const std::string& Folder, TFtpSearchRec& F);
    // FindFirst without taking the first entry: fills Pending only (its Refusal too).
    void ListInto(TFolderLister& Lister, const std::string& Folder, TPendingList& Pending);
    bool FindNext(TFtpSearchRec& F);
    void FindClose(TFtpSearchRec& F);

    // Parses Lines into Pending; a line whose size is not a number is counted in
    // Pending.UnreadLines and left out.
    void ParseListing(TPendingList& Pending);
    // The end of a listing whose lines were handed to HandleListItem: fills Pending as ListInto
    // does.
    void FinishListing(TListResult Result, TPendingList& Pending);
    void HandleListItem(std::string_view Listing);

    enum : uint8_t { kWaiting = 0, kParsed = 1, kListingFailed = 2 };
    uint8_t Done = kWaiting;
    std::vector<std::string> Lines; // raw lines of the listing being read, line ends removed
};
