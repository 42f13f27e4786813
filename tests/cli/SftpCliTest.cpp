// orvanta-scan on an sftp:// site: the URL's user, port and folder, --key and --trust, and
// the same JSON as the same folder served over FTP.
#include "SshdFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// Runs the orvanta-scan program as a child process and checks its exit status, standard output and
// standard error. RunCli starts the program, waits for it to end and returns the three as a
// CliResult. The first test scans one folder over SFTP and again over FTP, then compares the two
// JSON texts once WithoutPaths has taken their path fields out. The second gives argument lists
// that must end with status 2 and a fitting message.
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

// Runs orvanta-scan with Args and ORVANTA_PASSWORD set to Password.
CliResult RunCli(std::vector<std::string> args, const std::string& password = "")
{
    // Output goes to files in a directory of its own: with pipes, a long output could fill the
    // pipe and block the child while waitpid waits for it.
    TempDir dir;
    args.insert(args.begin(), ORVANTA_SCAN_PATH);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the child has
    // started.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string passwordVariable = "ORVANTA_PASSWORD=" + password;
    std::string language = "LANG=C.UTF-8";
    // The child sees just these two variables, so nothing set in the tester's own environment can
    // change a result.
    char* envp[] = {passwordVariable.data(), language.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir.Path() + "/out").c_str(), O_WRONLY | O_CREAT,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir.Path() + "/err").c_str(), O_WRONLY | O_CREAT,
                                     0600);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) throw std::runtime_error("cannot start orvanta-scan");
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status; -1 keeps it apart from the 0, 1 and 2 the
    // tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.Path() + "/out"),
            ReadFile(dir.Path() + "/err")};
}

// Where each protocol starts differs; what is below does not.
std::string WithoutPaths(const std::string& json)
{
    // The comma and blank after the field go too, so {"path": "/a", "size": 1} becomes {"size":
    // 1}.
    return std::regex_replace(json, std::regex(R"("path": "[^"]*", )"), "");
}

} // namespace

TEST(SftpCli, UrlScansTheFolderOnceItsKeyIsTrusted)
{
    TempDir site;
    AddExampleTree(site);
    // 6 << 30 is 6442450944, which does not fit in 32 bits; the FTP output is searched for this
    // number below.
    site.Add("x/name with blanks", 6LL << 30);
    SshdServer sshd;
    const TSftpLogin login = sshd.Login();
    const std::string url =
        "sftp://" + login.User + "@127.0.0.1:" + std::to_string(login.Port) + site.Path() + "/";
    // Without --trust the scan must stop with status 1, name the option and fingerprint to pass,
    // and write no JSON at all.
    const CliResult unknown = RunCli({url, "--key", login.KeyFile, "--json"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("--trust " + sshd.Fingerprint()), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    const CliResult trusted =
        RunCli({url, "--key", login.KeyFile, "--trust", sshd.Fingerprint(), "--json"});
    EXPECT_EQ(trusted.status, 0) << trusted.err;
    auto ftp = StartPyftpd(site.Path(), "tester", "secret");
    const CliResult overFtp = RunCli({ftp->Site(), "--user", "tester", "--json"}, "secret");
    EXPECT_EQ(overFtp.status, 0) << overFtp.err;
    EXPECT_NE(overFtp.out.find("\"size\": 6442450944"), std::string::npos) << overFtp.out;
    EXPECT_EQ(WithoutPaths(trusted.out), WithoutPaths(overFtp.out));
}

// What only one protocol has is refused for the other, and a password never stands in a URL.
TEST(SftpCli, OptionsOfTheOtherProtocolAreRefused)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"sftp://u@h/x", "--proxy", "p"}, "--proxy is for plain FTP sites"},
        {{"ftp://h/x", "--key", "k"}, "--key and --trust are for SFTP sites"},
        {{"h:2121", "--trust", "SHA256:x"}, "--key and --trust are for SFTP sites"},
        {{"sftp://u:secret@h/x"}, "give it in ORVANTA_PASSWORD"},
        {{"sftp://u@h/x", "--trust", "ab:cd"}, "is not a fingerprint"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 2) << c.args[0];
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        // The URL with a password in it must not be echoed in the error message.
        EXPECT_EQ(result.err.find("secret"), std::string::npos) << result.err;
    }
}
