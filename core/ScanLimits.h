// Bounds that keep a scan finite whatever the server lists.
#pragma once

#include <cstddef>

// Folders deeper than this below the start folder are marked and not entered: real sites are
// a few dozen levels deep, while a server whose folders loop ("a/a/a/...") never ends.
inline constexpr size_t kMaxFolderDepth = 1000;
inline constexpr const char* kTooDeepError = "too deep";
// A folder whose name is never sent back to the server (see IsUnsafeFolderName).
inline constexpr const char* kUnsafeNameError =
    "not entered: its name holds \"/\" or a control character";

// The most one folder's listing may cost: its lines, or its entries' attributes as a protocol
// receives them.
inline constexpr size_t kMaxListingBytes = size_t(256) << 20;
// The longest listing line, or field of find's answer, that a listing holds. A real one is a
// name (255 bytes on common file systems) or a path, and some forty bytes of columns: one
// longer than this is skipped and counted as unread, so that no line costs what a listing may.
inline constexpr size_t kMaxListingLineBytes = size_t(64) << 10;

// What the listings the walk has not taken yet may hold, in bytes: at least kMinListedAheadBytes,
// or a share of what the walk has taken so far (1 / kListedAheadShare). Bounded by memory, not
// by folders: a tree of long chains keeps every connection busy listing far down the other
// chains while the walk sits in one, and memory still follows the tree being built. A sixteenth
// keeps what waits well below what the tree itself takes; on loopback, where listings outrun
// the walk, 4 MiB lists a site as fast as 16 did (with 2 MiB some scans took half as long
// again, with 1 MiB three times as long).
inline constexpr size_t kMinListedAheadBytes = size_t(4) << 20;
inline constexpr size_t kListedAheadShare = 16;

// The default bound on the entries of one scan: a site of forty copies of one folder name at
// four levels already holds millions, and each entry costs about 50 bytes of memory.
inline constexpr size_t kDefaultMaxEntries = 10'000'000;
