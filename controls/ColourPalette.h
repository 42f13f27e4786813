// The chart's colour palette as plain data: eight 32-bit colour slots ($00BBGGRR, red in the
// lowest byte) of which the first NumColours are in use, and its text form "$00E0E0FF,...".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TColor = uint32_t;

inline constexpr int kMaxColours = 8;
inline constexpr int kDefaultNumColours = 6;
inline constexpr std::array<TColor, kMaxColours> kStandardColours = {
    0x00E0E0FF, 0x00E0FFFF, 0x00E0FFE0, 0x00FFFFE0, 0x00FFE0E0, 0x00FFE0FF, 0x00FFFFFF, 0x00E0E0E0};
// The first kDefaultNumColours standard colours as a palette text: the colours the main window
// gives its chart.
inline constexpr char kStandardColoursText[] =
    "$00E0E0FF,$00E0FFFF,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF";

// Plain value type, copied freely. NumColours is 1..8 when set directly, but a palette text
// can leave it at 0, so readers must allow for an empty palette.
struct TColourPalette {
    int NumColours = kDefaultNumColours;
    std::array<TColor, kMaxColours> ColourSlots = kStandardColours;

    void SetStandardColours() { ColourSlots = kStandardColours; }
    // Stores a count from 1 to 8 and returns true; ignores any other count.
    bool SetNumColours(int Count);
    // The slots in use as "$XXXXXXXX" items joined by commas; empty when none is in use.
    std::string ReadColours() const;
    // Takes up to eight items of Text (the list-text rule, each item by the integer rule).
    // NumColours becomes the item count before any item is read; an item that does not parse
    // stops the write with NumColours 0 and the earlier slots already changed: false.
    bool WriteColours(std::string_view Text);
};
