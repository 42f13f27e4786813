// orvanta-scan as a user runs it: the command line, output formats, saved scans, progress,
// proxy, errors, the password, Ctrl-C.
#include "CliRun.h"
#include "ScanFixture.h"
#include "StringOverlapAlarm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs orvanta-scan against servers started for the occasion and checks its exit status, both
// output streams, the files it saves and the commands a server received. Tests on CliExampleSite
// share one small tree served over FTP, while those that need odd listings or replies describe
// them in JSON to a ScriptedServer. The exit status carries the outcome: 0 for a complete scan, 1
// for a failure, 2 for a wrong command line, 3 for a tree complete but for unreadable parts, 130
// after Ctrl-C. Calls go through RunCli, except where a test must signal the running process.
extern char** environ;

namespace {

const char kExampleJson[] =
    R"({"path": "/", "total": 35, "files": 3, "folders": 2, "unreadable": 0, "entries": [)"
    R"({"name": "a.txt", "size": 10, "files": 1, "time": 1579046400}, )"
    R"({"name": "b.txt", "size": 20, "files": 1, "time": 1579046400}, )"
    R"({"name": "/x", "size": 5, "files": 1, "time": 1579046400, "list": {"path": "/x/", )"
    R"("total": 5, "files": 1, "folders": 1, "entries": [{"name": "c.txt", "size": 5, )"
    R"("files": 1, "time": 1579046400}, {"name": "/y", "size": 0, "files": 0, )"
    R"("time": 1579046400, "list": {"path": "/x/y/", "total": 0, "files": 0, "folders": 0, )"
    R"("entries": []}}]}}]})"
    "\n";

// gtest makes a new fixture object for each test, so no test sees a tree or a server that another
// one has used.
class CliExampleSite : public testing::Test {
protected:
    void SetUp() override
    {
        AddExampleTree(site);
        server = StartPyftpd(site.Path(), "joe", "pw");
    }
    TempDir site;
    // Declared after site, so it is destroyed first and the server object is gone before the
    // folder it serves.
    std::unique_ptr<ServerProcess> server;
};

TEST_F(CliExampleSite, JsonDirectAndThroughAProxy)
{
    // Standard error is a file here, so the progress lines checked below appear only because
    // --progress asks for them.
    CliResult direct = RunCli({"--user", "joe", "--json", "--progress", server->Site()}, "pw");
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.out, kExampleJson);
    EXPECT_EQ(direct.err, "Scanning /...\nScanning /x/...\nScanning /x/y/...\n");

    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py")});
    CliResult viaProxy =
        RunCli({"--user", "joe", "--proxy", proxy.Site(), "--json", server->Site()}, "pw");
    EXPECT_EQ(viaProxy.status, 0) << viaProxy.err;
    EXPECT_EQ(viaProxy.out, kExampleJson);
}

// The proxy is told the site as it was written, a URL's login and scheme aside: a port only
// where one was given. The proxy refuses every host but loopback, after logging the USER line.
TEST(Cli, ProxyIsToldTheSiteAsWritten)
{
    TempDir logs;
    const std::string userLog = logs.Path() + "/users.log";
    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py"), userLog});
    const struct {
        std::string site;
        std::string user; // the USER line the proxy receives
    } cases[] = {
        {"realhost.invalid", "USER alice@realhost.invalid"},
        {"realhost.invalid:21", "USER alice@realhost.invalid:21"},
        {"ftp://alice@realhost.invalid:2121/pub", "USER alice@realhost.invalid:2121"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(userLog);
        const CliResult result = RunCli({"--user", "alice", "--proxy", proxy.Site(), c.site}, "pw");
        EXPECT_EQ(result.status, 1) << c.site << "\n" << result.err;
        std::ifstream in(userLog);
        std::string firstUser;
        std::getline(in, firstUser);
        EXPECT_EQ(firstUser, c.user) << c.site;
    }
}

TEST_F(CliExampleSite, SummaryListsLargestFirst)
{
    // With --dir the report covers the inside of x alone: c.txt and the folder y. The folder count
    // is therefore 1, as x itself is the root and not counted.
    CliResult result = RunCli({"--user", "joe", "--dir", "x", server->Site()}, "pw");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "  5   c.txt\n  0   /y\nTotal: 5 bytes, 1 files, 1 folders\n");
}

TEST_F(CliExampleSite, FailureExitsWithTheMessageAndNeverShowsThePassword)
{
    CliResult result = RunCli({"--user", "joe", "--progress", server->Site()}, "Wr0ngPassw0rd");
    EXPECT_EQ(result.status, 1);
    // The exact match leaves no room for the password on standard error, so only standard output
    // needs a search for it. The progress line comes first because it is printed before the login
    // is refused.
    EXPECT_EQ(result.err, "Scanning /...\norvanta-scan: 530 Authentication failed.\n");
    EXPECT_EQ(result.out.find("Wr0ngPassw0rd"), std::string::npos);
}

// Without --user the login is the one ~/.netrc keeps for the host; --user overrides it.
TEST_F(CliExampleSite, NetrcGivesTheLoginWhenNoUserIsGiven)
{
    TempDir home;
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // written and closed before the program starts. The entry for another machine comes first, so
    // a reader that took the first login without comparing hosts would fail.
    std::ofstream(home.Path() + "/.netrc") << "machine elsewhere login x password y\n"
                                              "machine 127.0.0.1 login joe password pw\n";
    const std::vector<std::string> environment = {"HOME=" + home.Path()};
    const CliResult fromNetrc = RunCli({"--json", server->Site()}, "", ErrTo::File, environment);
    EXPECT_EQ(fromNetrc.status, 0) << fromNetrc.err;
    EXPECT_EQ(fromNetrc.out, kExampleJson);
    // The file holds the right password for joe, yet this run must fail: once --user is given, the
    // password comes from ORVANTA_PASSWORD and the one in .netrc is not used, even for the same
    // name.
    const CliResult named =
        RunCli({"--user", "joe", server->Site()}, "not pw", ErrTo::File, environment);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "orvanta-scan: 530 Authentication failed.\n");
}

// A user's password comes from ORVANTA_PASSWORD, else from ~/.netrc's entry for that user,
// else from the terminal, typed unseen; with none of them the scan ends before it connects,
// saying how to give one.
TEST(Cli, ThePasswordComesFromTheEnvironmentNetrcOrTheTerminal)
{
    ScriptedServer server(R"({"user": "joe", "password": "pw",
        "folders": {"/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 f"]}}})");
    TempDir home;
    const std::string netrc = home.Path() + "/.netrc";
    const std::vector<std::string> environment = {"HOME=" + home.Path()};
    const std::vector<std::string> args = {"--user", "joe", server.Site()};
    const std::string scanned = "  5   f\nTotal: 5 bytes, 1 files, 0 folders\n";
    for (const char* kept :
         {"", "machine 127.0.0.1 login other password pw\n", "machine 127.0.0.1 login joe\n"}) {
        std::ofstream(netrc) << kept;
        const CliResult none = RunCli(args, "", ErrTo::File, environment);
        EXPECT_EQ(none.status, 1) << kept;
        EXPECT_EQ(none.err, "orvanta-scan: No password for joe: set ORVANTA_PASSWORD, or keep it "
                            "in ~/.netrc, or scan from a terminal to be asked for it\n")
            << kept;
    }
    EXPECT_EQ(server.CommandLog(), "");

    std::ofstream(netrc) << "machine 127.0.0.1 login joe password pw\n";
    const CliResult fromNetrc = RunCli(args, "", ErrTo::File, environment);
    EXPECT_EQ(fromNetrc.status, 0) << fromNetrc.err;
    EXPECT_EQ(fromNetrc.out, scanned);

    std::ofstream(netrc) << "";
    Cli asking(args, "", ErrTo::Terminal, environment);
    std::string shown = asking.ReadTerminalUntil("Password for joe: ");
    ASSERT_NE(shown.find("Password for joe: "), std::string::npos) << shown;
    EXPECT_FALSE(asking.TerminalEchoes());
    asking.Type("pw\n");
    const CliResult typed = asking.Wait();
    EXPECT_EQ(typed.status, 0) << shown + typed.err;
    EXPECT_EQ(typed.out, scanned);
    EXPECT_EQ((shown + typed.err).find("pw"), std::string::npos) << shown + typed.err;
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
         R"("partial": true, "entries": [{"name": "b", "size": 9, "files": 1, "time": 946684800}]})"},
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
        args.insert(args.end(), {"--json", "--progress", server.Site()});
        Cli cli(args);
        while (ReadWholeFile(cli.ErrPath()).find("Scanning /a/...") == std::string::npos) {
            ASSERT_EQ(waitpid(cli.Pid(), nullptr, WNOHANG), 0) << "orvanta-scan ended early";
            usleep(10000);
        }
        kill(cli.Pid(), SIGINT); // the listing of /a/ is never released
        CliResult result = cli.Wait();
        EXPECT_EQ(result.status, 130);
        EXPECT_EQ(result.out, std::string(c.json) + "\n");
    }
}

// SIGTERM, as a service manager or a timeout sends it, stops the scan as Ctrl-C does: what was
// read is printed, marked as partial, and the exit status names the signal.
TEST(Cli, TerminateStopsAsInterruptDoes)
{
    TempDir dir;
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "-rw-r--r-- 1 o g 9 Jan 1 2000 b"]},
        "/a/": {"hold_until": ")" +
                          dir.Path() +
                          R"(/release", "lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 f"]}}})");
    Cli cli({"--json", "--progress", server.Site()});
    while (ReadWholeFile(cli.ErrPath()).find("Scanning /a/...") == std::string::npos) {
        ASSERT_EQ(waitpid(cli.Pid(), nullptr, WNOHANG), 0) << "orvanta-scan ended early";
        usleep(10000);
    }
    kill(cli.Pid(), SIGTERM); // the listing of /a/ is never released
    const CliResult result = cli.Wait();
    EXPECT_EQ(result.status, 143);
    EXPECT_EQ(
        result.out,
        R"({"path": "/", "total": 9, "files": 1, "folders": 0, "unreadable": 0, )"
        R"("partial": true, "entries": [{"name": "b", "size": 9, "files": 1, "time": 946684800}]})"
        "\n");
}

// A site whose /private/ the account cannot enter, beside /pub/ listing pubLines and a file z.
std::string SiteWithAPrivateFolder(const std::string& pubLines)
{
    // pubLines is pasted into a JSON array as it stands, so it must be a list of quoted strings
    // with commas between them.
    return R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 private", "drwxr-xr-x 2 o g 0 Jan 1 2000 pub",
                        "-rw-r--r-- 1 o g 9 Jan 1 2000 z"]},
        "/private/": {"cwd": "550 Permission denied."},
        "/pub/": {"lines": [)" +
           pubLines + "]}}}";
}

// A site with a folder the account cannot enter and a line that cannot be read: the rest is
// printed, the folder carries the server's answer, both are listed on standard error, and the
// exit status says the tree is complete but for them.
TEST(Cli, UnreadableFoldersAreMarkedListedAndExitWithThree)
{
    ScriptedServer server(SiteWithAPrivateFolder(
        R"("-rw-r--r-- 1 o g big Jan 1 2000 odd", "-rw-r--r-- 1 o g 4 Jan 1 2000 f")"));
    const CliResult result = RunCli({"--json", server.Site()});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.out,
              R"({"path": "/", "total": 13, "files": 2, "folders": 2, "unreadable": 1, )"
              R"("entries": [{"name": "/private", "size": 0, "files": 0, "time": 946684800, )"
              R"("error": "550 Permission denied.", "list": {"path": "/private/", "total": 0, )"
              R"("files": 0, "folders": 0, "entries": []}}, {"name": "/pub", "size": 4, )"
              R"("files": 1, "time": 946684800, "unread_lines": 1, "list": {"path": "/pub/", )"
              R"("total": 4, "files": 1, "folders": 0, "entries": [{"name": "f", "size": 4, )"
              R"("files": 1, "time": 946684800}]}}, )"
              R"({"name": "z", "size": 9, "files": 1, "time": 946684800}]})"
              "\n");
    EXPECT_NE(result.err.find("1 folder could not be read:\n  /private/: 550 Permission denied.\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("1 listing line could not be read in /pub/\n"), std::string::npos)
        << result.err;
}

// What --exclude and --exclude-from leave out is neither listed nor counted, and the JSON root
// names the patterns, the file's as well, in the order given.
TEST(Cli, ExcludedEntriesAreLeftOutAndNamed)
{
    ScriptedServer server(R"({"folders": {"/": {"lines": [
        "-rw-r--r-- 1 o g 3 Jan 1 2000 a.log", "-rw-r--r-- 1 o g 4 Jan 1 2000 b.txt",
        "drwxr-xr-x 2 o g 0 Jan 1 2000 cache", "drwxr-xr-x 2 o g 0 Jan 1 2000 pub"]},
        "/cache/": {"lines": ["-rw-r--r-- 1 o g 50 Jan 1 2000 c"]},
        "/pub/": {"lines": ["-rw-r--r-- 1 o g 6 Jan 1 2000 p.txt",
                            "-rw-r--r-- 1 o g 7 Jan 1 2000 q.tmp"]}}})");
    TempDir dir;
    const std::string patterns = dir.Path() + "/patterns";
    std::ofstream(patterns) << "cache\n\npub/*.tmp\n";
    const CliResult result =
        RunCli({"--exclude", "*.log", "--exclude-from", patterns, "--json", server.Site()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              R"({"path": "/", "total": 10, "files": 2, "folders": 1, "unreadable": 0, )"
              R"("excluded": ["*.log", "cache", "pub/*.tmp"], "entries": [)"
              R"({"name": "b.txt", "size": 4, "files": 1, "time": 946684800}, {"name": "/pub", )"
              R"("size": 6, "files": 1, "time": 946684800, "list": {"path": "/pub/", "total": 6, )"
              R"("files": 1, "folders": 0, "entries": [{"name": "p.txt", "size": 6, "files": 1, )"
              R"("time": 946684800}]}}]})"
              "\n");
    EXPECT_EQ(server.CommandLog().find("cache"), std::string::npos) << server.CommandLog();
}

// A listing the server says it cut short keeps what it sent, and is marked and named as such.
// proftpd's quota module tells how full the account is: the JSON and the text say it,
// --warn-at ends with exit status 4 once the account is that full, and a saved scan keeps it.
TEST(Cli, TheHostsQuotaIsShownAndWatched)
{
    TempDir site;
    site.Add("a.txt", 100);
    auto proftpd = StartProftpd(site.Path(), {"--quota", "10485760", "3000"});
    if (!proftpd) GTEST_SKIP() << "proftpd runs only as root, from its unpacked package";
    const CliResult json = RunCli({"--json", proftpd->Site()});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find(R"("quota": {"used": 3000, "limit": 10485760, "free": 10482760, )"
                            R"("source": "SITE QUOTA"})"),
              std::string::npos)
        << json.out;
    const CliResult text = RunCli({"--warn-at", "0", proftpd->Site()});
    EXPECT_EQ(text.status, 4) << text.err;
    EXPECT_NE(text.out.find("Quota: 3000 bytes of 10485760 bytes used (0.0%), 10482760 bytes "
                            "free, from SITE QUOTA\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(RunCli({"--warn-at", "1", proftpd->Site()}).status, 0);

    // Kept with the scan, and shown again from the saved file.
    const TempDir out;
    const std::string saved = out.Path() + "/site.json";
    ASSERT_EQ(RunCli({"-q", "-o", saved, proftpd->Site()}).status, 0);
    const CliResult again = RunCli({"--json", "-f", saved});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find(R"("quota": {"used": 3000, "limit": 10485760, "free": 10482760, )"
                             R"("source": "SITE QUOTA"})"),
              std::string::npos)
        << again.out;
}

// AVBL's bytes where SITE QUOTA tells nothing; a refusal or an answer out of form is no figure,
// and --warn-at then says the site does not tell.
TEST(Cli, OtherQuotaAnswers)
{
    const std::string folders =
        R"("folders": {"/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 f"]}})";
    const struct {
        const char* name;
        std::string script;
        const char* quota; // the JSON's "quota" key, or "" for none
    } cases[] = {
        {"AVBL", R"({"avbl": "213 4096", )" + folders + "}",
         R"("quota": {"free": 4096, "source": "AVBL"})"},
        {"refused", "{" + folders + "}", ""},
        {"out of form",
         R"({"site_quota": ["200-Quota:", " Uploaded bytes: lots/10", "200 End"], )"
         R"("avbl": "213 many", )" +
             folders + "}",
         ""},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.script);
        const CliResult json = RunCli({"--json", server.Site()});
        EXPECT_EQ(json.status, 0) << c.name << ": " << json.err;
        if (*c.quota)
            EXPECT_NE(json.out.find(c.quota), std::string::npos) << c.name << ": " << json.out;
        else
            EXPECT_EQ(json.out.find("quota"), std::string::npos) << c.name << ": " << json.out;
        // Asked once, together with the first listing's commands.
        EXPECT_NE(server.CommandLog().find("SITE QUOTA\nAVBL\nTYPE A\n"), std::string::npos)
            << c.name << ": " << server.CommandLog();
    }
    ScriptedServer silent("{" + folders + "}");
    const CliResult warned = RunCli({"--warn-at", "50", silent.Site()});
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.err.find("the site does not say how full the account is"), std::string::npos)
        << warned.err;
}

TEST(Cli, AListingCutShortIsMarkedAndExitsWithThree)
{
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 big"]},
        "/big/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"],
                  "done": "226 Output truncated to 1 matches"}}})");
    const CliResult result = RunCli({"--json", server.Site()});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.out,
              R"({"path": "/", "total": 4, "files": 1, "folders": 1, "unreadable": 0, )"
              R"("entries": [{"name": "/big", "size": 4, "files": 1, "time": 946684800, )"
              R"("cut_short": "226 Output truncated to 1 matches", "list": {"path": "/big/", )"
              R"("total": 4, "files": 1, "folders": 0, "entries": [{"name": "f", "size": 4, )"
              R"("files": 1, "time": 946684800}]}}]})"
              "\n");
    EXPECT_NE(result.err.find("The server cut the listing of /big/ short: 226 Output truncated "
                              "to 1 matches\n"),
              std::string::npos)
        << result.err;
}

// The command line as people type it elsewhere: --help and --version, values after "=" or as
// the next argument, and every mistake named on standard error with exit status 2.
TEST_F(CliExampleSite, CommandLineForms)
{
    const std::string site = server->Site();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out; // a part of standard output
        std::string err; // a part of standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: orvanta-scan [options] SITE\n", ""},
        {{"--help"}, 0, "-h, --human-readable", ""},
        {{"--help"}, 0, "3 when the tree is complete but for folders", ""},
        {{"--version"}, 0, "orvanta-scan " EXPECTED_VERSION "\n", ""},
        {{"--user=joe", "--dir=x", "--connections=2", site}, 0, "  5   c.txt\n", ""},
        {{"--bogus", site}, 2, "", "orvanta-scan: Unknown option 'bogus'.\n"},
        {{"--user"}, 2, "", "Missing value after '--user'."},
        {{"--connections", "0", site}, 2, "", "--connections: '0' is not a number from 1 to 16"},
        {{"--max-entries=many", site}, 2, "", "--max-entries: 'many' is not a number"},
        {{"-d", "-1", site}, 2, "", "--max-depth: '-1' is not a number from 0"},
        {{"--cluster-size", "4k", site}, 2, "", "--cluster-size: '4k' is not a number"},
        {{"--proxy", "h:99999", site}, 2, "", "--proxy: "},
        {{}, 2, "", "orvanta-scan: no SITE given\nTry 'orvanta-scan --help'"},
        {{site, "other"}, 2, "", "one SITE only; 'other' is another"},
        {{"--help"}, 0, "-f, --file <FILE>", ""},
        {{"-f", "saved.json", site}, 2, "", "-f reads a saved scan in place of SITE"},
        {{"-f", "/nonexistent/saved.json"}, 1, "", "cannot read /nonexistent/saved.json: "},
        {{"--progress", "-q", site}, 2, "", "--progress and --quiet exclude each other"},
        {{"--json", "-o", "-", site}, 2, "", "would both write to standard output"},
        {{"--json", "--max-depth=1", site}, 2, "", "--max-depth is for the text output"},
        {{"--exclude", "", site}, 2, "", "--exclude: an empty PATTERN matches nothing"},
        {{"--exclude-from", "/nonexistent/patterns", site},
         2,
         "",
         "--exclude-from: cannot read /nonexistent/patterns: "},
        {{"--exclude", "x", "-f", "saved.json"}, 2, "", "--exclude is for a scan of a site"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " " + arg;
        const CliResult result = RunCli(c.args, "pw");
        EXPECT_EQ(result.status, c.status) << shown << "\n" << result.err;
        EXPECT_NE(result.out.find(c.out), std::string::npos) << shown << "\n" << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << shown << "\n" << result.err;
        if (c.status == 2) {
            EXPECT_EQ(result.out, "") << shown;
        }
    }
}

// Progress is for someone watching: one status line rewritten in place on a terminal, a line
// per folder only where asked for, nothing in a file by default or ever with --quiet; standard
// output the same whatever is shown.
TEST_F(CliExampleSite, ProgressOnATerminal)
{
    enum Shown { Nothing, Lines, StatusLine };
    const struct {
        std::vector<std::string> flags;
        ErrTo errTo;
        Shown shown;
    } cases[] = {
        {{}, ErrTo::File, Nothing},
        {{}, ErrTo::Terminal, StatusLine},
        {{"--progress"}, ErrTo::File, Lines},
        {{"--progress"}, ErrTo::Terminal, Lines},
        {{"--quiet"}, ErrTo::Terminal, Nothing},
    };
    const std::string out = RunCli({"--user", "joe", server->Site()}, "pw").out;
    EXPECT_NE(out.find("Total: 35 bytes"), std::string::npos) << out;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.flags;
        args.insert(args.end(), {"--user", "joe", server->Site()});
        const CliResult result = RunCli(args, "pw", c.errTo);
        const std::string which = (c.flags.empty() ? "" : c.flags[0]) + " terminal " +
                                  std::to_string(c.errTo == ErrTo::Terminal) + ": " + result.err;
        EXPECT_EQ(result.status, 0) << which;
        EXPECT_EQ(result.out, out) << which;
        EXPECT_EQ(result.err.find("Scanning /x/y/...") != std::string::npos, c.shown == Lines)
            << which;
        // Drawn at the start, and cleared at the end so that nothing of it stays on the screen.
        const bool statusLine =
            result.err.rfind("\r\033[K0 files, 0 folders, 0, 0/s, 0:00", 0) == 0;
        EXPECT_EQ(statusLine, c.shown == StatusLine) << which;
        if (c.shown == StatusLine) {
            EXPECT_TRUE(result.err.ends_with("\r\033[K")) << which;
        }
        if (c.shown == Nothing) {
            EXPECT_EQ(result.err, "") << which;
        }
    }
}

// The status line counts every entry read, also inside the one folder that holds everything,
// while the scan waits for a listing.
TEST(Cli, TheStatusLineMovesWhileAListingIsHeld)
{
    TempDir hold;
    const std::string release = hold.Path() + "/release";
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 all"]},
        "/all/": {"lines": ["-rw-r--r-- 1 o g 1000 Jan 1 2000 f1",
                            "-rw-r--r-- 1 o g 2000 Jan 1 2000 f2",
                            "drwxr-xr-x 2 o g 0 Jan 1 2000 held"]},
        "/all/held/": {"lines": ["-rw-r--r-- 1 o g 3000 Jan 1 2000 g"], "hold_until": ")" +
                          release + R"("}}})");
    Cli cli({"--user", "joe", server.Site()}, "pw", ErrTo::Terminal);
    const std::string shown = cli.ReadTerminalUntil("2 files, 2 folders, 3.0K, ");
    EXPECT_NE(shown.find("\r\033[K2 files, 2 folders, 3.0K, "), std::string::npos) << shown;
    std::ofstream(release).close();
    const CliResult result = cli.Wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Total: 6000 bytes, 3 files, 2 folders"), std::string::npos)
        << result.out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A cron job's history: each --keep run kept as the window keeps a scan, and --history lists
// them newest first with their totals, without a server; the text form says the same.
TEST_F(CliExampleSite, KeptScansMakeTheSitesHistory)
{
    TempDir data;
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + data.Path()};
    const std::vector<std::string> login = {"--user", "joe", server->Site()};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), login.begin(), login.end());
        return RunCli(args, "pw", ErrTo::File, environment);
    };
    EXPECT_EQ(run({"--history", "--json"}).out, R"({"site": "joe@)" + server->Site() +
                                                    R"(/", "scans": []})"
                                                    "\n");
    const CliResult first = run({"--keep"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Total: 35 bytes"), std::string::npos) << first.out;
    site.Add("x/grown.bin", 1000);
    ASSERT_EQ(run({"--keep", "--quiet"}).status, 0);

    const CliResult history = run({"--history", "--json"});
    ASSERT_EQ(history.status, 0) << history.err;
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(history.out)).object();
    EXPECT_EQ(json["site"].toString().toStdString(), "joe@" + server->Site() + "/");
    const QJsonArray scans = json["scans"].toArray();
    ASSERT_EQ(scans.size(), 2) << history.out;
    const struct {
        double total;
        int files;
    } expected[] = {{1035, 4}, {35, 3}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject scan = scans[i].toObject();
        EXPECT_EQ(scan["total"].toDouble(), expected[i].total) << history.out;
        EXPECT_EQ(scan["files"].toInt(), expected[i].files) << history.out;
        EXPECT_EQ(scan["folders"].toInt(), 2) << history.out;
        EXPECT_TRUE(scan["quota"].isNull()) << history.out;
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                        .match(scan["time"].toString())
                        .hasMatch())
            << history.out;
    }
    EXPECT_GE(scans[0].toObject()["time"].toString(), scans[1].toObject()["time"].toString());

    const std::vector<std::string> lines = Lines(run({"--history", "-h"}).out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" UTC  1.1K  4 files  2 folders")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" UTC  35  3 files  2 folders")) << lines[1];
    EXPECT_EQ(run({"--history", "--keep"}).status, 2);
}

// du --max-depth's lines: a folder's total after the folders below it, down to the depth asked.
TEST_F(CliExampleSite, FolderTotalsToADepth)
{
    // Depth counts from the folder scanned, so with --dir x a depth of 1 reaches x/y, and the
    // paths begin with the name as it was given. /x has 5 from c.txt and 0 from y; the root adds
    // 10 and 20 to that and has 35. A depth beyond the tree, such as 5, lists every folder.
    const struct {
        std::vector<std::string> flags;
        const char* out;
    } cases[] = {
        {{"-d", "0"}, "35\t/\n"},
        {{"--max-depth=1"}, "5\t/x\n35\t/\n"},
        {{"--max-depth", "5"}, "0\t/x/y\n5\t/x\n35\t/\n"},
        {{"-d1", "--dir", "x"}, "0\tx/y\n5\tx\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.flags;
        args.insert(args.end(), {"--user", "joe", server->Site()});
        const CliResult result = RunCli(args, "pw");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.flags[0];
    }
}

std::string OutputOf(const std::string& command)
{
    // Runs the command through the shell and collects its standard output; its standard error is
    // included only if the command redirects it. The exit status is dropped, and if the pipe
    // cannot be opened the result is an empty string, so callers have to judge by the text.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (pipe) pclose(pipe);
    return out;
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// -h writes every size as du -h --apparent-size writes the same file's: the two are compared
// file by file, across the unit boundaries where rounding up moves to the next unit.
TEST(Cli, HumanSizesAsDuWritesThem)
{
    TempDir site;
    const long long sizes[] = {0,     1023,    1024,     1025,       1536,         10239,
                               10240, 1048575, 10485759, 1073741823, 1099511627776};
    for (long long size : sizes)
        site.Add("f" + std::to_string(size), size);
    const auto server = StartPyftpd(site.Path());
    const CliResult result = RunCli({"-h", server->Site()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string size, name;
    int compared = 0;
    while (lines >> size >> name && size != "Total:") {
        const std::string du = OutputOf("du --apparent-size -h '" + site.Path() + "/" + name + "'");
        EXPECT_EQ(size, du.substr(0, du.find('\t'))) << name;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(sizes)));
    EXPECT_NE(result.out.find(" 1.1K   f1025\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Total: 1.1T, 11 files, 0 folders\n"), std::string::npos)
        << result.out;
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// Sums over an ncdu export: bytes listed, bytes on disk, files, folders marked read_error.
struct ExportSums {
    // QJson hands numbers out as double, which holds whole numbers exactly up to 2^53, so the sums
    // can be compared with == and need no tolerance.
    double asize = 0, dsize = 0;
    int files = 0, readErrors = 0;
    bool operator==(const ExportSums&) const = default;
};

// Adds up one entry and everything below it by calling itself. In this format a file is an object,
// and a folder is an array whose first element is the folder's own info.
ExportSums Sum(const QJsonValue& entry)
{
    ExportSums sums;
    const bool folder = entry.isArray();
    // Keys that an entry lacks read as 0 or false, so dsize and read_error need no check for
    // presence.
    const QJsonObject info = folder ? entry.toArray()[0].toObject() : entry.toObject();
    sums.asize = info["asize"].toDouble();
    sums.dsize = info["dsize"].toDouble();
    sums.files = folder ? 0 : 1;
    sums.readErrors = info["read_error"].toBool() ? 1 : 0;
    const QJsonArray entries = entry.toArray();
    // Starts at 1 because element 0 is the folder's info, which is already counted above.
    for (qsizetype i = 1; folder && i < entries.size(); ++i) {
        const ExportSums below = Sum(entries[i]);
        sums.asize += below.asize;
        sums.dsize += below.dsize;
        sums.files += below.files;
        sums.readErrors += below.readErrors;
    }
    return sums;
}

QJsonArray ParseExport(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. After a parse error the caller gets an empty array.
    EXPECT_FALSE(document.isNull()) << error.errorString().toStdString() << "\n" << text;
    return document.array();
}

// -o writes the tree in ncdu's export format: a folder's entries after its info, each file's
// disk size with half a cluster on top; the usual report still goes to standard output.
TEST_F(CliExampleSite, SavesTheScanForNcdu)
{
    TempDir out;
    const std::string file = out.Path() + "/scan.json";
    const auto before = std::time(nullptr);
    const CliResult result =
        RunCli({"--user", "joe", "-o", file, "--cluster-size=100", server->Site()}, "pw");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              " 20   b.txt\n 10   a.txt\n  5   /x\nTotal: 35 bytes, 3 files, 2 folders\n");
    const QJsonArray saved = ParseExport(ReadWholeFile(file));
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(saved[0].toInt(), 1);
    EXPECT_EQ(saved[1].toInt(), 2);
    EXPECT_EQ(saved[2]["progname"].toString(), "orvanta-scan");
    EXPECT_EQ(saved[2]["progver"].toString(), EXPECTED_VERSION);
    EXPECT_GE(saved[2]["timestamp"].toInteger(), before);
    EXPECT_LE(saved[2]["timestamp"].toInteger(), std::time(nullptr));
    // Each entry keeps the time of its last change the listing gave.
    const QJsonArray tree = saved[3].toArray();
    EXPECT_EQ(tree[1]["mtime"].toInteger(), 1579046400); // 2020-01-15, as AddExampleTree dates it
    // Qt writes an object's keys in alphabetical order.
    const QString entries = QString::fromUtf8(QJsonDocument(tree).toJson(QJsonDocument::Compact))
                                .remove(QRegularExpression(R"("mtime":\d+,)"));
    EXPECT_EQ(entries.toStdString(),
              R"([{"asize":0,"dsize":0,"name":"/"},{"asize":10,"dsize":60,"name":"a.txt"},)"
              R"({"asize":20,"dsize":70,"name":"b.txt"},[{"asize":0,"dsize":0,"name":"x"},)"
              R"({"asize":5,"dsize":55,"name":"c.txt"},[{"asize":0,"dsize":0,"name":"y"}]]])");

    const CliResult toStdout =
        RunCli({"--user", "joe", "-o", "-", "--cluster-size=100", server->Site()}, "pw");
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(ParseExport(toStdout.out)[3].toArray(), saved[3].toArray()) << "the same tree";

    const CliResult unwritable =
        RunCli({"--user", "joe", "-o", out.Path() + "/none/scan.json", server->Site()}, "pw");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("orvanta-scan: cannot save " + out.Path() + "/none/scan.json: "),
              std::string::npos)
        << unwritable.err;
}

// -f prints a saved scan as the scan itself was printed, in every output form, from a file or
// from standard input; -o writes the same tree again.
TEST_F(CliExampleSite, SavedScanPrintsAsTheScanDid)
{
    TempDir out;
    const std::string file = out.Path() + "/scan.json";
    ASSERT_EQ(RunCli({"--user", "joe", "-o", file, server->Site()}, "pw").status, 0);
    const std::vector<std::vector<std::string>> outputs = {
        {}, {"--json"}, {"-h"}, {"--max-depth=1"}, {"-h", "--max-depth", "2"}};
    for (const std::vector<std::string>& output : outputs) {
        std::vector<std::string> scan = output, saved = output, piped = output;
        scan.insert(scan.end(), {"--user", "joe", server->Site()});
        saved.insert(saved.end(), {"-f", file});
        piped.insert(piped.end(), {"-f", "-"});
        const CliResult fromSite = RunCli(scan, "pw");
        const CliResult fromFile = RunCli(saved);
        const CliResult fromInput = RunCli(piped, "", ErrTo::File, {}, file);
        ASSERT_EQ(fromSite.status, 0) << fromSite.err;
        EXPECT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(fromInput.status, 0) << fromInput.err;
        EXPECT_EQ(fromFile.out, fromSite.out) << output.size();
        EXPECT_EQ(fromInput.out, fromSite.out) << output.size();
    }
    const CliResult again = RunCli({"-f", file, "-o", "-"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ParseExport(again.out)[3].toArray(), ParseExport(ReadWholeFile(file))[3].toArray());

    const CliResult notAScan = RunCli({"-f", "-"}, "", ErrTo::File, {}, "/dev/null");
    EXPECT_EQ(notAScan.status, 1);
    EXPECT_NE(notAScan.err.find("orvanta-scan: -: "), std::string::npos) << notAScan.err;
}

// An ncdu export of a local folder, read with -f and written again with -o, keeps what each
// entry is and the top folder's name: a link stays "notreg" with a link's mode, a regular file
// named "a -> b" stays a regular file, and the root is named as ncdu named it.
TEST(Cli, SavedScanRewrittenKeepsKindsAndTheRootName)
{
    TempDir dir;
    dir.Add("site/a", 5);
    dir.Add("site/a -> b", 2);
    std::filesystem::create_symlink("a", dir.Path() + "/site/ln");
    const std::string in = dir.Path() + "/in.json", out = dir.Path() + "/out.json";
    const std::string ncdu = "ncdu -0 -e -o '" + in + "' '" + dir.Path() + "/site' </dev/null 2>&1";
    ASSERT_EQ(OutputOf(ncdu), "");
    const CliResult result = RunCli({"-f", in, "-o", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto entries = [](const std::string& file) {
        std::map<QString, QJsonObject> byName;
        const QJsonArray tree = ParseExport(ReadWholeFile(file))[3].toArray();
        for (const QJsonValue entry : tree)
            if (entry.isObject()) byName[entry["name"].toString()] = entry.toObject();
        return byName;
    };
    const auto before = entries(in), after = entries(out);
    ASSERT_EQ(after.size(), before.size());
    const auto rootName = [](const std::string& file) {
        return ParseExport(ReadWholeFile(file))[3][0]["name"].toString().toStdString();
    };
    EXPECT_EQ(rootName(out), rootName(in));
    EXPECT_EQ(rootName(in).back(), 'e') << rootName(in); // ".../site", no "/" added
    EXPECT_TRUE(after.at("ln")["notreg"].toBool());
    EXPECT_EQ(after.at("ln")["mode"].toInteger() & 0170000, 0120000);
    EXPECT_FALSE(after.at("a -> b")["notreg"].toBool());
    EXPECT_FALSE(after.at("a")["notreg"].toBool());
    EXPECT_EQ(after.at("a")["mtime"], before.at("a")["mtime"]);
}

// A saved scan of Folders folders of Files files each, as -f reads it.
std::string BigSavedScan(int folders, int files)
{
    std::string json = R"([1, 2, {}, [{"name": "/site"})";
    for (int folder = 0; folder < folders; ++folder) {
        json += R"(, [{"name": "d)" + std::to_string(folder) + R"("})";
        for (int file = 0; file < files; ++file)
            json += R"(, {"name": "f)" + std::to_string(file) + R"(", "asize": )" +
                    std::to_string(file * 7) + "}";
        json += "]";
    }
    return json + "]]\n";
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file system mounted for one test, unmounted at its end; only root can mount one.
class Mount {
public:
    Mount(const std::string& source, const std::string& target, const char* type,
          unsigned long flags, const char* options = nullptr)
        : target_(target)
    {
        mounted_ = mount(source.c_str(), target.c_str(), type, flags, options) == 0;
    }
    ~Mount()
    {
        if (mounted_) umount2(target_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    // A bind mount takes its read-only flag only when mounted again.
    bool RemountReadOnly()
    {
        return mounted_ && mount(nullptr, target_.c_str(), nullptr,
                                 MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string target_;
    bool mounted_ = false;
};

// The limit on the size of a file that orvanta-scan may write, for as long as this lives. Its
// signal is ignored here so that the child inherits that too: a write past the limit then fails
// with EFBIG, as a write on a full disk fails, instead of killing the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit saved_{};
    void (*signal_)(int) = SIG_DFL;
};

// A failure of the file system made for one case, and the errno it makes a save fail with;
// no reason where this user cannot make it.
struct MadeFailure {
    std::shared_ptr<void> lasts; // while the save runs
    int reason = 0;
};

// -o replaces an older saved scan only by a whole new one: each way the write can fail leaves
// the old file byte for byte and no temporary file beside it, and says why.
TEST(Cli, AFailedSaveLeavesTheOldFile)
{
    TempDir dir;
    const std::string in = dir.Path() + "/in.json";
    WriteText(in, BigSavedScan(20, 200)); // far more than the room below
    const struct {
        const char* name;
        // Makes the save into Folder, which holds the old file Old, fail.
        std::function<MadeFailure(const std::string& folder, const std::string& old)> make;
    } cases[] = {
        {"a folder that cannot be written",
         [](const std::string& folder, const std::string&) -> MadeFailure {
             chmod(folder.c_str(), 0555);
             if (geteuid() != 0) return {nullptr, EACCES};
             // The mode does not stop root; a read-only mount does.
             auto readOnly = std::make_shared<Mount>(folder, folder, nullptr, MS_BIND);
             if (!readOnly->RemountReadOnly()) return {};
             return {readOnly, EROFS};
         }},
        {"a full disk",
         [](const std::string& folder, const std::string& old) -> MadeFailure {
             // Room for the old file, not for the new one.
             auto small = std::make_shared<Mount>("tmpfs", folder, "tmpfs", 0, "size=64k");
             if (!small->Mounted()) return {};
             WriteText(folder + "/scan.json", old);
             return {small, ENOSPC};
         }},
        {"a write that fails midway",
         [](const std::string&, const std::string&) -> MadeFailure {
             return {std::make_shared<FileSizeLimit>(16 * 1024), EFBIG};
         }},
    };
    const std::string old = "the scan saved before\n";
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        const TempDir out;
        const std::string file = out.Path() + "/scan.json";
        WriteText(file, old);
        MadeFailure failure = c.make(out.Path(), old);
        if (failure.reason == 0) {
            skipped.push_back(c.name);
        } else {
            const CliResult result = RunCli({"-f", in, "-o", file});
            EXPECT_EQ(result.status, 1) << c.name << ": " << result.err;
            EXPECT_NE(result.err.find("orvanta-scan: cannot save " + file + ": " +
                                      std::strerror(failure.reason) + "\n"),
                      std::string::npos)
                << c.name << ": " << result.err;
            EXPECT_EQ(ReadWholeFile(file), old) << c.name;
            EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{"scan.json"}) << c.name;
        }
        failure.lasts.reset();
        chmod(out.Path().c_str(), 0755);
    }
    if (!skipped.empty()) GTEST_SKIP() << "cannot be made without root: " << skipped.front();
}

// A saved scan maps a site: only its owner may read it, a new file or one saved over.
TEST(Cli, ASavedScanIsItsOwnersAlone)
{
    TempDir dir;
    const std::string in = dir.Path() + "/in.json", open = dir.Path() + "/open.json";
    WriteText(in, BigSavedScan(1, 1));
    WriteText(open, "an older scan\n");
    chmod(open.c_str(), 0644);
    for (const std::string& file : {dir.Path() + "/new.json", open}) {
        const CliResult result = RunCli({"-f", in, "-o", file});
        ASSERT_EQ(result.status, 0) << result.err;
        struct stat saved {};
        ASSERT_EQ(stat(file.c_str(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 0777, 0600u) << file;
    }
}

// orvanta-scan killed at any moment leaves the file -o names either as it was or whole and new.
// A big saved scan read with -f stands for the site: its lister runs in the program, and the
// read and the write both take long enough to be cut at moments spread over the whole run, from
// before the read to after the rename. Only what is left is checked, never when the kill came.
TEST(Cli, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    TempDir dir;
    const std::string in = dir.Path() + "/in.json", file = dir.Path() + "/scan.json";
    WriteText(in, BigSavedScan(200, 300));
    // The whole new file, and how long a run takes, to spread the kills over.
    const auto start = std::chrono::steady_clock::now();
    const CliResult whole = RunCli({"-f", in, "-o", dir.Path() + "/whole.json"});
    const auto runTime = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto withoutTimestamp = [](const std::string& text) {
        return QString::fromStdString(text)
            .replace(QRegularExpression(R"("timestamp": \d+)"), "")
            .toStdString();
    };
    const std::string fresh = withoutTimestamp(ReadWholeFile(dir.Path() + "/whole.json"));
    const std::string old = ReadWholeFile(in);

    constexpr int kRuns = 40;
    std::map<std::string, int> outcomes;
    for (int run = 0; run < kRuns; ++run) {
        WriteText(file, old);
        Cli cli({"-f", in, "-o", file});
        std::this_thread::sleep_for(runTime * run / (kRuns - 1));
        kill(cli.Pid(), SIGKILL);
        cli.Wait();
        const std::string left = ReadWholeFile(file);
        if (left == old) {
            ++outcomes["old"];
            continue;
        }
        ++outcomes["new"];
        EXPECT_EQ(withoutTimestamp(left), fresh)
            << "run " << run << " left " << left.size() << " bytes of " << fresh.size();
    }
    std::cout << "old file left " << outcomes["old"] << " times, new file " << outcomes["new"]
              << " times\n";
}

// ncdu loads what -o wrote, unreadable folder and all, and writes the same totals back.
TEST(Cli, NcduReadsTheSavedScan)
{
    ScriptedServer server(SiteWithAPrivateFolder(
        R"("-rw-r--r-- 1 o g 4000 Jan 1 2000 f", "-rw-r--r-- 1 o g 4 Jan 1 2000 g")"));
    TempDir dir;
    const std::string ours = dir.Path() + "/ours.json", theirs = dir.Path() + "/theirs.json";
    const CliResult result = RunCli({"-o", ours, server.Site()});
    ASSERT_EQ(result.status, 3) << result.err;
    const std::string ncdu = "ncdu -0 -f '" + ours + "' -o '" + theirs + "' </dev/null 2>&1";
    const std::string ncduSays = OutputOf(ncdu);
    const ExportSums saved = Sum(ParseExport(ReadWholeFile(ours))[3]);
    EXPECT_EQ(saved, (ExportSums{4013, 4013 + 3 * 2048, 3, 1}));
    EXPECT_EQ(Sum(ParseExport(ReadWholeFile(theirs))[3]), saved) << ncduSays;
}

// Two saved scans compared without a server: every entry's size and earlier size, checked
// against sums worked out here from the two sites' listings.
TEST(Cli, CompareTwoSavedScans)
{
    const char* older = R"({"folders": {
        "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 grow",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 gone", "drwxr-xr-x 2 o g 0 Jan 1 2000 locked"]},
        "/grow/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 f"]},
        "/gone/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 g"]},
        "/locked/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 x"]}}})";
    const char* newer = R"({"folders": {
        "/": {"lines": ["-rw-r--r-- 1 o g 150 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 grow",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 new", "drwxr-xr-x 2 o g 0 Jan 1 2000 locked"]},
        "/grow/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 f", "-rw-r--r-- 1 o g 20 Jan 1 2000 h"]},
        "/new/": {"lines": ["-rw-r--r-- 1 o g 3 Jan 1 2000 n"]},
        "/locked/": {"cwd": "550 Permission denied."}}})";
    TempDir dir;
    const std::string oldFile = dir.Path() + "/old.json", newFile = dir.Path() + "/new.json";
    {
        ScriptedServer server(older);
        EXPECT_EQ(RunCli({"-o", oldFile, server.Site()}).status, 0);
    }
    {
        ScriptedServer server(newer);
        EXPECT_EQ(RunCli({"-o", newFile, server.Site()}).status, 3); // the locked folder
    }
    // The earlier scan is the value of --compare, and the later one stands where a site would.
    const CliResult result = RunCli({"--compare", oldFile, "--json", newFile});
    ASSERT_EQ(result.status, 0) << result.err;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    double size = 0, previous = 0;
    std::map<std::string, QJsonObject> entries;
    // Adds up the entries of the root alone, since a folder's size already includes what lies
    // below it.
    for (const QJsonValue value : root["entries"].toArray()) {
        const QJsonObject entry = value.toObject();
        size += entry["size"].toDouble();
        previous += entry["previous"].toDouble(); // absent (0) for a new entry
        entries[entry["name"].toString().toStdString()] = entry;
    }
    EXPECT_EQ(root["total"].toDouble(), 150 + 30 + 3);
    EXPECT_EQ(root["previous_total"].toDouble(), 100 + 10 + 5 + 1);
    EXPECT_EQ(size, root["total"].toDouble());
    // Holds only because /gone is still listed, with size 0 and its earlier 5: 100 + 10 + 5 + 1 =
    // 116.
    EXPECT_EQ(previous, root["previous_total"].toDouble());
    EXPECT_FALSE(entries["/new"].contains("previous"));
    EXPECT_EQ(entries["/gone"]["size"].toDouble(), 0);
    EXPECT_EQ(entries["/gone"]["previous"].toDouble(), 5);
    // /locked had 1 byte before and cannot be read now. It is marked incomplete instead of being
    // taken for emptied, and the text output shows "?" where others show a difference.
    EXPECT_TRUE(entries["/locked"]["incomplete"].toBool());
    EXPECT_EQ(entries["/grow"]["list"].toObject()["previous_total"].toDouble(), 10);

    const CliResult text = RunCli({"--compare", oldFile, newFile});
    // The signed numbers are now minus before: 150 - 100 and 30 - 10. The lines run from the
    // largest present size to the smallest.
    EXPECT_EQ(text.out, "+50\t150\ta.txt\n+20\t30\t/grow\nnew\t3\t/new\ngone\t0\t/gone\n"
                        "?\t0\t/locked\nTotal: 183 bytes, before 116 bytes\n");
}

// The catalogue of broken and hostile servers, each row run through orvanta-scan with a hard
// time bound: the exit status, the message, nothing raw on the terminal, and only read-only
// commands without a control byte in what the server received.
TEST(Cli, HostileServersCatalogue)
{
    const std::string sub = R"("/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 a",
        "drwxr-xr-x 2 o g 0 Jan 1 2000 sub"]})";
    std::string copies;
    for (int i = 0; i < 40; ++i)
        copies += std::string(i ? ", " : "") + R"("drwxr-xr-x 2 o g 0 Jan 1 2000 x")";
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> args;
        int status;
        const char* message; // in standard error
        int seconds;         // the bound on the whole run
    } rows[] = {
        {"busy greeting",
         R"({"greeting": "421 Too many connections"})",
         {},
         1,
         "421 Too many connections",
         5},
        {"an SSH banner",
         R"({"greeting": "SSH-2.0-OpenSSH_9.2p1"})",
         {},
         1,
         "did not answer as an FTP server: SSH-2.0-OpenSSH_9.2p1",
         5},
        {"refused login",
         R"({"password": "right", "folders": {"/": {}}})",
         {},
         1,
         "530 Login incorrect.",
         5},
        {"endless reply",
         R"({"folders": {)" + sub + R"(, "/sub/": {"cwd": "550 )" +
             std::string(size_t(2) << 20, 'x') + R"("}}})",
         {},
         1,
         "longer than 1 MiB",
         10},
        {"escapes in a reply",
         R"({"folders": {)" + sub +
             R"(, "/sub/": {"cwd": "550 \u001b[2J\u001b]0;owned\u0007 denied"}}})",
         {},
         3,
         "/sub/: 550 ?[2J?]0;owned? denied",
         5},
        {"escapes in names",
         R"({"folders": {"/": {"raw": "drwxr-xr-x 2 o g 0 Jan 1 2000 e\u001b[2Jx\r\n-rw-r--r-- 1 o g 5 Jan 1 2000 bell\u0007\u009b\r\n"}}})",
         {"--progress"},
         3,
         "/e?[2Jx/: not entered",
         5},
        {"escapes in names, as JSON",
         R"({"folders": {"/": {"raw": "drwxr-xr-x 2 o g 0 Jan 1 2000 e\u001b[2Jx\r\n-rw-r--r-- 1 o g 5 Jan 1 2000 del\u007f\u009b\r\n"}}})",
         {"--json"},
         3,
         "/e?[2Jx/: not entered",
         5},
        {"an unasked reply",
         R"({"stray_after_list": "200 Unasked", "folders": {)" + sub +
             R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})",
         {"--connections", "1", "--no-recursive", "--no-stat"},
         0,
         "",
         5},
        {"passive reply naming another host",
         R"({"epsv": false, "pasv_host": "10,9,8,7", "folders": {)" + sub + R"(, "/sub/": {}}})",
         {},
         0,
         "",
         5},
        {"a folder named like an option",
         R"({"folders": {"/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 -R"]}, "/-R/": {}}})",
         {},
         0,
         "",
         5},
        {"folders that loop",
         R"({"every_folder": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a"]}})",
         {},
         3,
         ": too deep",
         30},
        {"many copies of one name",
         R"({"every_folder": {"depth": 4, "lines": [)" + copies + "]}}",
         {},
         3,
         "39 listing lines could not be read in /x/x/x/",
         30},
        {"a start folder that does not exist",
         R"({"folders": {"/": {}}})",
         {"--dir", "/missing"},
         1,
         "orvanta-scan: The start folder /missing/ could not be read: 550 No such folder\n",
         5},
        {"a user name too long",
         R"({"folders": {"/": {}}})",
         {"--user", std::string(5000, 'u')},
         1,
         "longer than 4 KiB",
         5},
    };
    // SITE only as the question of how full the account is.
    const std::vector<std::string> readOnly = {"USER", "PASS", "PWD",  "CWD",
                                               "TYPE", "EPSV", "PASV", "LIST",
                                               "STAT", "AVBL", "QUIT", "SITE QUOTA"};
    for (const auto& row : rows) {
        ScriptedServer server(row.script);
        std::vector<std::string> args = row.args;
        args.push_back(server.Site());
        const auto start = std::chrono::steady_clock::now();
        const CliResult result = RunCli(args, "pw");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(row.seconds))
            << row.name;
        EXPECT_EQ(result.status, row.status) << row.name << "\n" << result.err;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << row.name << "\n"
                                                                   << result.err;
        for (const std::string& text : {result.out, result.err})
            EXPECT_EQ(text.find_first_of("\x1b\x07\x7f\x9b"), std::string::npos)
                << row.name << text;
        std::istringstream log(server.CommandLog());
        for (std::string command; std::getline(log, command);) {
            const std::string verb =
                command == "SITE QUOTA" ? command : command.substr(0, command.find(' '));
            EXPECT_NE(std::find(readOnly.begin(), readOnly.end(), verb), readOnly.end())
                << row.name << ": " << command;
            EXPECT_TRUE(std::none_of(command.begin(), command.end(),
                                     [](char c) { return c >= 0 && c < 0x20; }))
                << row.name << ": " << command;
        }
    }
}

} // namespace
