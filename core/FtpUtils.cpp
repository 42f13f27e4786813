// TFtpSearch and the listing parser; see FtpUtils.h.
#include "FtpUtils.h"

#include "NameOrder.h"
#include "TextRules.h"

#include <algorithm>
#include <numeric>

namespace {

bool IsDosStyle(const std::string& first)
{
    auto piece = [&](size_t start) {
        return start < first.size() ? std::string_view(first).substr(start, 2) : std::string_view();
    };
    int32_t ignored = 0;
    return TryStrToInt(piece(0), ignored) && TryStrToInt(piece(3), ignored) &&
           TryStrToInt(piece(6), ignored);
}

// A Unix line's month field: servers without a group column put it one field earlier.
bool IsMonthName(std::string_view token)
{
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3) return false;
    std::string lower(token);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(kMonths), std::end(kMonths), lower) != std::end(kMonths);
}

// A name is entered on the server exactly as listed: it keeps its blanks. The padding of a
// DOS line's size column is not part of the name.
std::string_view DosName(std::string_view line)
{
    std::string_view name = DropFieldsKeepingBlanks(line, 3);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

// Adds a file, or counts the line as unreadable when its size is not a number. A negative
// size says nothing about the file but that it is there.
void AddFile(TPendingList& pending, std::string_view name, std::string_view sizeToken)
{
    int64_t size = 0;
    if (!TryStrToInt64(TrimText(sizeToken), size)) {
        ++pending.UnreadLines;
        return;
    }
    pending.Add(name, std::max<int64_t>(size, 0));
}

} // namespace

void TPendingList::Add(std::string_view name, int64_t value)
{
    Slots.push_back(
        {static_cast<uint32_t>(Names.size()), static_cast<uint32_t>(name.size()), value});
    Names.append(name);
    Sorted = false;
}

size_t TPendingList::Count() const { return Slots.size() - Next; }

bool TPendingList::Empty() const { return Count() == 0; }

TPendingList::ItemView TPendingList::At(size_t index) const
{
    const Slot& slot = Slots[index];
    return {std::string_view(Names).substr(slot.Start, slot.Length), slot.Value};
}

// Sorting the whole listing once gives the same order as inserting every item in front of
// the first item not less than it: ascending, and equal names in reverse arrival order.
void TPendingList::Sort()
{
    if (Sorted) return;
    std::reverse(Slots.begin() + static_cast<ptrdiff_t>(Next), Slots.end());
    std::vector<std::string_view> names;
    names.reserve(Slots.size() - Next);
    for (size_t i = Next; i < Slots.size(); ++i)
        names.push_back(At(i).Name);
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    SortByName(names, order);
    // The names are laid out anew in sorted order, in a text of exactly their size: a recursive
    // listing holds every folder's pending entries at once.
    size_t nameBytes = 0;
    for (size_t i = Next; i < Slots.size(); ++i)
        nameBytes += Slots[i].Length;
    std::string laidOut;
    laidOut.reserve(nameBytes);
    std::vector<Slot> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) {
        const Slot& slot = Slots[Next + i];
        sorted.push_back({static_cast<uint32_t>(laidOut.size()), slot.Length, slot.Value});
        laidOut.append(Names, slot.Start, slot.Length);
    }
    Names = std::move(laidOut);
    Slots = std::move(sorted);
    Next = 0;
    Sorted = true;
}

TPendingList::Item TPendingList::TakeFirst()
{
    Sort();
    const ItemView view = At(Next++);
    Item item{std::string(view.Name), view.Value};
    if (Next == Slots.size()) {
        Slots.clear();
        Names.clear();
        Next = 0;
    }
    return item;
}

bool IsUnsafeFolderName(std::string_view Name)
{
    return std::any_of(Name.begin(), Name.end(), [](char c) {
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

bool TFtpSearch::FindFirst(TFolderLister& Lister, const std::string& Folder, TFtpSearchRec& F)
{
    F.Pending = std::make_unique<TPendingList>();
    ListInto(Lister, Folder, *F.Pending);
    return FindNext(F);
}

void TFtpSearch::ListInto(TFolderLister& Lister, const std::string& Folder, TPendingList& Pending)
{
    Lines.clear();
    Done = kWaiting;
    FinishListing(Lister.List(Folder, [this](std::string_view line) { HandleListItem(line); }),
                  Pending);
}

void TFtpSearch::FinishListing(TListResult result, TPendingList& Pending)
{
    if (result.Listed()) {
        ParseListing(Pending);
    } else {
        Done = kListingFailed;
        Pending.Refusal = std::move(result.Refusal);
    }
    // The raw lines are not needed once parsed, and a deep scan keeps a search at every level.
    std::vector<std::string>().swap(Lines);
}

bool TFtpSearch::FindNext(TFtpSearchRec& F)
{
    if (!F.Pending || F.Pending->Empty()) return false;
    TPendingList::Item item = F.Pending->TakeFirst();
    F.Name = std::move(item.Name);
    if (item.Value < 0) {
        F.Size = 0;
        F.Attr = TFtpSearchRec::faDirectory;
    } else {
        F.Size = item.Value;
        F.Attr = 0;
    }
    return true;
}

void TFtpSearch::FindClose(TFtpSearchRec& F) { F.Pending.reset(); }

void TFtpSearch::HandleListItem(std::string_view Listing) { Lines.emplace_back(Listing); }

void TFtpSearch::ParseListing(TPendingList& Pending)
{
    std::vector<std::string> tokens;
    for (const std::string& line : Lines) {
        SplitListText(line, tokens);
        if (tokens.empty()) continue;
        if (IsDosStyle(tokens[0])) {
            const std::string_view name = DosName(line); // after date, time, size or <DIR>
            if (tokens.size() < 3 || name.empty()) continue;
            if (tokens[2].find("<DIR>") != std::string::npos)
                Pending.Add(name, -1);
            else
                AddFile(Pending, name, tokens[2]);
        } else {
            // permissions, links, owner, group, size, month, day, time or year; small servers
            // leave the group out
            const bool noGroup =
                tokens.size() > 5 && IsMonthName(tokens[4]) && !IsMonthName(tokens[5]);
            const std::string_view name = DropFieldsKeepingBlanks(line, noGroup ? 7 : 8);
            if (name.empty()) continue;
            if (tokens[0].starts_with('d'))
                Pending.Add(name, -1);
            else if (tokens.size() >= 5)
                AddFile(Pending, name, tokens[noGroup ? 3 : 4]);
        }
    }
    Done = kParsed;
}
