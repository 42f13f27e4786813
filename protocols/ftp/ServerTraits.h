// What the FTP connections of one scan learn about their server, shared so that each check is
// made once: whether "STAT ." lists a folder (with which reply code), and whether commands sent
// together are answered in order, and whether it has let one of them in.
#pragma once

#include <atomic>

struct TServerTraits {
    enum TState : int { Untried, Trusted, Refused };
    explicit TServerTraits(bool StatListing) : StatListing(StatListing ? Untried : Refused) {}
    std::atomic<int> StatListing;
    std::atomic<int> StatCode{0}; // the reply code of a trusted STAT listing
    std::atomic<int> Pipelining{Untried};
    std::atomic<bool> LetIn{false}; // a login of the scan has succeeded
};
