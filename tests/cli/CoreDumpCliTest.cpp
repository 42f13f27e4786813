// A crash in the middle of a scan leaves no core file with the password in it: orvanta-scan
// holds the password for the whole run and is never dumpable. The kernel's own verdict is the
// test (Linux keeps no "dumpable" mark in /proc that a root test could read), so a plain child
// first shows that this machine writes cores at all.
#include "CliRun.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether the kernel wrote a core for a process that ends by Signal.
bool DumpedCore(pid_t Pid)
{
    int status = 0;
    if (waitpid(Pid, &status, 0) != Pid || !WIFSIGNALED(status)) return false;
    return WCOREDUMP(status);
}

// Core files on, and written to a scratch folder as the working folder, for one child.
class CoreDumpsOn {
public:
    CoreDumpsOn() : saved_(std::filesystem::current_path())
    {
        getrlimit(RLIMIT_CORE, &limit_);
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &unlimited);
        std::filesystem::current_path(folder_.Path());
    }
    ~CoreDumpsOn()
    {
        std::filesystem::current_path(saved_);
        setrlimit(RLIMIT_CORE, &limit_);
    }
    const std::string& Folder() const { return folder_.Path(); }

private:
    TempDir folder_;
    std::filesystem::path saved_;
    rlimit limit_{};
};

TEST(CliSecrets, ACrashInMidScanLeavesNoCoreFileWithThePassword)
{
    const std::string password = "Core-Dump-Secret-7";
    TempDir dir;
    ScriptedServer server(R"({"user": "joe", "password": ")" + password + R"(", "folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a"]},
        "/a/": {"hold_until": ")" +
                          dir.Path() + R"(/release", "lines": []}}})");
    CoreDumpsOn cores;
    if (const pid_t plain = fork(); plain == 0) {
        std::abort();
    } else if (!DumpedCore(plain)) {
        GTEST_SKIP() << "this machine writes no core for a crash";
    }
    // That core holds this test's own copy of the password.
    for (const auto& entry : std::filesystem::directory_iterator(cores.Folder()))
        std::filesystem::remove_all(entry.path());
    Cli cli({"--user", "joe", "--connections", "1", "--no-recursive", "--progress", server.Site()},
            password);
    // Logged in and held in the listing of /a/: the password is in its memory now.
    while (ReadWholeFile(cli.ErrPath()).find("Scanning /a/...") == std::string::npos) {
        ASSERT_EQ(waitpid(cli.Pid(), nullptr, WNOHANG), 0) << "orvanta-scan ended early";
        usleep(10000);
    }
    ASSERT_NE(server.CommandLog().find("PASS " + password), std::string::npos);

    kill(cli.Pid(), SIGABRT);
    EXPECT_FALSE(DumpedCore(cli.Pid()));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cores.Folder()))
        EXPECT_EQ(ReadWholeFile(entry.path()).find(password), std::string::npos) << entry.path();
}

} // namespace
