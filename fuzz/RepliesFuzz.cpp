// The control connection's bytes as a hostile server may send them, arriving in pieces of any
// size: the reply reader, the passive-mode port read out of every reply, and the listing line
// splitter. Where the bytes break must never change what is read out of them.
#include "FuzzCheck.h"

#include "FtpListingLines.h"
#include "FtpReplies.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input cut into pieces whose lengths come from the bytes themselves, so that the fuzzer
// moves the breaks as it changes the text.
std::vector<std::string_view> PiecesOf(std::string_view input)
{
    std::vector<std::string_view> pieces;
    while (!input.empty()) {
        const size_t length = static_cast<unsigned char>(input.front()) % 16 + 1;
        pieces.push_back(input.substr(0, length));
        input.remove_prefix(pieces.back().size());
    }
    return pieces;
}

std::vector<TFtpReply> Drain(TFtpReplyReader& reader)
{
    std::vector<TFtpReply> replies;
    while (std::optional<TFtpReply> reply = reader.Next()) {
        FUZZ_CHECK(reply->Code >= 0 && reply->Code <= 999);
        FUZZ_CHECK(reply->Line.size() >= 3 && reply->Line.find('\n') == std::string::npos);
        FUZZ_CHECK(std::to_string(1000 + reply->Code).substr(1) == reply->Line.substr(0, 3));
        if (const std::optional<int> port = PassivePort(*reply)) {
            FUZZ_CHECK(reply->Code == 227 || reply->Code == 229);
            FUZZ_CHECK(*port >= 1 && *port <= 65535);
        }
        replies.push_back(std::move(*reply));
    }
    return replies;
}

void ReadReplies(std::string_view input, const std::vector<std::string_view>& pieces)
{
    TFtpReplyReader whole;
    whole.Feed(input);
    const std::vector<TFtpReply> expected = Drain(whole);

    TFtpReplyReader piecewise;
    std::vector<TFtpReply> replies;
    for (std::string_view piece : pieces) {
        piecewise.Feed(piece);
        for (TFtpReply& reply : Drain(piecewise))
            replies.push_back(std::move(reply));
    }
    FUZZ_CHECK(replies.size() == expected.size());
    for (size_t i = 0; i < replies.size(); ++i)
        FUZZ_CHECK(replies[i].Code == expected[i].Code && replies[i].Line == expected[i].Line);
    FUZZ_CHECK(piecewise.Unread() == whole.Unread());
    FUZZ_CHECK(whole.Unread() <= input.size());
}

// Every complete line, the last one only when Finish hands on what is left.
std::vector<std::string> ExpectedLines(std::string_view input, bool finished)
{
    std::vector<std::string> lines;
    while (!input.empty()) {
        const size_t lf = input.find('\n');
        if (lf == std::string_view::npos && !finished) break;
        std::string_view line = input.substr(0, lf);
        input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// NextLine hands out the lines of a reply one by one, in the same reader that Next uses.
void ReadLines(std::string_view input, const std::vector<std::string_view>& pieces)
{
    TFtpReplyReader reader;
    std::vector<std::string> lines;
    for (std::string_view piece : pieces) {
        reader.Feed(piece);
        while (const std::optional<std::string_view> line = reader.NextLine())
            lines.emplace_back(*line); // valid only until the next Feed
    }
    FUZZ_CHECK(lines == ExpectedLines(input, false));
}

void SplitListing(std::string_view input, const std::vector<std::string_view>& pieces)
{
    std::vector<std::string> lines;
    const TLineEvent onLine = [&](std::string_view line) {
        FUZZ_CHECK(line.find('\n') == std::string_view::npos);
        lines.emplace_back(line);
    };
    // No input the fuzzer makes comes near the listing bound: an EFtpError escaping here is a
    // fault, and libFuzzer keeps the input.
    TListingLines splitter(onLine);
    for (std::string_view piece : pieces)
        splitter.Feed(piece);
    splitter.Finish();
    FUZZ_CHECK(lines == ExpectedLines(input, true));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> pieces = PiecesOf(input);
    ReadReplies(input, pieces);
    ReadLines(input, pieces);
    SplitListing(input, pieces);
    return 0;
}
