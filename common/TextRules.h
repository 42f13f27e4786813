// The text rules shared by the listing parser, the chart palette and the dialogs:
// trimming, splitting a comma/blank separated text, the integer rule and DropField.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A text that failed the integer rule. The message is "'<text>' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string_view text);
};

// Removes every character with a code of 32 or less from both ends.
std::string TrimText(std::string_view s);

// True when A and B differ at most in the letter case of ASCII letters: how schemes and host
// names compare.
bool SameLetters(std::string_view a, std::string_view b);
// S with its ASCII letters in lower case, for finding words in a server's reply.
std::string AsciiLower(std::string_view s);

// Splits a text into items: runs of characters 1..32 separate items, as does one comma
// (two commas enclose an empty item), a double-quoted item may hold blanks and commas
// (a doubled quote inside stands for one), and a NUL ends the text.
std::vector<std::string> SplitListText(std::string_view s);
// The same into Items, reusing its strings: for splitting many lines one after another.
void SplitListText(std::string_view s, std::vector<std::string>& Items);

// The integer rule: optional leading blanks, then a decimal number with an optional sign or a
// hexadecimal one ("$", "x", "X", "0x" or "0X" prefix), and nothing after it. Hexadecimal
// digits give the bit pattern directly (at most 8 significant digits, 16 for the 64-bit form).
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);
// As above, throwing EConvertError on failure.
int32_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);

// Returns S without its first blank-separated field, trimmed; at most 999 characters of it.
std::string DropField(std::string_view s);
// The same, as a part of S: for dropping several fields of a long listing without copies.
std::string_view DropFieldView(std::string_view s);
// DropFieldView applied Count times, except that after the last field only the one blank that
// ends it is dropped: what follows keeps its blanks at either end. Limited as DropField is.
std::string_view DropFieldsKeepingBlanks(std::string_view s, int count);

// A number in fixed-point notation: rounded to `decimals` places with halves away from zero,
// "." as the decimal point whatever the locale, no grouping, padded with blanks to 3 characters.
std::string FormatValueText(double value, int decimals);
// 10 to the power of Exponent: from a table for the few that lines show (std::pow costs as much
// as writing the rest of a line).
double PowerOfTen(int Exponent);

// A number rounded to a whole one (halves away from zero), its digits grouped in threes from
// the right with `separator` between the groups; "-" only when it does not round to 0.
std::string FormatGrouped(double value, std::string_view separator);

// Seconds as a clock shows a time taken, rounded to whole seconds: "0:07", "12:34", "1:02:03".
std::string ClockText(double seconds);
