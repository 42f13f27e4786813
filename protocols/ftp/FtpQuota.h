// Reading what an FTP server says of the account's space: proftpd's answer to "SITE QUOTA"
// (mod_quotatab) and the bytes available that "AVBL" gives.
#pragma once

#include "SiteQuota.h"

#include <optional>
#include <string>
#include <vector>

// The inner lines of a "SITE QUOTA" answer: the "Uploaded bytes: used/limit" line ("unlimited"
// for no limit). Nothing when no line says it in that form, or the figures are absurd.
std::optional<TSiteQuota> ReadSiteQuota(const std::vector<std::string>& Lines);

// The bytes an "AVBL" reply ("213 <bytes>") says are available; nothing for any other reply.
std::optional<TSiteQuota> ReadAvailable(int Code, const std::string& Line);
