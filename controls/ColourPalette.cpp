// Reading and writing the palette text; see ColourPalette.h.
#include "ColourPalette.h"

#include "TextRules.h"

#include <cstdio>

// Converts the palette between its slots and comma-separated text. The count decides how many
// slots are read out, and slots past it keep their values.
bool TColourPalette::SetNumColours(int Count)
{
    if (Count < 1 || Count > kMaxColours) return false;
    NumColours = Count;
    return true;
}

std::string TColourPalette::ReadColours() const
{
    std::string text;
    for (int i = 0; i < NumColours; ++i) {
        // Room for "$", eight hex digits and the terminating null, so no item is cut short.
        char item[12];
        std::snprintf(item, sizeof item, "$%08X", static_cast<unsigned>(ColourSlots[i]));
        if (i > 0) text += ',';
        text += item;
    }
    return text;
}

bool TColourPalette::WriteColours(std::string_view Text)
{
    const std::vector<std::string> items = SplitListText(Text);
    // Items past the eighth are dropped unread.
    const int count = items.size() < kMaxColours ? static_cast<int>(items.size()) : kMaxColours;
    NumColours = count;
    for (int i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!TryStrToInt(items[static_cast<size_t>(i)], value)) {
            NumColours = 0;
            return false;
        }
        // A negative number wraps modulo 2^32: -1 is stored as $FFFFFFFF.
        ColourSlots[static_cast<size_t>(i)] = static_cast<TColor>(value);
    }
    return true;
}
