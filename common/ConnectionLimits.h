// How many folders a scan lists at once: the bounds shared by the window's Connections option
// and orvanta-scan's --connections.
#pragma once

#include <cstdint>

// Each connection is a login of its own, and servers cap the logins of one user; sixteen keeps
// one scan from taking every slot of a small server.
inline constexpr int32_t kMaxConnections = 16;
// Listing a few folders at once hides most of the round trips: a scan starts with four.
inline constexpr int32_t kDefaultConnections = 4;
// As a number of connections: start with the default and log in more while folders wait to
// be listed, up to the limit, until the server refuses one.
inline constexpr int32_t kAutomaticConnections = 0;
