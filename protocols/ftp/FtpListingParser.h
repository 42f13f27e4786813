// Reading the lines of an FTP listing, Unix ("ls -l") or DOS style, into entries.
#pragma once

#include "FolderLister.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TLineRead {
    Entry,      // Entry holds what the line lists
    NoEntry,    // a line that lists nothing: blank, "total 12", or too short to name anything
    Unreadable, // an entry whose size is not a number: left out, and counted
};

// Reads one line. Entry's name views into Line. Now (seconds since 1970) places the dates of
// the last half year, which Unix lines give without their year; every date is read as UTC,
// since a listing does not say which zone it is in.
TLineRead ReadListingLine(std::string_view Line, int64_t Now, TEntry& Entry);

// The lines of one listing handed on as entries, the unreadable ones counted.
class TListingEntries {
public:
    explicit TListingEntries(TFolderLister::TEntryEvent OnEntry);
    void Line(std::string_view Line);
    uint32_t Unreadable = 0;

private:
    TFolderLister::TEntryEvent OnEntry;
    const int64_t Now;
};

// Reads the answer to "LIST -R": the start folder's listing, then one section per folder
// below it, each headed by the folder's path and a colon after a blank line. Each folder
// goes to Events as its header is read, and its entries as their lines are.
class TRecursiveListingReader {
public:
    TRecursiveListingReader(std::string StartPath, TFolderLister::TTreeEvents Events);
    void Line(std::string_view Line);
    // False when the answer does not have that layout (a header naming a folder elsewhere,
    // or the start folder again).
    bool Finish() const { return !Broken; }

private:
    std::optional<std::string> RelativeFolder(std::string Header) const;

    const std::string StartPath;
    TFolderLister::TTreeEvents Events;
    const int64_t Now;
    bool AfterBlank = true; // the very first line may be a header too
    bool First = true;
    bool Broken = false;
};
