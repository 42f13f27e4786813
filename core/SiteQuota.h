// What a site says of the account's space, where it tells: the bytes used, the limit and what
// is free, each where its source gives it, and the source that said so.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct TSiteQuota {
    std::optional<int64_t> Used;
    std::optional<int64_t> Limit; // none: no limit, or not told
    std::optional<int64_t> Free;
    std::string Source; // "SITE QUOTA", "AVBL", ...
    // The files and folders counted, and their limit, where the source tells (cPanel).
    std::optional<int64_t> InodesUsed = std::nullopt;
    std::optional<int64_t> InodesLimit = std::nullopt; // none: no limit, or not told

    // How full the account is, in percent of its limit, where used and limit are known.
    std::optional<double> PercentUsed() const
    {
        if (!Used || !Limit || *Limit <= 0) return std::nullopt;
        return 100.0 * static_cast<double>(*Used) / static_cast<double>(*Limit);
    }
};

// The question of the account's space, shared by the connections of one scan: who hears the
// answer, and whether one of them has asked yet, since the question goes out once a scan.
struct TQuotaQuestion {
    std::function<void(const TSiteQuota&)> Tell;
    std::atomic<bool> Asked{false};
    // True for the one caller that is to ask: someone listens, and nobody has asked before.
    bool Claim() { return Tell && !Asked.exchange(true); }
};
