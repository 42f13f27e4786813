#include "FtpReplies.h"

#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
        while (i < text.size() && IsDigit(text[i]) && value <= 65535)
            value = value * 10 + (text[i++] - '0');
        // Going on after an overlong number would read its remaining digits as the next
        // number and shift every field after it.
        if (value > 65535) return {};
        numbers.push_back(static_cast<int>(value));
    }
    return numbers;
}

} // namespace

std::optional<int> ReplyCode(std::string_view Line, bool& Continues)
{
    if (Line.size() < 3 || !IsDigit(Line[0]) || !IsDigit(Line[1]) || !IsDigit(Line[2]))
        return std::nullopt;
    if (Line.size() > 3 && Line[3] != ' ' && Line[3] != '-') return std::nullopt;
    Continues = Line.size() > 3 && Line[3] == '-';
    return (Line[0] - '0') * 100 + (Line[1] - '0') * 10 + (Line[2] - '0');
}

void TFtpReplyReader::Feed(std::string_view Bytes)
{
    Pending.erase(0, Start); // lines handed out by NextLine are given up only now
    Start = 0;
    Pending.append(Bytes);
}

void TFtpReplyReader::Clear()
{
    Pending.clear();
    Start = 0;
}

std::optional<std::string_view> TFtpReplyReader::NextLine()
{
    const size_t lf = Pending.find('\n', Start);
    if (lf == std::string::npos) return std::nullopt;
    std::string_view line(Pending.data() + Start, lf - Start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Start = lf + 1;
    return line;
}

std::optional<TFtpReply> TFtpReplyReader::Next()
{
    size_t start = Start;
    std::optional<int> open; // the code of a multi-line reply under way
    while (true) {
        const size_t lf = Pending.find('\n', start);
        if (lf == std::string::npos) return std::nullopt;
        std::string_view line(Pending.data() + start, lf - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t next = lf + 1;
        bool continues = false;
        const std::optional<int> code = ReplyCode(line, continues);
        if (!open && !code) {
            Start = next; // stray text between replies
        } else if (!open && continues) {
            open = code;
        } else if (!open || (code && *code == *open && !continues)) {
            TFtpReply reply{*code, std::string(line)};
            Start = next;
            return reply;
        }
        start = next;
    }
}

std::optional<int> PassivePort(const TFtpReply& Reply)
{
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
        return high * 256 + low;
    }
    return std::nullopt;
}
