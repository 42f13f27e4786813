// ReadSiteQuota and ReadAvailable; see FtpQuota.h.
#include "FtpQuota.h"

#include "TextRules.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr double kLargestBytes = 9.2e18; // below 2^63: more is no figure of a real account

// A byte count as the servers write it ("3000.00", "10485760"): whole, not negative, in range.
std::optional<int64_t> ByteCount(std::string_view field)
{
    const std::string text = TrimText(field);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    if (!std::isfinite(value) || value < 0 || value > kLargestBytes) return {};
    if (value != std::floor(value)) return {};
    return static_cast<int64_t>(value);
}

} // namespace

std::optional<TSiteQuota> ReadSiteQuota(const std::vector<std::string>& Lines)
{
    constexpr std::string_view kUploaded = "Uploaded bytes:";
    for (const std::string& line : Lines) {
        std::string_view text = line;
        const size_t at = text.find(kUploaded);
        if (at == std::string_view::npos) continue;
        text.remove_prefix(at + kUploaded.size());
        const size_t slash = text.find('/');
        // "unlimited" alone: no limit, and no tally shown either.
        if (slash == std::string_view::npos) return std::nullopt;
        const std::optional<int64_t> used = ByteCount(text.substr(0, slash));
        if (!used) return std::nullopt;
        TSiteQuota quota;
        quota.Source = "SITE QUOTA";
        quota.Used = used;
        const std::string_view limit = text.substr(slash + 1);
        if (TrimText(limit) == "unlimited") return quota;
        quota.Limit = ByteCount(limit);
        if (!quota.Limit) return std::nullopt;
        quota.Free = *quota.Limit > *used ? *quota.Limit - *used : 0;
        return quota;
    }
    return std::nullopt;
}

std::optional<TSiteQuota> ReadAvailable(int Code, const std::string& Line)
{
    if (Code != 213 || Line.size() < 4) return std::nullopt;
    const std::optional<int64_t> free = ByteCount(std::string_view(Line).substr(4));
    if (!free) return std::nullopt;
    TSiteQuota quota;
    quota.Source = "AVBL";
    quota.Free = free;
    return quota;
}
