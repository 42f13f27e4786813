// What the FTP connections of one scan learn about their server, shared so that each check is
// made once: whether "LIST -a" adds the dot-files that LIST leaves out, whether "STAT ." (or
// "STAT -a .") lists a folder (with which reply code) and up to how many lines, whether
// commands sent together are answered in order, whether it has let one of them in, and what it
// says of the account's space.
#pragma once

#include "SiteQuota.h"

#include <atomic>
#include <cstddef>
#include <limits>

struct TServerTraits {
    enum TState : int { Untried, Trusted, Refused };
    explicit TServerTraits(bool StatListing) : StatListing(StatListing ? Untried : Refused) {}
    std::atomic<int> ListAll{Untried}; // Trusted: folders are listed with "LIST -a"
    std::atomic<int> ListAllTrials{0}; // folders that were empty either way, proving nothing
    std::atomic<int> StatListing;
    std::atomic<int> StatCode{0};         // the reply code of a trusted STAT listing
    std::atomic<bool> StatAll{false};     // the trusted STAT listing is "STAT -a ."
    std::atomic<size_t> StatWholeUpTo{0}; // STAT answers this long have come whole
    std::atomic<size_t> StatListed{0};    // folders listed with STAT, for its checks now and then
    // STAT answers stop at this many lines, where LIST gave more.
    std::atomic<size_t> StatCap{std::numeric_limits<size_t>::max()};
    std::atomic<int> Pipelining{Untried};
    // Refused: "LIST -R" was seen to list no folders below one that holds some.
    std::atomic<int> Recursive{Untried};
    std::atomic<bool> LetIn{false}; // a login of the scan has succeeded
    // Told what the server says of the account's space; asked once, by the first listing.
    TQuotaQuestion Quota;
};
