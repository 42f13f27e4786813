// orvanta-scan as a user runs it: output formats, proxy, errors, the password, Ctrl-C.
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs orvanta-scan with `args`; `whileRunning` may act on the running process.
class Cli {
public:
    explicit Cli(std::vector<std::string> args, const std::string& password = "")
    {
        args.insert(args.begin(), ORVANTA_SCAN_PATH);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"ORVANTA_PASSWORD=" + password, "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start orvanta-scan");
        posix_spawn_file_actions_destroy(&actions);
    }
    CliResult Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(OutPath()),
                ReadFile(ErrPath())};
    }
    pid_t Pid() const { return pid_; }
    std::string ErrPath() const { return dir_.Path() + "/err"; }

private:
    std::string OutPath() const { return dir_.Path() + "/out"; }
    TempDir dir_;
    pid_t pid_ = -1;
};

CliResult RunCli(std::vector<std::string> args, const std::string& password = "")
{
    return Cli(std::move(args), password).Wait();
}

const char kExampleJson[] =
    R"({"path": "/", "total": 35, "files": 3, "folders": 2, "unreadable": 0, "entries": [)"
    R"({"name": "a.txt", "size": 10, "files": 1}, {"name": "b.txt", "size": 20, "files": 1}, )"
    R"({"name": "/x", "size": 5, "files": 1, "list": {"path": "/x/", "total": 5, "files": 1, )"
    R"("folders": 1, "entries": [{"name": "c.txt", "size": 5, "files": 1}, {"name": "/y", )"
    R"("size": 0, "files": 0, "list": {"path": "/x/y/", "total": 0, "files": 0, "folders": 0, )"
    R"("entries": []}}]}}]})"
    "\n";

class CliExampleSite : public testing::Test {
protected:
    void SetUp() override
    {
        AddExampleTree(site);
        server = StartPyftpd(site.Path(), "joe", "pw");
    }
    TempDir site;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(CliExampleSite, JsonDirectAndThroughAProxy)
{
    CliResult direct = RunCli({"--user", "joe", "--json", server->Site()}, "pw");
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.out, kExampleJson);
    EXPECT_EQ(direct.err, "Scanning /...\nScanning /x/...\nScanning /x/y/...\n");

    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py")});
    CliResult viaProxy =
        RunCli({"--user", "joe", "--proxy", proxy.Site(), "--json", server->Site()}, "pw");
    EXPECT_EQ(viaProxy.status, 0) << viaProxy.err;
    EXPECT_EQ(viaProxy.out, kExampleJson);
}

TEST_F(CliExampleSite, SummaryListsLargestFirst)
{
    CliResult result = RunCli({"--user", "joe", "--dir", "x", server->Site()}, "pw");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "  5   c.txt\n  0   /y\nTotal: 5 bytes, 1 files, 1 folders\n");
}

TEST_F(CliExampleSite, FailureExitsWithTheMessageAndNeverShowsThePassword)
{
    CliResult result = RunCli({"--user", "joe", server->Site()}, "Wr0ngPassw0rd");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Scanning /...\norvanta-scan: 530 Authentication failed.\n");
    EXPECT_EQ(result.out.find("Wr0ngPassw0rd"), std::string::npos);

    CliResult usage = RunCli({"--bogus", server->Site()});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage:"), std::string::npos);
}

// Ctrl-C acts as Cancel: the listings under way are cut short and nothing new starts; the
// tree read until then is printed, marked as partial.
TEST(Cli, InterruptPrintsThePartialTree)
{
    const struct {
        std::vector<std::string> flags;
        const char* json;
    } cases[] = {
        // The held listing is cut short: one folder at a time, the walk ends with it.
        {{"--connections", "1", "--no-recursive"},
         R"({"path": "/", "total": 0, "files": 0, "folders": 0, "unreadable": 0, )"
         R"("partial": true, "entries": []})"},
        // Listed ahead: what was listed before Ctrl-C stays.
        {{},
         R"({"path": "/", "total": 9, "files": 1, "folders": 0, "unreadable": 0, )"
         R"("partial": true, "entries": [{"name": "b", "size": 9, "files": 1}]})"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string release = dir.Path() + "/release";
        ScriptedServer server(R"({"folders": {
            "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "-rw-r--r-- 1 o g 9 Jan 1 2000 b"]},
            "/a/": {"hold_until": ")" +
                              release + R"(", "lines": [
                "-rw-r--r-- 1 o g 1 Jan 1 2000 f1", "-rw-r--r-- 1 o g 2 Jan 1 2000 f2"]}}})");
        std::vector<std::string> args = c.flags;
        args.insert(args.end(), {"--json", server.Site()});
        Cli cli(args);
        while (ReadFile(cli.ErrPath()).find("Scanning /a/...") == std::string::npos) {
            ASSERT_EQ(waitpid(cli.Pid(), nullptr, WNOHANG), 0) << "orvanta-scan ended early";
            usleep(10000);
        }
        kill(cli.Pid(), SIGINT); // the listing of /a/ is never released
        CliResult result = cli.Wait();
        EXPECT_EQ(result.status, 130);
        EXPECT_EQ(result.out, std::string(c.json) + "\n");
    }
}

// A site with a folder the account cannot enter and a line that cannot be read: the rest is
// printed, the folder carries the server's answer, both are listed on standard error, and the
// exit status says the tree is complete but for them.
TEST(Cli, UnreadableFoldersAreMarkedListedAndExitWithThree)
{
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 private", "drwxr-xr-x 2 o g 0 Jan 1 2000 pub",
                        "-rw-r--r-- 1 o g 9 Jan 1 2000 z"]},
        "/private/": {"cwd": "550 Permission denied."},
        "/pub/": {"lines": ["-rw-r--r-- 1 o g big Jan 1 2000 odd", "-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})");
    const CliResult result = RunCli({"--json", server.Site()});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.out,
              R"({"path": "/", "total": 13, "files": 2, "folders": 2, "unreadable": 1, )"
              R"("entries": [{"name": "/private", "size": 0, "files": 0, )"
              R"("error": "550 Permission denied.", "list": {"path": "/private/", "total": 0, )"
              R"("files": 0, "folders": 0, "entries": []}}, {"name": "/pub", "size": 4, )"
              R"("files": 1, "unread_lines": 1, "list": {"path": "/pub/", "total": 4, )"
              R"("files": 1, "folders": 0, "entries": [{"name": "f", "size": 4, "files": 1}]}}, )"
              R"({"name": "z", "size": 9, "files": 1}]})"
              "\n");
    EXPECT_NE(result.err.find("1 folder could not be read:\n  /private/: 550 Permission denied.\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("1 listing line could not be read in /pub/\n"), std::string::npos)
        << result.err;
}

} // namespace
