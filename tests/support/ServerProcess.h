// Starts a test server as a child process and stops it again: the server prints
// "PORT <n>" as its first line once it listens on 127.0.0.1.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ServerProcess {
public:
    // argv[0] is the program to run. Throws std::runtime_error when it does not report a port.
    explicit ServerProcess(const std::vector<std::string>& argv);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    std::string Site() const { return "127.0.0.1:" + std::to_string(port_); }
    void Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Paths known at build time.
std::string SupportScript(const std::string& name); // a script in tests/support
std::string SystemPython();                         // Debian's python3, which has pyftpdlib
