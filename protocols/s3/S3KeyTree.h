// The folders that the keys below a prefix make: each "/" of a key ends a folder's name, and
// a key ending in "/" is a folder marker (the empty folder an S3 console makes), not a file.
// Both ways of listing read keys through it, so that they give the same entries.
#pragma once

#include "FolderLister.h"
#include "S3PageReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class TS3KeyTree {
public:
    // Adds the object whose key is Rest below the tree's prefix ("" for the prefix itself). An
    // empty name in it ("a//b", "/b") cannot be a folder: the object is counted as not read in
    // the folder it would be in. So are the bytes of a folder marker that holds some.
    void Add(std::string_view Rest, int64_t Size, bool HasTime, int64_t Time);
    // Adds the objects and prefixes of Page, their keys below Prefix; a key the service gave
    // outside the prefix asked for is counted as not read, never placed in another folder.
    void AddPage(const TS3Page& Page, const std::string& Prefix);
    // Hands on the entries of the tree's top folder; returns how many objects in it were not
    // read.
    uint32_t ListTop(const TFolderLister::TEntryEvent& OnEntry) const;
    // Names every folder of the tree to Events, as Below followed by its path ("" for the top
    // folder, "a/" below it), with its entries.
    void Emit(const std::string& Below, const TFolderLister::TTreeEvents& Events) const;
    bool Empty() const { return Folders.empty(); }

private:
    struct TItem {
        TEntryKind Kind = TEntryKind::File;
        int64_t Size = 0;
        bool HasTime = false;
        int64_t Time = 0;
    };
    struct TFolder {
        std::map<std::string, TItem, std::less<>> Entries;
        uint32_t Unreadable = 0;
    };
    static uint32_t Hand(const TFolder& Folder, const TFolderLister::TEntryEvent& OnEntry);
    std::map<std::string, TFolder, std::less<>> Folders; // by the path below the top, "a/b/"
};
