// WebDAV servers on loopback for the tests: Debian's Apache with mod_dav (Basic or Digest, plain
// or over TLS), lighttpd's mod_webdav and rclone's "serve webdav", each serving a folder the
// test made.
#pragma once

#include "DavLogin.h"
#include "ServerProcess.h"
#include "TlsFixture.h"

#include <memory>
#include <string>
#include <vector>

struct ApacheDavOptions {
    std::string auth = "basic"; // "basic", "digest" or "none"
    std::string user = "alice";
    std::string password = "dav secret";
    const TestCertificate* certificate = nullptr; // HTTPS with it
    std::vector<std::string> refused = {};        // folders below the root refused to all
    std::string requestLog = {};                  // a file that gets a line per request
};

// Apache serving Root at "/dav/"; nothing where Apache is not installed.
std::unique_ptr<ServerProcess> StartApacheDav(const std::string& Root,
                                              const ApacheDavOptions& Options = {});

// lighttpd's mod_webdav serving Root at "/", without a login, Depth: infinity allowed, each
// request a line in RequestLog where one is named; nothing where it is not unpacked (by
// scripts/install-deps.sh).
std::unique_ptr<ServerProcess> StartLighttpdDav(const std::string& Root,
                                                const std::string& RequestLog = {});

// rclone serving Root at "/", without a login; nothing where rclone is not installed.
std::unique_ptr<ServerProcess> StartRcloneDav(const std::string& Root);

// The login to a server started here, as the options say.
TDavLogin DavLoginFor(const ServerProcess& Server, const ApacheDavOptions& Options = {});
