// The account's quota as cPanel, the control panel of many shared hosts, tells it: its UAPI
// call Quota::get_quota_info over HTTPS, with the site's login. The login goes to another
// service of the host than the one scanned, so it is asked only where the user chose it.
#pragma once

#include "SiteQuota.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

struct TCpanelRequest {
    std::string Address; // "https://host:2083", the panel's; nothing but https is taken
    std::string User;
    std::string Password;
    // A certificate taken on trust, "SHA256:<base64>": checked as an FTPS server's is.
    std::string TrustedFingerprint;
    long TimeoutSeconds = 30;
};

// The panel's address on Host by default: https://HOST:2083 (an IPv6 host in brackets).
std::string DefaultCpanelAddress(const std::string& Host);

// What UAPI answered: the quota (source "cpanel"), or why there is none. Figures are whole
// bytes: "megabytes_used" and "megabyte_limit" (0 for none) in MiB, "inodes_used" and
// "inode_limit" where given.
struct TCpanelAnswer {
    std::optional<TSiteQuota> Quota;
    std::string Refusal; // the panel's errors, or that the answer is not UAPI's
};
TCpanelAnswer ReadCpanelAnswer(std::string_view Json);

// Asks the panel at Request.Address. Throws ECertificateError (an ETrustError) for a
// certificate that neither the system's authorities for the address's host nor the trusted
// fingerprint vouch for, before the login is sent; EScanError for any other failure, with the
// panel's reason. Stop cuts the request short.
TSiteQuota AskCpanelQuota(const TCpanelRequest& Request, const std::atomic<bool>* Stop = nullptr);
