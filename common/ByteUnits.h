// The binary units in which sizes are shown and allowances are set.
#pragma once

#include <cstdint>

inline constexpr int32_t kKilobyte = 1024;
inline constexpr int32_t kMegabyte = 1024 * kKilobyte;
