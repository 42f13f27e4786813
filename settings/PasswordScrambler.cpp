// The password scrambler and where its key comes from.
#include "PasswordScrambler.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>

namespace {

// Every byte lies below 32, so combining it with a printable character almost always gives a
// printable one again: each position changes nearly every character of a typed password.
constexpr TPasswordKey kBuiltInPasswordKey = {0x15, 0x0B, 0x1D, 0x07, 0x13, 0x19, 0x0E, 0x1A};

bool IsPrintable(uint8_t ch) { return ch >= 32 && ch <= 126; }

} // namespace

TPasswordKey PasswordKey()
{
    const QByteArray hex = qgetenv(kPasswordKeyVariable);
    const bool wellFormed =
        hex.size() == 2 * kBuiltInPasswordKey.size() &&
        std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
    if (!wellFormed) return kBuiltInPasswordKey;
    const QByteArray bytes = QByteArray::fromHex(hex);
    TPasswordKey key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::string ScramblePassword(std::string_view Text, const TPasswordKey& Key)
{
    std::string result(Text);
    for (size_t i = 0; i < result.size(); ++i) {
        const uint8_t ch = uint8_t(result[i]);
        const uint8_t combined = ch ^ Key[(i + 1) % Key.size()];
        // Bytes of 128 and more (UTF-8 beyond ASCII) stay: a key byte of 128 or more could
        // otherwise turn one into a printable character and break the text's encoding.
        if (ch < 0x80 && IsPrintable(combined)) result[i] = char(combined);
    }
    return result;
}

std::string ScramblePassword(std::string_view Text)
{
    return ScramblePassword(Text, PasswordKey());
}
