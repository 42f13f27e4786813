// Runs orvanta-scan as a user runs it, for the command-line tests: its arguments, the password
// in ORVANTA_PASSWORD, what it writes to standard output and standard error, and the terminal
// it may ask at.
#pragma once

#include "ScanFixture.h"

#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Starts orvanta-scan as a child process and collects its exit status and what it wrote to both
// output streams. The Cli constructor spawns the program, Wait reaps it and only then reads the
// output, and RunCli does both in one call. Standard output goes to a file in the object's own
// temporary folder, standard error to a file beside it or to a pseudo-terminal whose master end
// the object keeps. A test that has to act while the program runs holds the Cli itself and uses
// Pid and ErrPath before it calls Wait.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Where orvanta-scan's standard error goes: a file, or a pseudo-terminal that is also the
// program's own terminal (/dev/tty), as in a shell.
enum class ErrTo { File, Terminal };

// Runs orvanta-scan with `args`, and `environment` ("NAME=value") beside the password (none in
// ORVANTA_PASSWORD when it is empty); its standard input is the file `input`. It runs in a
// session of its own, so that it has no terminal but the one `errTo` may give it.
class Cli {
public:
    explicit Cli(std::vector<std::string> args, const std::string& password = "",
                 ErrTo errTo = ErrTo::File, const std::vector<std::string>& environment = {},
                 const std::string& input = "/dev/null")
    {
        args.insert(args.begin(), ORVANTA_SCAN_PATH);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"LANG=C.UTF-8"};
        if (!password.empty()) env.push_back("ORVANTA_PASSWORD=" + password);
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT, 0600);
        if (errTo == ErrTo::Terminal) {
            terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0)
                throw std::runtime_error("no pseudo-terminal");
            // Opened by the new session's leader, it becomes the session's terminal.
            posix_spawn_file_actions_addopen(&actions, 2, ptsname(terminal_), O_RDWR, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT,
                                             0600);
        }
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start orvanta-scan");
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~Cli()
    {
        if (terminal_ >= 0) close(terminal_);
    }
    CliResult Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        CliResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(OutPath()),
                         ""};
        if (terminal_ < 0) {
            result.err = ReadWholeFile(ErrPath());
            return result;
        }
        // What the program wrote stays readable after it ended; then the terminal reports EIO.
        char buffer[4096];
        for (ssize_t n; (n = read(terminal_, buffer, sizeof buffer)) > 0;)
            result.err.append(buffer, static_cast<size_t>(n));
        return result;
    }
    // What the program wrote to its terminal until Text, or all it wrote within 10 s.
    std::string ReadTerminalUntil(const std::string& text)
    {
        std::string shown;
        pollfd ready{terminal_, POLLIN, 0};
        char buffer[256];
        while (shown.find(text) == std::string::npos && poll(&ready, 1, 10000) == 1) {
            const ssize_t n = read(terminal_, buffer, sizeof buffer);
            if (n <= 0) break;
            shown.append(buffer, static_cast<size_t>(n));
        }
        return shown;
    }
    bool TerminalEchoes() const
    {
        termios settings{};
        return tcgetattr(terminal_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    void Type(const std::string& text)
    {
        if (write(terminal_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("cannot type at the terminal");
    }
    pid_t Pid() const { return pid_; }
    std::string ErrPath() const { return dir_.Path() + "/err"; }

private:
    std::string OutPath() const { return dir_.Path() + "/out"; }
    TempDir dir_;
    pid_t pid_ = -1;
    int terminal_ = -1;
};

inline CliResult RunCli(std::vector<std::string> args, const std::string& password = "",
                        ErrTo errTo = ErrTo::File, const std::vector<std::string>& environment = {},
                        const std::string& input = "/dev/null")
{
    return Cli(std::move(args), password, errTo, environment, input).Wait();
}
