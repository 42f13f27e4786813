// Reading the answer to "LIST -R": the start folder's listing, then one section per folder
// below it, each headed by the folder's path and a colon after a blank line.
#pragma once

#include "FtpUtils.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Takes the answer line by line and parses each folder's section as soon as it ends, so that
// the raw lines of no more than one folder are held at a time.
class TRecursiveListingReader {
public:
    struct TSection {
        TPendingList Entries; // sorted
        std::exception_ptr Error;
        int Walks = 0; // for the reader's caller: how many times the walk will take the folder
    };
    using TSections = std::map<std::string, TSection>;

    explicit TRecursiveListingReader(std::string StartPath);
    void Line(std::string_view Line);
    // Every section by the full path of its folder (the start folder's path, then "x/y/"
    // below it); nothing when the answer does not have that layout (two sections for one
    // folder, or a header naming a folder elsewhere).
    std::optional<TSections> Finish();

private:
    void EndSection();
    std::optional<std::string> RelativeFolder(std::string Header) const;

    const std::string StartPath;
    TSections Sections;
    std::string Current;    // the section being read, relative to the start folder
    TFtpSearch Search;      // holds its raw lines
    bool AfterBlank = true; // the very first line may be a header too
    bool First = true;
    bool Broken = false;
};
