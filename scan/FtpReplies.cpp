/*
 * Cuts the bytes of an FTP control connection into replies and reads the data port out of a
 * passive-mode answer. Next looks for one whole reply at the front of Pending, where CodeOf tells
 * a line that ends a reply from one that opens a longer one. PassivePort takes such a reply and
 * returns a port from 1 to 65535 or nothing, with NumbersIn pulling the numbers out of the text.
 */
#include "FtpReplies.h"

#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "ddd " or "ddd-" at the start of a line: the reply code, and whether more lines follow.
std::optional<int> CodeOf(std::string_view line, bool& continues)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return std::nullopt;
    // Three digits alone are a code too, but "2200" is not.
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return std::nullopt;
    continues = line.size() > 3 && line[3] == '-';
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// The numbers of a text, in order; nothing when one overflows a port's range.
std::vector<int> NumbersIn(std::string_view text)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        long value = 0;
        // Stopping once past 65535 keeps value from overflowing however many digits come.
        while (i < text.size() && IsDigit(text[i]) && value <= 65535)
            value = value * 10 + (text[i++] - '0');
        numbers.push_back(value > 65535 ? -1 : static_cast<int>(value));
    }
    return numbers;
}

} // namespace

std::optional<TFtpReply> TFtpReplyReader::Next()
{
    size_t start = 0;
    std::optional<int> open; // the code of a multi-line reply under way
    while (true) {
        const size_t lf = Pending.find('\n', start);
        // An unfinished reply stays in Pending, so the next call reads it again from its first
        // line.
        if (lf == std::string::npos) return std::nullopt;
        std::string_view line(Pending.data() + start, lf - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t next = lf + 1;
        bool continues = false;
        const std::optional<int> code = CodeOf(line, continues);
        if (!open) {
            if (code && continues) {
                open = code;
            } else if (code) {
                TFtpReply reply{*code, std::string(line)};
                Pending.erase(0, next);
                return reply;
            } else {
                Pending.erase(0, next); // stray text between replies
                start = 0;
                continue;
            }
        } else if (code && *code == *open && !continues) {
            // Of "220-Hi" and "220 Ready" the second is kept; lines between them with another code
            // or "220-" are passed over.
            TFtpReply reply{*code, std::string(line)};
            Pending.erase(0, next);
            return reply;
        }
        start = next;
    }
}

std::optional<int> PassivePort(const TFtpReply& Reply)
{
    // Leaves out the code, whose digits NumbersIn would count; the line must hold at least three
    // characters.
    const std::string_view line = std::string_view(Reply.Line).substr(3);
    if (Reply.Code == 229) {
        // "(<d><d><d>port<d>)" with any printable delimiter d, usually "|".
        const size_t open = line.find('(');
        if (open == std::string_view::npos || open + 5 > line.size()) return std::nullopt;
        const char d = line[open + 1];
        if (line[open + 2] != d || line[open + 3] != d) return std::nullopt;
        const size_t close = line.find(d, open + 4);
        if (close == std::string_view::npos || close == open + 4) return std::nullopt;
        const std::vector<int> numbers = NumbersIn(line.substr(open + 4, close - open - 4));
        if (numbers.size() != 1 || numbers[0] < 1) return std::nullopt;
        return numbers[0];
    }
    if (Reply.Code == 227) {
        const size_t open = line.find('(');
        const std::vector<int> numbers =
            NumbersIn(open == std::string_view::npos ? line : line.substr(open));
        if (numbers.size() < 6) return std::nullopt;
        const int high = numbers[4], low = numbers[5];
        if (high < 0 || high > 255 || low < 0 || low > 255 || (high == 0 && low == 0))
            return std::nullopt;
        // "(10,0,0,5,19,137)" gives 19 * 256 + 137 = 5001; the four address numbers go unused.
        return high * 256 + low;
    }
    return std::nullopt;
}
