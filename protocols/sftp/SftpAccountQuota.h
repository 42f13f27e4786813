// The account's own block quota, where the account may run commands: what "quota" prints
// for the user logged in, read into bytes.
#pragma once

#include "SiteQuota.h"

#include <optional>
#include <string_view>

// The command run on the server: fixed, with no text of the site's or the user's in it. -w keeps
// a long device name on its figures' line, -p writes a grace time as a number, so that the
// columns stay in place; the reader copes without either.
inline constexpr const char* kAccountQuotaCommand = "quota -w -p";

// The account's quota in what "quota" printed, source "quota": the blocks used (KiB, as quota
// counts them) against the soft limit, or the hard one where no soft limit is set. Of several
// file systems with a limit, the fullest, since that is the one to warn of. Nothing when no
// file system has a block limit, or the output is not quota's: what the figures are known by
// is not read, only where they stand (headers and messages vary with the server's language).
std::optional<TSiteQuota> ReadAccountQuota(std::string_view Output);
