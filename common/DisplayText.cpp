// DisplayText; see DisplayText.h.
#include "DisplayText.h"

namespace {

// The length of the UTF-8 sequence that starts at text[i], or 0 when none does.
size_t Utf8Length(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so
    // neither range counts as a start.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// Judges the text as a whole: one bad byte makes DisplayText treat all of it as single bytes.
bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace

std::string DisplayText(std::string_view text)
{
    const bool utf8 = IsUtf8(text);
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes 0x80 to 0x9F are replaced here only outside UTF-8, where they stand alone. In
        // UTF-8 they are continuation bytes of ordinary letters.
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80 && byte <= 0x9F)) {
            shown += '?';
            ++i;
            continue;
        }
        // Never 0 here, since IsUtf8 has accepted every sequence, so the loop always advances.
        const size_t length = utf8 ? Utf8Length(text, i) : 1;
        // U+0080..U+009F, written C2 80..C2 9F: the C1 controls of a UTF-8 terminal.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            shown += '?';
        } else {
            shown.append(text, i, length);
        }
        i += length;
    }
    return shown;
}
