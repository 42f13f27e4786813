// Telling whether two ways of listing a folder give the same entries without keeping either
// listing: a server is trusted with a faster or fuller way only once it has given what LIST
// gives, and a large folder must not be held twice to show it.
#pragma once

#include "FtpListingLines.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How many entries a listing gives and an order-free hash of their names, kinds and sizes ("."
// and ".." left out); the entries whose names begin with "." are kept by name with their lines,
// since they are what one listing may show and another leave out.
class TListingDigest {
public:
    TListingDigest();
    void Add(std::string_view Line);
    size_t Entries() const { return Rest.Count + Dots.size(); }
    bool SameEntries(const TListingDigest& Other) const;
    // Where this listing gives every entry of Plain, and more only by names that begin with
    // ".": the lines of those more. Nothing when it is another listing (a server that took an
    // option for a name, say).
    std::optional<std::vector<std::string>> HiddenFrom(const TListingDigest& Plain) const;

private:
    struct TSum {
        size_t Count = 0;
        uint64_t Hash = 0; // the sum of the entries' hashes: the same in any order
        bool operator==(const TSum&) const = default;
    };
    struct TDotEntry {
        uint64_t Hash;
        std::string Line;
    };
    TSum Rest;                             // the entries whose names do not begin with "."
    std::map<std::string, TDotEntry> Dots; // by name and kind
    uint32_t Unreadable = 0;
    int64_t Now;
};

TListingDigest DigestOf(const std::vector<std::string>& Lines);

// A listing's lines held back until it is known to be the folder's own, digested as they come.
// One too large to hold back goes on at once instead: a listing that long is of the folder.
class THeldListing {
public:
    explicit THeldListing(const TLineEvent& OnLine) : OnLine(OnLine) {}
    void Line(std::string_view Line);
    // Hands on what was held, and each line from now on as it comes.
    void Release();
    bool Released() const { return Passing; }
    TListingDigest Digest;

private:
    const TLineEvent& OnLine;
    std::vector<std::string> Held;
    size_t HeldBytes = 0;
    bool Passing = false;
};
