// ReadAccountQuota; see SftpAccountQuota.h.
#include "SftpAccountQuota.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

constexpr int64_t kBlockBytes = 1024;
// Beyond this many blocks a figure is no disk's: its bytes would not fit in 63 bits.
constexpr uint64_t kMostBlocks = (uint64_t(1) << 62) / kBlockBytes;

std::vector<std::string_view> Words(std::string_view Line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < Line.size()) {
        const size_t start = Line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(Line.find_first_of(" \t\r", start), Line.size());
        words.push_back(Line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A count of blocks or files as quota prints it; "*" follows one past its soft limit.
std::optional<uint64_t> Count(std::string_view Word)
{
    if (!Word.empty() && Word.back() == '*') Word.remove_suffix(1);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(Word.data(), Word.data() + Word.size(), value);
    if (Word.empty() || error != std::errc() || end != Word.data() + Word.size()) return {};
    return value;
}

} // namespace

std::optional<TSiteQuota> ReadAccountQuota(std::string_view Output)
{
    std::optional<TSiteQuota> fullest;
    bool named = false; // the line before named a file system whose figures did not follow
    while (!Output.empty()) {
        const size_t end = std::min(Output.find('\n'), Output.size());
        const std::vector<std::string_view> words = Words(Output.substr(0, end));
        Output.remove_prefix(std::min(end + 1, Output.size()));
        // A file system's line: its name (and mount point), then blocks, quota and limit. A
        // name too long for its column may stand on a line of its own, the figures below it.
        size_t first = 0;
        while (first < words.size() && !Count(words[first]))
            ++first;
        if (first == words.size()) {
            named = !words.empty();
            continue;
        }
        const bool hasName = first > 0 || named;
        named = false;
        if (!hasName || words.size() < first + 3) continue;
        const uint64_t blocks = *Count(words[first]);
        const std::optional<uint64_t> soft = Count(words[first + 1]);
        const std::optional<uint64_t> hard = Count(words[first + 2]);
        if (!soft || !hard) continue;
        const uint64_t limit = *soft ? *soft : *hard;
        if (limit == 0 || blocks > kMostBlocks || limit > kMostBlocks) continue;
        TSiteQuota quota;
        quota.Source = "quota";
        quota.Used = int64_t(blocks) * kBlockBytes;
        quota.Limit = int64_t(limit) * kBlockBytes;
        quota.Free = std::max<int64_t>(*quota.Limit - *quota.Used, 0);
        if (!fullest || *quota.PercentUsed() > *fullest->PercentUsed()) fullest = quota;
    }
    return fullest;
}
