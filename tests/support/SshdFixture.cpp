// SshdServer; see SshdFixture.h.
#include "SshdFixture.h"

#include <fstream>
#include <pwd.h>
#include <unistd.h>

SshdServer::SshdServer(const SshdOptions& options) : user_(options.user)
{
    if (user_.empty()) {
        // The effective user is the default because sshd without root can only log in the account
        // it runs as. An id with no passwd entry falls back to "root".
        const passwd* me = getpwuid(geteuid());
        user_ = me ? me->pw_name : "root";
    }
    std::vector<std::string> argv = {SystemPython(), SupportScript("sshd_server.py"), dir_.Path(),
                                     "--user", user_};
    if (!options.site.empty()) argv.insert(argv.end(), {"--site", options.site});
    if (options.sftpOnly) argv.push_back("--sftp-only");
    if (!options.sftpServer.empty())
        argv.insert(argv.end(), {"--sftp-server", SystemPython() + " " + options.sftpServer});
    if (!options.commandPath.empty())
        argv.insert(argv.end(), {"--command-path", options.commandPath});
    // Throws unless the script reports a port. process_ is declared after dir_, so it is destroyed
    // first, while the folder with the keys still exists.
    process_ = std::make_unique<ServerProcess>(argv);
}

TSftpLogin SshdServer::Login() const
{
    TSftpLogin login;
    login.Host = "127.0.0.1";
    login.Port = process_->Port();
    login.User = user_;
    login.KeyFile = dir_.Path() + "/client_key";
    login.KnownHostsFile = dir_.Path() + "/known_hosts";
    return login;
}

std::string SshdServer::Fingerprint() const
{
    std::string fingerprint;
    // Extraction stops at white space, so no newline ends up in the text; a file that cannot be
    // opened gives "".
    std::ifstream(dir_.Path() + "/host_fingerprint") >> fingerprint;
    return fingerprint;
}

bool CanServeOtherUsers() { return geteuid() == 0; }
