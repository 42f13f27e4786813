// ServerProcess: fork, exec, read the port line, and SIGTERM on destruction.
#include "ServerProcess.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Starts the program with its standard output on a pipe and blocks until the first line arrives,
// so a constructed object already has its port. Stop ends the child and waits for it, which leaves
// no zombie.
ServerProcess::ServerProcess(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // While this write end stayed open, a child that died early would leave fgets waiting forever.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256] = {};
    const bool got = fgets(line, sizeof line, out) != nullptr;
    fclose(out);
    // The destructor does not run when the constructor throws, so the child is stopped here.
    if (!got || std::sscanf(line, "PORT %d", &port_) != 1) {
        Stop();
        throw std::runtime_error("test server did not start: " + argv[0]);
    }
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop()
{
    // A second call must return here, as kill with -1 signals every process it can.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string SupportScript(const std::string& name)
{
    return std::string(TEST_SUPPORT_DIR) + "/" + name;
}

std::string SystemPython() { return SYSTEM_PYTHON3; }
