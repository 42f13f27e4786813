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
    if (Name == "." || Name == "..") return TFolderVisit::NotAnEntry;
    if (IsUnsafeFolderName(Name)) return TFolderVisit::Unsafe;
    if (Depth >= kMaxFolderDepth) return TFolderVisit::TooDeep;
    return TFolderVisit::Entered;
}
