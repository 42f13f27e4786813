// Starting the WebDAV servers of the tests; see DavFixture.h.
#include "DavFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

// Starts a WebDAV server for a test and describes how to log in to it. A starter first looks for
// the server's own file on disk and returns null when it is missing, which callers have to check.
// Otherwise it builds an argument list, Python first and then a support script with the folder to
// serve, and gives it to a ServerProcess that the caller owns. DavLoginFor reads the port from
// that process and the rest from the options, so it needs the same options the server was started
// with.
std::unique_ptr<ServerProcess> StartApacheDav(const std::string& Root,
                                              const ApacheDavOptions& Options)
{
    if (!fs::exists("/usr/sbin/apache2")) return nullptr;
    std::vector<std::string> argv = {SystemPython(),
                                     SupportScript("apache_dav_server.py"),
                                     Root,
                                     "/dav",
                                     Options.auth,
                                     Options.user,
                                     Options.password};
    if (Options.certificate) argv.insert(argv.end(), {"--cert", Options.certificate->PemFile()});
    // One flag per folder: "a" and "b" become --refuse a --refuse b.
    for (const std::string& folder : Options.refused)
        argv.insert(argv.end(), {"--refuse", folder});
    if (!Options.requestLog.empty()) argv.insert(argv.end(), {"--log", Options.requestLog});
    return std::make_unique<ServerProcess>(argv);
}

std::unique_ptr<ServerProcess> StartLighttpdDav(const std::string& Root,
                                                const std::string& RequestLog)
{
    const std::string unpacked = "/opt/orvanta-test-servers";
    if (!fs::exists(unpacked + "/lighttpd-mod-webdav/usr/lib/lighttpd/mod_webdav.so"))
        return nullptr;
    std::vector<std::string> argv = {SystemPython(), SupportScript("lighttpd_dav_server.py"),
                                     unpacked, Root};
    if (!RequestLog.empty()) argv.insert(argv.end(), {"--log", RequestLog});
    return std::make_unique<ServerProcess>(argv);
}

std::unique_ptr<ServerProcess> StartRcloneDav(const std::string& Root)
{
    if (!fs::exists("/usr/bin/rclone")) return nullptr;
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{SystemPython(), SupportScript("rclone_dav_server.py"), Root});
}

TDavLogin DavLoginFor(const ServerProcess& Server, const ApacheDavOptions& Options)
{
    TDavLogin login;
    login.Host = "127.0.0.1";
    login.Port = Server.Port();
    login.Tls = Options.certificate != nullptr;
    // The options hold "alice" by default even for "none", so the name and password are copied
    // only when the server asks for them.
    if (Options.auth != "none") {
        login.User = Options.user;
        login.Password = Options.password;
    }
    if (Options.certificate) login.TrustedCertificate = Options.certificate->Fingerprint();
    return login;
}
