// The one place a protocol-neutral login becomes a protocol's own: both front ends make the
// listers of a scan here.
#pragma once

#include "FolderTree.h"
#include "Login.h"

#include <atomic>

// The listers of a scan of Login's site, for its protocol, with the Options' timeouts (and for
// FTP its STAT listing); Stop cuts their every wait short.
TListerFactory ListerFor(const TLogin& Login, const TScanOptions& Options,
                         const std::atomic<bool>& Stop);
