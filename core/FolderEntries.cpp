// TFolderEntries; see FolderEntries.h.
#include "FolderEntries.h"

#include <algorithm>
#include <cstring>
#include <new>

// Prefix and Name must not point into this list's own names: growing frees the old block before
// they are copied.
void TFolderEntries::Append(std::string_view Prefix, std::string_view Name, TFolderData Data)
{
    const size_t nameSize = Prefix.size() + Name.size();
    // A shortage of either kind grows the block: a first entry "/src" in an empty list makes room
    // for 4 entries and 8 bytes of names.
    if (EntryCount == EntryCapacity || NameBytes + nameSize > NameCapacity)
        // Doubling keeps a list built one entry at a time linear.
        Resize(std::max<uint32_t>(EntryCapacity, std::max<uint32_t>(EntryCount * 2, 4)),
               static_cast<uint32_t>(std::max<size_t>(NameCapacity, (NameBytes + nameSize) * 2)));
    // An offset rather than a pointer, so it stays valid when the block moves.
    Data.NameStart = NameBytes;
    char* names = Names();
    std::memcpy(names + NameBytes, Prefix.data(), Prefix.size());
    std::memcpy(names + NameBytes + Prefix.size(), Name.data(), Name.size());
    NameBytes += static_cast<uint32_t>(nameSize);
    new (Block + EntryCount) TFolderData(std::move(Data));
    ++EntryCount;
}

// The list must not be empty. The last entry's name ends the text, so cutting back to its start
// drops just that name.
void TFolderEntries::PopBack()
{
    --EntryCount;
    NameBytes = Block[EntryCount].NameStart;
    Block[EntryCount].~TFolderData();
}

void TFolderEntries::Reserve(size_t More, size_t MoreNameBytes)
{
    const auto entries = static_cast<uint32_t>(EntryCount + More);
    const auto names = static_cast<uint32_t>(NameBytes + MoreNameBytes);
    if (entries > EntryCapacity || names > NameCapacity)
        Resize(std::max(entries, EntryCapacity), std::max(names, NameCapacity));
}

// Neither capacity may be below what is in use. With both at zero the list ends up without a
// block.
void TFolderEntries::Resize(uint32_t NewEntryCapacity, uint32_t NewNameCapacity)
{
    if (NewEntryCapacity == EntryCapacity && NewNameCapacity == NameCapacity) return;
    TFolderData* block = nullptr;
    if (NewEntryCapacity > 0 || NewNameCapacity > 0) {
        block = static_cast<TFolderData*>(
            ::operator new(NewEntryCapacity * sizeof(TFolderData) + NewNameCapacity));
        for (uint32_t i = 0; i < EntryCount; ++i) {
            new (block + i) TFolderData(std::move(Block[i]));
            Block[i].~TFolderData();
        }
        // Names() still reads the old Block and EntryCapacity here, so the members change only
        // afterwards. Going from 4 to 8 entries moves the text from byte 96 to byte 192.
        if (NameBytes > 0)
            std::memcpy(reinterpret_cast<char*>(block + NewEntryCapacity), Names(), NameBytes);
    }
    ::operator delete(Block);
    Block = block;
    EntryCapacity = NewEntryCapacity;
    NameCapacity = NewNameCapacity;
}

void TFolderEntries::Clear()
{
    // Destroying an entry may free a whole subtree, but never touches this list's block.
    for (uint32_t i = 0; i < EntryCount; ++i)
        Block[i].~TFolderData();
    ::operator delete(Block);
    // Back to the empty state, so the list can be filled again and a second Clear, as from the
    // destructor, does nothing.
    Block = nullptr;
    EntryCount = EntryCapacity = NameBytes = NameCapacity = 0;
}
