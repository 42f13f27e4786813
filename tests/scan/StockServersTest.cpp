// Servers as their packages ship them: every entry the account may see is counted (dot-files
// that LIST leaves out included), and a listing the server cuts short is never taken as whole.
#include "AnonymousLogin.h"
#include "ScanFixture.h"
#include "StringOverlapAlarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Mode {
    const char* name;
    int connections;
    bool recursive;
    bool stat;
};

constexpr Mode kModes[] = {{"one folder at a time", 1, false, false},
                           {"four connections", 4, false, false},
                           {"recursive, four connections", 4, true, false},
                           {"STAT, one connection", 1, false, true},
                           {"STAT and recursive, four connections", 4, true, true}};

struct Server {
    const char* name;
    std::unique_ptr<ServerProcess> process;
    std::string user = kAnonymousUser;
    std::string password = kAnonymousPassword;
};

struct Scanned {
    std::string tree;
    std::string error;
    int32_t files = 0;
    double total = 0;
    bool cutShort = false; // the start folder
};

Scanned ScanIn(const Mode& mode, const Server& server, const std::string& start = "/")
{
    ScanRun run(server.process->Site(), start);
    run.login.User = server.user;
    run.login.Password = server.password;
    run.options.Connections = mode.connections;
    run.options.RecursiveListing = mode.recursive;
    run.options.StatListing = mode.stat;
    Scanned scanned;
    try {
        run.Scan();
        EXPECT_EQ(InvariantViolation(run.root), "") << server.name << ", " << mode.name;
    } catch (const std::exception& error) {
        scanned.error = error.what();
    }
    scanned.tree = TreeText(run.root);
    scanned.files = run.root.FileCount;
    scanned.total = run.root.Total;
    scanned.cutShort = run.root.ReadError() && run.root.ReadError()->CutShort;
    return scanned;
}

std::vector<Server> StockServers(const TempDir& site)
{
    std::vector<Server> servers;
    servers.push_back({"pyftpdlib", StartPyftpd(site.Path())});
    if (auto pure = StartPureFtpd(site.Path(), "tester", "pure secret", {"--stock-limits"}))
        servers.push_back({"pure-ftpd", std::move(pure), "tester", "pure secret"});
    if (auto vsftpd = StartVsftpd(site.Path())) servers.push_back({"vsftpd", std::move(vsftpd)});
    if (auto proftpd = StartProftpd(site.Path()))
        servers.push_back({"proftpd", std::move(proftpd)});
    return servers;
}

// The files a web host keeps out of sight take its quota all the same.
TEST(StockServers, DotFilesAreCountedInEveryMode)
{
    TempDir site;
    site.Add(".htaccess", 523);
    site.Add("a.txt", 100);
    site.Add("sub/b.txt", 100);
    site.Add("sub/.cache/c", 7);
    site.Add(".well-known/acme/token", 40);
    site.Add("only-dots/.keep", 3);
    const std::string whole =
        ".htaccess=523/1 /.well-known=40/1[..=0/0 /acme=40/1[..=0/0 token=40/1]] a.txt=100/1 "
        "/only-dots=3/1[..=0/0 .keep=3/1] /sub=107/2[..=0/0 /.cache=7/1[..=0/0 c=7/1] b.txt=100/1]";
    for (const Server& server : StockServers(site))
        for (const Mode& mode : kModes) {
            const Scanned scanned = ScanIn(mode, server);
            EXPECT_EQ(scanned.error, "") << server.name << ", " << mode.name;
            EXPECT_EQ(scanned.tree, whole) << server.name << ", " << mode.name;
        }
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// What the server's listings give is learned on one folder of a start folder too long to list
// twice: its dot-files, those of the folders below and the trees below them count all the same.
TEST(StockServers, AWideStartFolderIsReadWhole)
{
    TempDir site;
    constexpr int kWide = 1100; // files, which cost no listing of their own
    site.Add(".htaccess", 500);
    for (int i = 0; i < kWide; ++i)
        site.Add("f" + std::to_string(i), 1);
    for (int i = 0; i < 10; ++i) {
        const std::string folder = "s" + std::to_string(i) + "/";
        site.Add(folder + "g", 2);
        site.Add(folder + "inner/.hidden", 10);
    }
    for (const Server& server : StockServers(site))
        for (const Mode& mode : kModes) {
            const Scanned scanned = ScanIn(mode, server);
            EXPECT_EQ(scanned.error, "") << server.name << ", " << mode.name;
            EXPECT_EQ(scanned.files, 1 + kWide + 20) << server.name << ", " << mode.name;
            EXPECT_EQ(scanned.total, 500 + kWide + 120) << server.name << ", " << mode.name;
        }
}

// pure-ftpd stops "LIST -R" five levels down and names the folders there with empty sections:
// they are listed again on their own.
TEST(StockServers, ATreeDeeperThanTheServersRecursionIsReadWhole)
{
    TempDir site;
    std::string chain;
    for (int level = 1; level <= 8; ++level) {
        chain += "d" + std::to_string(level) + "/";
        site.Add(chain + "f", level);
    }
    for (const Server& server : StockServers(site))
        for (const Mode& mode : kModes) {
            const Scanned scanned = ScanIn(mode, server);
            EXPECT_EQ(scanned.error, "") << server.name << ", " << mode.name;
            EXPECT_EQ(scanned.files, 8) << server.name << ", " << mode.name;
            EXPECT_EQ(scanned.total, 36) << server.name << ", " << mode.name;
        }
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// pure-ftpd ends every listing at ten thousand lines, whichever way it is asked for, and says
// so only at the end of LIST. What it sent is kept (ten thousand lines with "." and ".."), the
// folder is marked as cut short, and the folders beside it are read whole.
TEST(StockServers, AFolderPastTheServersLineCapIsMarkedAsCut)
{
    TempDir site;
    constexpr int kWide = 12000;
    for (int i = 0; i < kWide; ++i)
        site.Add("wide/f" + std::to_string(i), 1);
    site.Add("after/g", 5);
    site.Add("before/h", 6);
    auto pure = StartPureFtpd(site.Path(), "tester", "pure secret", {"--stock-limits"});
    if (!pure) GTEST_SKIP() << "pure-ftpd runs only as root, with pure-ftpd installed";
    const Server server{"pure-ftpd", std::move(pure), "tester", "pure secret"};
    for (const Mode& mode : kModes) {
        const Scanned scanned = ScanIn(mode, server);
        EXPECT_EQ(scanned.error, "") << mode.name;
        EXPECT_NE(scanned.tree.find("/after=5/1[..=0/0 g=5/1] /before=6/1[..=0/0 h=6/1] "
                                    "/wide=9998/9998<cut: 226 Output truncated to 10000 matches>"),
                  std::string::npos)
            << mode.name << ": " << scanned.tree.substr(0, 300);
        // Cut short as the start folder, it is a tree all the same.
        const Scanned alone = ScanIn(mode, server, "/wide/");
        EXPECT_EQ(alone.error, "") << mode.name;
        EXPECT_EQ(alone.files, 9998) << mode.name;
        EXPECT_TRUE(alone.cutShort) << mode.name;
    }
}

} // namespace
