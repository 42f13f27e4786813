// How many folders a scan lists at once: the bounds shared by the window's Connections option
// and orvanta-scan's --connections.
#pragma once

#include <cstdint>

// Each connection is a login of its own, and servers cap the logins of one user; sixteen keeps
// one scan from taking every slot of a small server.
inline constexpr int32_t kMaxConnections = 16;
// Listing a few folders at once hides most of the round trips; past four the gain is small.
inline constexpr int32_t kDefaultConnections = 4;
