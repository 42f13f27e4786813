// A site as the window scans it, from the confirmed site dialog to the listers of each scan:
// the login the tree keeps, the key file of an SFTP login, and what is taken on trust.
#pragma once

#include "FolderTree.h"
#include "FtpLogin.h"

#include <atomic>
#include <string>

class TFormOpenFTP;

struct TSiteLogin {
    // Protocol says how to log in; Host is "host[:port]" for plain FTP (as the user wrote it,
    // which also names the site's kept scans), "host:port" for the other protocols.
    TFtpLogin Login;
    std::string KeyFile; // SFTP: the private key to log in with; empty for the agent and ~/.ssh
    // The SSH host key or TLS certificate taken on trust, "SHA256:<base64>"; empty for none.
    std::string Trusted;
};

// The dialog's site as the scan logs in to it. With no user name, the login that ~/.netrc
// keeps for the host, where it keeps one. Throws EFtpError when the site does not read, or
// when a site of another protocol than plain FTP comes with a proxy: the proxy is an FTP
// gateway, and a scan that went around it would reach the server by a way the user did not
// choose.
TSiteLogin SiteLoginFrom(const TFormOpenFTP& Dialog);

// "scheme://host:port": the name under which a key or certificate is trusted for a site.
std::string TrustedSiteName(const TFtpLogin& Login);

// The listers of a scan of Site, for its protocol; Stop cuts their every wait short.
TListerFactory ListerFor(const TSiteLogin& Site, const TScanOptions& Options,
                         const std::atomic<bool>& Stop);
