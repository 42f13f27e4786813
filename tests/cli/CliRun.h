// Runs orvanta-scan as a user runs it, for the command-line tests: its arguments, the password
// in ORVANTA_PASSWORD, what it writes to standard output and standard error.
#pragma once

#include "ScanFixture.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where orvanta-scan's standard error goes: a file, or the terminal of a pseudo-terminal.
enum class ErrTo { File, Terminal };

// Runs orvanta-scan with `args`, and `environment` ("NAME=value") beside the password; its
// standard input is the file `input`.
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
        std::vector<std::string> env = {"ORVANTA_PASSWORD=" + password, "LANG=C.UTF-8"};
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
            posix_spawn_file_actions_addopen(&actions, 2, ptsname(terminal_), O_RDWR | O_NOCTTY, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT,
                                             0600);
        }
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start orvanta-scan");
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Cli()
    {
        if (terminal_ >= 0) close(terminal_);
    }
    CliResult Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        CliResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(OutPath()), ""};
        if (terminal_ < 0) {
            result.err = ReadFile(ErrPath());
            return result;
        }
        // What the program wrote stays readable after it ended; then the terminal reports EIO.
        char buffer[4096];
        for (ssize_t n; (n = read(terminal_, buffer, sizeof buffer)) > 0;)
            result.err.append(buffer, static_cast<size_t>(n));
        return result;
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
