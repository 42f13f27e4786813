// The reversible scrambling of a password kept in the settings file when no credential store
// can be reached. One routine scrambles and unscrambles; it hides a password from a glance,
// not from anyone who reads this code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TPasswordKey = std::array<uint8_t, 8>;

// The environment variable that replaces the built-in key: exactly 16 hexadecimal digits,
// K[0] first. Anything else is ignored. A password reads back only under the key it was
// scrambled with.
inline constexpr const char* kPasswordKeyVariable = "ORVANTA_PASSWORD_KEY";

// The key from kPasswordKeyVariable, else the built-in one.
TPasswordKey PasswordKey();

// Character i (counted from 1) is combined with K[i mod 8] by XOR; the combination is taken
// when it is printable (32..126), else the character stays. Applied twice, it gives back any
// text of printable characters.
std::string ScramblePassword(std::string_view Text, const TPasswordKey& Key);
std::string ScramblePassword(std::string_view Text);
