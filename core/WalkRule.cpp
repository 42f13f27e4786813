// Which folders a scan enters; see WalkRule.h.
#include "WalkRule.h"

#include "ScanLimits.h"

#include <algorithm>

bool IsUnsafeFolderName(std::string_view Name)
{
    return std::any_of(Name.begin(), Name.end(), [](char c) {
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

TFolderVisit FolderVisit(std::string_view Name, size_t Depth)
{
    // Some servers list the folder itself and its parent as "./" and "../".
    if (Name == "." || Name == ".." || Name == "./" || Name == "../")
        return TFolderVisit::NotAnEntry;
    if (IsUnsafeFolderName(Name)) return TFolderVisit::Unsafe;
    if (Depth >= kMaxFolderDepth) return TFolderVisit::TooDeep;
    return TFolderVisit::Entered;
}

bool TListingNames::Repeats(const TEntry& Entry)
{
    uint8_t& kinds = KindsSeen[Entry.Name];
    const auto kind = static_cast<uint8_t>(1u << static_cast<unsigned>(Entry.Kind));
    const bool seen = (kinds & kind) != 0;
    kinds |= kind;
    return seen;
}
