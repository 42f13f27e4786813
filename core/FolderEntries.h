// The entries of one folder list: each entry's data, and the names of all of them.
#pragma once

#include "Entry.h"

#include <cstdint>
#include <memory>
#include <string_view>

class TFolderList;

// One entry's data: a file, a link or another entry that is not a folder, a subfolder (owning
// its list) or the ".." entry of a child list. The list holding an entry is known from where
// it is reached, so no entry keeps a link back to it; and a subfolder's size and file count
// are its list's totals, so its entry keeps the list in the room a file's size takes: an
// entry takes 24 bytes.
class TFolderData {
public:
    // An entry that is not a subfolder: Size is its bytes (none for "..").
    TFolderData(double Size, TEntryKind Kind);
    // A subfolder's entry, owning its list.
    explicit TFolderData(std::unique_ptr<TFolderList> ChildList);
    ~TFolderData();
    TFolderData(TFolderData&&) noexcept;
    TFolderData& operator=(TFolderData&&) = delete;

    // The entry's bytes: a subfolder's are the total of its list, as far as it is scanned.
    double Size() const;
    // The files the entry counts for: 1 for an entry that is not a folder, none for ".." or a
    // hard link's repeat.
    int32_t FileCount() const;
    // A subfolder's list; none for any other entry, ".." too.
    TFolderList* ChildList() const { return Kind == TEntryKind::Folder ? Child.get() : nullptr; }

    // The time of the last change the site gave, in seconds since 1970 (until 2106).
    bool HasTime() const { return Flags & kHasTime; }
    uint32_t Time() const { return ChangeTime; }
    void SetTime(int64_t SecondsSince1970);
    // One more name of a file counted at an earlier name: the entry counts no bytes and no file.
    bool IsHardLinkRepeat() const { return Flags & kHardLinkRepeat; }
    void MarkHardLinkRepeat() { Flags |= kHardLinkRepeat; }

private:
    friend class TFolderEntries;
    friend class TFolderList;
    static constexpr uint8_t kHasTime = 1;
    static constexpr uint8_t kHardLinkRepeat = 2;
    // Gives up the subfolder's list, leaving the entry without one.
    std::unique_ptr<TFolderList> TakeChildList();

    // Which member holds: Child for a folder's kind, else Bytes.
    union {
        double Bytes;
        std::unique_ptr<TFolderList> Child;
    };
    // Where the entry's name starts in its list's text of names.
    uint32_t NameStart = 0;
    uint32_t ChangeTime = 0;

public:
    const TEntryKind Kind; // a folder's kind is Folder, also for ".."

private:
    uint8_t Flags = 0;
};

// The entries' data, then the text of their names end to end in entry order, all in one heap
// block. A scanned site holds tens of thousands of lists and millions of short names: a block
// for each name, or even one for the data and one for the names of each list, would cost
// more than the names themselves.
class TFolderEntries {
public:
    TFolderEntries() = default;
    ~TFolderEntries() { Clear(); }
    TFolderEntries(const TFolderEntries&) = delete;
    TFolderEntries& operator=(const TFolderEntries&) = delete;

    size_t Count() const { return EntryCount; }
    std::string_view Name(size_t i) const
    {
        const uint32_t end = i + 1 < EntryCount ? Block[i + 1].NameStart : NameBytes;
        return {Names() + Block[i].NameStart, end - Block[i].NameStart};
    }
    TFolderData& operator[](size_t i) { return Block[i]; }
    const TFolderData& operator[](size_t i) const { return Block[i]; }

    // The entry's name is Prefix followed by Name.
    void Append(std::string_view Prefix, std::string_view Name, TFolderData Data);
    // Removes the last entry.
    void PopBack();
    // Makes room for More entries with MoreNameBytes of names in all.
    void Reserve(size_t More, size_t MoreNameBytes);
    // Gives back the room that no entry uses.
    void ShrinkToFit() { Resize(EntryCount, NameBytes); }
    void Clear();

private:
    char* Names() const { return reinterpret_cast<char*>(Block + EntryCapacity); }
    void Resize(uint32_t NewEntryCapacity, uint32_t NewNameCapacity);

    TFolderData* Block = nullptr;
    uint32_t EntryCount = 0;
    uint32_t EntryCapacity = 0;
    uint32_t NameBytes = 0;
    uint32_t NameCapacity = 0;
};
