// Where and how a scan logs in to an FTP site, and how long it waits for it.
#pragma once

#include "ScanTimeouts.h"
#include "SiteUrl.h"

#include <cstdint>
#include <string>

// Where and how to log in. Host may be "name", "name:port" or "[v6addr]:port" (port 21 when
// none is given). With a Proxy, the connection goes to Proxy:ProxyPort and the user name sent
// is User + "@" + Host: Host is then the site as the user wrote it, for the proxy to read.
struct TFtpLogin {
    std::string Host;
    std::string User;
    std::string Password;
    std::string Proxy;
    int32_t ProxyPort = 21;
    // Last, so that the records written field by field before it came stay plain FTP.
    TSiteProtocol Protocol = TSiteProtocol::Ftp;
    // For FTPS, "SHA256:<base64>" of a certificate taken on trust: the server may show exactly
    // this certificate whatever the system's trust store and the host name say of it.
    std::string TrustedCertificate{};
};
