// Where and how a scan logs in to a WebDAV site, and which certificate it takes on trust.
#pragma once

#include <string>

struct TDavLogin {
    std::string Host; // without brackets
    int Port = 80;
    bool Tls = false; // HTTPS
    std::string User; // empty: no login
    std::string Password;
    // "SHA256:<base64>": a certificate the system does not vouch for is taken when it has
    // exactly this fingerprint.
    std::string TrustedCertificate;
};
