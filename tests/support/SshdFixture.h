// OpenSSH's sshd on loopback for the SFTP tests, with the host key, client key and known_hosts
// that tests/support/sshd_server.py makes for it in a folder of its own.
#pragma once

#include "ScanFixture.h"
#include "SftpLogin.h"

#include <memory>
#include <string>

struct SshdOptions {
    std::string user;             // who may log in; the user running the test when empty
    std::string site;             // a folder every user may read, for a user other than the runner
    bool sftpOnly = false;        // the account may not run commands
    std::string sftpServer = {};  // a Python script serving SFTP in place of OpenSSH's own
    std::string commandPath = {}; // a folder searched first for the account's commands
};

class SshdServer {
public:
    explicit SshdServer(const SshdOptions& options = {});
    // The login that gets in: the client key, the known_hosts that names the server's key.
    TSftpLogin Login() const;
    std::string Fingerprint() const; // the host key's, as ssh-keygen prints it
    std::string Folder() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::string user_;
    std::unique_ptr<ServerProcess> process_;
};

// Whether the server's user may be someone other than the one running the test (root only).
bool CanServeOtherUsers();
