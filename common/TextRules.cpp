// The shared text rules; see TextRules.h.
#include "TextRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Reads, splits and writes short texts by fixed rules. Every integer form goes through
// ParseInteger, which checks the range before each step, and the throwing forms turn its false
// into an exception. The field droppers work on views of the caller's text, so their results live
// no longer than that text; DropField makes a copy. The number writers round first and then place
// digits, so sign, padding and grouping follow the rounded value.
constexpr size_t kDropFieldLimit = 999;

bool IsBlankOrControl(unsigned char c) { return c >= 1 && c <= 32; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses by the integer rule into a value of `bits` bits (32 or 64).
bool ParseInteger(std::string_view s, int bits, int64_t& value)
{
    // Only the space character is skipped here: a leading tab, or a blank after the number, fails
    // as a non-digit further down.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i == s.size()) return false;

    bool hex = false;
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
        hex = true;
        // The prefix must come straight after the blanks. A sign before it leads to the decimal
        // branch, so "-$5" fails at the "$".
        ++i;
    } else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (hex) {
        if (i == s.size()) return false;
        uint64_t pattern = 0;
        int significant = 0;
        for (; i < s.size(); ++i) {
            const int digit = HexDigit(s[i]);
            if (digit < 0) return false;
            // Leading zeros don't count, so "$00000000FF" is still a 32-bit value, while nine
            // digits starting with a nonzero one fail.
            if (significant > 0 || digit != 0) ++significant;
            if (significant > bits / 4) return false;
            pattern = (pattern << 4) | static_cast<uint64_t>(digit);
        }
        // The narrower cast gives the sign its place: "$FFFFFFFF" is -1 in 32 bits but 4294967295
        // in 64.
        value = bits == 32 ? static_cast<int32_t>(static_cast<uint32_t>(pattern))
                           : static_cast<int64_t>(pattern);
        return true;
    }

    bool negative = false;
    if (s[i] == '-' || s[i] == '+') {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return false;
    // Accumulate as a magnitude so that the most negative value fits.
    const uint64_t limit = bits == 32
                               ? (negative ? 2147483648ULL : 2147483647ULL)
                               : (negative ? 9223372036854775808ULL : 9223372036854775807ULL);
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
        // Tested before multiplying, so the magnitude can't wrap. With the limit 2147483647 and
        // 214748364 read so far, a 7 passes (2147483640 / 10 = 214748364) but an 8 fails
        // (2147483639 / 10 = 214748363).
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while still unsigned: 9223372036854775808 has no positive int64_t, so negating after
    // the cast would overflow.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) about "'" + std::string(text).
std::string NotAnIntegerText(std::string_view text)
{
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    return message;
}

} // namespace

EConvertError::EConvertError(std::string_view text) : std::runtime_error(NotAnIntegerText(text)) {}

std::string TrimText(std::string_view s)
{
    size_t first = 0;
    size_t last = s.size();
    // Without the cast, bytes from 128 up would be negative where char is signed, and UTF-8
    // letters at the ends would be trimmed as blanks.
    while (first < last && static_cast<unsigned char>(s[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32)
        --last;
    return std::string(s.substr(first, last - first));
}

std::vector<std::string> SplitListText(std::string_view s)
{
    std::vector<std::string> items;
    SplitListText(s, items);
    return items;
}

void SplitListText(std::string_view s, std::vector<std::string>& items)
{
    // A NUL ends the text.
    s = s.substr(0, s.find('\0'));
    size_t count = 0;
    // The next item, reusing a string of an earlier split where there is one.
    auto nextItem = [&]() -> std::string& {
        // Growing the vector can move its strings, so the reference returned is good only until
        // the next call.
        if (count == items.size()) items.emplace_back();
        std::string& item = items[count++];
        item.clear();
        return item;
    };
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && IsBlankOrControl(static_cast<unsigned char>(s[i])))
            ++i;
    };

    skipBlanks();
    // Each pass takes one item and at least one character. That relies on the cut at the NUL
    // above: a NUL is neither a blank nor part of an unquoted item, and the loop would stand still
    // on it. "a,,b" gives three items, but "a," gives one, as nothing is left after the comma to
    // start another.
    while (i < s.size()) {
        std::string& item = nextItem();
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '"') {
                    // Looks one character ahead to tell a doubled quote from the closing one:
                    // "a""b" in quotes yields a"b.
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                item += s[i++];
            }
            if (!closed) {
                // An unclosed quote takes the rest of the text, less its last character.
                if (!item.empty()) item.pop_back();
                break;
            }
        } else {
            const size_t start = i;
            while (i < s.size() && static_cast<unsigned char>(s[i]) > 32 && s[i] != ',')
                ++i;
            item.assign(s.substr(start, i - start));
        }
        // No separator is required after a closing quote: text directly behind it starts the next
        // item.
        skipBlanks();
        if (i < s.size() && s[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
    // Removes strings left over from an earlier, longer split; count never exceeds the size here.
    items.resize(count);
}

bool TryStrToInt(std::string_view s, int32_t& value)
{
    int64_t wide = 0;
    // On failure the caller's value stays untouched. On success the range was checked for 32 bits,
    // so the narrowing below loses nothing.
    if (!ParseInteger(s, 32, wide)) return false;
    value = static_cast<int32_t>(wide);
    return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) { return ParseInteger(s, 64, value); }

int32_t StrToInt(std::string_view s)
{
    int32_t value = 0;
    if (!TryStrToInt(s, value)) throw EConvertError(s);
    return value;
}

int64_t StrToInt64(std::string_view s)
{
    int64_t value = 0;
    if (!TryStrToInt64(s, value)) throw EConvertError(s);
    return value;
}

std::string DropField(std::string_view s) { return std::string(DropFieldView(s)); }

namespace {

// At most kDropFieldLimit characters of S. The limit counts characters: UTF-8 continuation
// bytes ride along with their lead byte. A text of no more bytes than that holds no more
// characters either.
std::string_view DropFieldLimited(std::string_view s)
{
    size_t characters = 0;
    // A short text starts at its end, which skips the loop altogether.
    size_t end = s.size() <= kDropFieldLimit ? s.size() : 0;
    while (end < s.size()) {
        // Continuation bytes have the form 10xxxxxx. Stopping only at a byte of another form keeps
        // the cut from splitting a character.
        if ((static_cast<unsigned char>(s[end]) & 0xC0) != 0x80) {
            if (characters == kDropFieldLimit) break;
            ++characters;
        }
        ++end;
    }
    return s.substr(0, end);
}

} // namespace

bool SameLetters(std::string_view a, std::string_view b)
{
    // Giving both ends makes texts of different length unequal. The casts are needed because
    // tolower is undefined for negative values other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string AsciiLower(std::string_view s)
{
    std::string lower(s);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view DropFieldsKeepingBlanks(std::string_view s, int count)
{
    for (int i = 0; i < count; ++i) {
        // Only a space ends a field, though the loop below skips control characters too. A leading
        // space therefore ends an empty first field.
        const size_t blank = s.find(' ');
        if (blank == std::string_view::npos) return DropFieldView(s); // out of fields: the last
        s.remove_prefix(blank);
        // For "a b  c" and a count of 2, the first pass leaves "b  c" and the last one " c": one
        // of the two blanks goes, the other stays.
        if (i + 1 == count) {
            s.remove_prefix(1);
            break;
        }
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
            s.remove_prefix(1);
    }
    return DropFieldLimited(s);
}

std::string_view DropFieldView(std::string_view s)
{
    const size_t blank = s.find(' ');
    // The limit is applied before trimming, so the blanks after the first field count towards it.
    // A text without a space is kept whole.
    std::string_view rest = DropFieldLimited(blank == std::string_view::npos ? s : s.substr(blank));
    while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= 32)
        rest.remove_prefix(1);
    while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= 32)
        rest.remove_suffix(1);
    return rest;
}

double PowerOfTen(int Exponent)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (Exponent >= 0 && Exponent < int(std::size(kPowers))) return kPowers[Exponent];
    return std::pow(10.0, Exponent);
}

std::string FormatValueText(double value, int decimals)
{
    const double scale = PowerOfTen(decimals);
    const double scaled = std::round(value * scale);
    // to_chars, not printf: printf follows the C library's LC_NUMERIC, which Qt takes from the
    // environment, and a decimal comma would make the chart's reader drop every line.
    char buffer[400];
    char* end = buffer;
    constexpr double kExactWhole = 9007199254740992.0; // 2^53: every whole number below is exact
    if (std::fabs(scaled) < kExactWhole && decimals >= 0 && decimals <= 9) {
        // The rounded value's digits are those of a whole number with the point put in: the
        // same text as a double's, at a tenth of the cost, for every line of a large folder.
        const auto whole = static_cast<int64_t>(scaled);
        char digits[32];
        // For 0.05 with 2 decimals the whole number is 5 and the width 3, so it is padded to "005"
        // and the point goes after the first digit: "0.05".
        const size_t width = size_t(decimals) + 1; // a digit before the point, at least
        const auto [digitsEnd, unused] =
            std::to_chars(digits, std::end(digits), whole < 0 ? -whole : whole);
        std::string padded(
            width > size_t(digitsEnd - digits) ? width - size_t(digitsEnd - digits) : 0, '0');
        padded.append(digits, digitsEnd);
        // The sign comes from the rounded number, so -0.001 with 2 decimals is written "0.00".
        if (whole < 0) *end++ = '-';
        const size_t point = padded.size() - size_t(decimals);
        end = std::copy_n(padded.data(), point, end);
        if (decimals > 0) {
            *end++ = '.';
            end = std::copy(padded.begin() + long(point), padded.end(), end);
        }
    } else {
        const double rounded = scaled / scale;
        // A negative zero is replaced by 0.0, which to_chars would otherwise write with a minus.
        const auto [at, error] =
            std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                          std::chars_format::fixed, decimals);
        // If the digits don't fit the buffer, the text is empty and comes out as three blanks.
        end = error == std::errc() ? at : buffer;
    }
    std::string text(buffer, end);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    return text;
}

std::string FormatGrouped(double value, std::string_view separator)
{
    const double rounded = std::round(value);
    char digits[400];
    // With no decimals there is no decimal point for the locale to change. The sign is left out so
    // that only digits are counted for the groups.
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    const std::string text = digits;
    std::string result = rounded < 0 ? "-" : "";
    for (size_t i = 0; i < text.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: in 1234567 before the 2
        // (six left) and the 5 (three left).
        if (i > 0 && (text.size() - i) % 3 == 0) result += separator;
        result += text[i];
    }
    return result;
}

std::string ClockText(double seconds)
{
    // Rounded before it is split into parts, so 59.5 seconds shows "1:00" and not "0:60". Negative
    // times count as 0.
    const long long whole = std::llround(std::max(0.0, seconds));
    char text[64];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}
