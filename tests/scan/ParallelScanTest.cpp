// Parallel and recursive listing build exactly the tree that listing one folder at a time does.
#include "AnonymousLogin.h"
#include "ConnectionLimits.h"
#include "ScanFixture.h"
#include "StringOverlapAlarm.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

struct Mode {
    const char* name;
    int connections;
    bool recursive;
    bool stat = false;
};

constexpr Mode kFolderAtATime{"one folder at a time", 1, false};
constexpr Mode kModes[] = {kFolderAtATime,
                           {"four connections", 4, false},
                           {"recursive, one connection", 1, true},
                           {"recursive, four connections", 4, true},
                           {"STAT, one connection", 1, false, true},
                           {"STAT, four connections", 4, false, true}};

struct Outcome {
    std::string tree;
    std::string error;
    std::vector<std::string> progress;
    std::vector<std::string> notices;
    double total = 0;
};

struct Login {
    std::string user = kAnonymousUser;
    std::string password = kAnonymousPassword;
    TSiteProtocol protocol = TSiteProtocol::Ftp;
    std::string trustedCertificate = "";
};

Outcome ScanIn(const Mode& mode, const std::string& site, const Login& login = {})
{
    ScanRun run(site);
    run.login.User = login.user;
    run.login.Password = login.password;
    run.login.Protocol = login.protocol;
    run.login.TrustedCertificate = login.trustedCertificate;
    run.options.Connections = mode.connections;
    run.options.RecursiveListing = mode.recursive;
    run.options.StatListing = mode.stat;
    Outcome outcome;
    run.options.OnNotice = [&](const std::string& text) { outcome.notices.push_back(text); };
    try {
        run.Scan();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    // After an error the failed folder stays counted though it is not in the tree.
    if (outcome.error.empty()) {
        EXPECT_EQ(InvariantViolation(run.root), "") << mode.name;
    }
    outcome.tree = TreeText(run.root);
    outcome.progress = run.progress;
    outcome.total = run.root.Total;
    return outcome;
}

std::vector<std::string> Sorted(std::vector<std::string> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Names with blanks and URL characters, folders named like an option and like a pattern, an
// empty folder, links to a folder and to a file, and some depth.
void AddAwkwardSite(TempDir& site)
{
    site.Add("my files/a b#c.txt", 3);
    site.Add("a*b?[c]/in.txt", 5);
    site.Add("-R/inner/deep.txt", 40);
    site.Add("-R/x.txt", 4);
    site.Add("empty/");
    for (int i = 0; i < 12; ++i)
        site.Add("many/f" + std::to_string(i) + "/g/h.txt", i + 1);
    site.Add("top.bin", 1000);
    std::filesystem::create_symlink("many", site.Path() + "/link to many");
    std::filesystem::create_symlink("top.bin", site.Path() + "/link to top");
}

void ExpectTheSameTreeInEveryMode(const std::string& site, const Login& login = {})
{
    const Outcome reference = ScanIn(kFolderAtATime, site, login);
    EXPECT_EQ(reference.error, "");
    EXPECT_NE(reference.tree.find("/-R=44/2[..=0/0 /inner=40/1"), std::string::npos);
    for (const Mode& mode : kModes) {
        const Outcome outcome = ScanIn(mode, site, login);
        EXPECT_EQ(outcome.error, "") << mode.name;
        EXPECT_EQ(outcome.tree, reference.tree) << mode.name;
        EXPECT_EQ(Sorted(outcome.progress), Sorted(reference.progress)) << mode.name;
    }
}

TEST(ParallelScan, RealServerGivesTheSameTreeInEveryMode)
{
    TempDir site;
    AddAwkwardSite(site);
    auto server = StartPyftpd(site.Path());
    ExpectTheSameTreeInEveryMode(server->Site());
}

// A C server that answers LIST -R and STAT, and reads commands sent ahead of their replies.
TEST(ParallelScan, PureFtpdGivesTheSameTreeInEveryMode)
{
    TempDir site;
    AddAwkwardSite(site);
    auto server = StartPureFtpd(site.Path(), "tester", "pure secret");
    if (!server) GTEST_SKIP() << "pure-ftpd runs only as root, with pure-ftpd installed";
    ExpectTheSameTreeInEveryMode(server->Site(), {"tester", "pure secret"});
}

// Debian's own server: it ignores "LIST -R" and adds "." and ".." to its STAT answer.
TEST(ParallelScan, VsftpdGivesTheSameTreeInEveryMode)
{
    TempDir site;
    AddAwkwardSite(site);
    auto server = StartVsftpd(site.Path());
    if (!server) GTEST_SKIP() << "vsftpd runs only as root, unpacked by scripts/install-deps.sh";
    ExpectTheSameTreeInEveryMode(server->Site());
}

// The same trees over TLS, on the control connection and on every data connection: pure-ftpd
// requires it everywhere, and vsftpd also refuses a data connection that does not resume the
// control connection's TLS session.
TEST(ParallelScan, FtpsGivesTheSameTreeInEveryMode)
{
    TempDir site;
    AddAwkwardSite(site);
    TestCertificate certificate;
    auto plain = StartVsftpd(site.Path());
    if (!plain) GTEST_SKIP() << "vsftpd runs only as root, unpacked by scripts/install-deps.sh";
    const std::string overPlainFtp = ScanIn(kFolderAtATime, plain->Site()).tree;
    for (const bool implicit : {false, true}) {
        auto server = StartVsftpdTls(site.Path(), certificate, implicit);
        const Login login{kAnonymousUser, kAnonymousPassword,
                          implicit ? TSiteProtocol::Ftps : TSiteProtocol::Ftpes,
                          certificate.Fingerprint()};
        ExpectTheSameTreeInEveryMode(server->Site(), login);
        EXPECT_EQ(ScanIn(kFolderAtATime, server->Site(), login).tree, overPlainFtp);
    }
    auto pure = StartPureFtpdTls(site.Path(), "tester", "pure secret", certificate);
    ExpectTheSameTreeInEveryMode(
        pure->Site(), {"tester", "pure secret", TSiteProtocol::Ftpes, certificate.Fingerprint()});
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// A scripted server whose "LIST -R" answers with the whole tree in ls -R layout.
const char kTreeScript[] = R"("folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 my dir",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 -R", "drwxr-xr-x 2 o g 0 Jan 1 2000 empty",
                    "lrwxrwxrwx 1 o g 5 Jan 1 2000 link -> my dir", "-rw-r--r-- 1 o g 2 Jan 1 2000 B"]},
    "/my dir/": {"lines": ["-rw-r--r-- 1 o g 3 Jan 1 2000 c d.txt",
                           "drwxr-xr-x 2 o g 0 Jan 1 2000 sub"]},
    "/my dir/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 e"]},
    "/-R/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 f"]},
    "/empty/": {"list": "550 No files found"}})";

const char kRecursiveAnswer[] = R"("recursive": [
    "total 5", "-rw-r--r-- 1 o g 1 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 my dir",
    "drwxr-xr-x 2 o g 0 Jan 1 2000 -R", "drwxr-xr-x 2 o g 0 Jan 1 2000 empty",
    "lrwxrwxrwx 1 o g 5 Jan 1 2000 link -> my dir", "-rw-r--r-- 1 o g 2 Jan 1 2000 B", "",
    "./-R:", "total 1", "-rw-r--r-- 1 o g 5 Jan 1 2000 f", "",
    "./empty:", "total 0", "",
    "./link -> my dir:", "-rw-r--r-- 1 o g 99 Jan 1 2000 never entered", "",
    "./my dir:", "-rw-r--r-- 1 o g 3 Jan 1 2000 c d.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 sub", "",
    "./my dir/sub:", "-rw-r--r-- 1 o g 4 Jan 1 2000 e"])";

TEST(ParallelScan, RecursiveListingBuildsTheSameTreeInOneCommand)
{
    ScriptedServer plain(std::string("{") + kTreeScript + "}");
    const Outcome reference = ScanIn(kFolderAtATime, plain.Site());
    EXPECT_EQ(reference.tree, "/-R=5/1[..=0/0 f=5/1] a.txt=1/1 B=2/1 /empty=0/0[..=0/0] "
                              "link -> my dir=5/1 /my dir=7/2[..=0/0 c d.txt=3/1 /sub=4/1[..=0/0 "
                              "e=4/1]]");

    for (int connections : {1, 4}) {
        ScriptedServer server(std::string("{") + kTreeScript + ", " + kRecursiveAnswer + "}");
        const Outcome outcome = ScanIn({"recursive", connections, true}, server.Site());
        EXPECT_EQ(outcome.tree, reference.tree);
        EXPECT_EQ(outcome.progress, reference.progress) << "each folder named, depth first";
        const std::string log = server.CommandLog();
        EXPECT_NE(log.find("LIST -R\n"), std::string::npos);
        // The start folder, and one folder to check the answer: not folder by folder.
        EXPECT_EQ(Occurrences(log, "\nLIST\n"), 2u) << log;
    }
}

TEST(ParallelScan, AServerThatIgnoresTheOptionIsListedFolderByFolder)
{
    ScriptedServer plain(std::string("{") + kTreeScript + "}");
    const std::string reference = ScanIn(kFolderAtATime, plain.Site()).tree;
    ScriptedServer ignoring(std::string("{") + kTreeScript + R"(, "recursive": "plain"})");
    EXPECT_EQ(ScanIn({"recursive", 4, true}, ignoring.Site()).tree, reference);
    EXPECT_NE(ignoring.CommandLog().find("CWD /my dir/sub/"), std::string::npos);
}

// "STAT ." lists a folder on the control connection only where it answered as LIST did; a
// folder whose STAT is refused is listed with LIST, so refusals mean what they always meant.
TEST(ParallelScan, StatListsFoldersOnlyWhereItAnswersAsList)
{
    ScriptedServer plain(std::string("{") + kTreeScript + "}");
    const std::string reference = ScanIn(kFolderAtATime, plain.Site()).tree;
    constexpr Mode kStat{"STAT", 1, false, true};

    ScriptedServer same(std::string("{") + kTreeScript + R"(, "stat": "same"})");
    EXPECT_EQ(ScanIn(kStat, same.Site()).tree, reference);
    // LIST for the start folder, which STAT is checked against, and for the refused "/empty/";
    // STAT for every folder.
    EXPECT_EQ(Occurrences(same.CommandLog(), "LIST\n"), 2u) << same.CommandLog();
    EXPECT_EQ(Occurrences(same.CommandLog(), "STAT .\n"), 5u);

    // "." and ".." added and every line indented by a blank: the same entries, so trusted.
    ScriptedServer dots(std::string("{") + kTreeScript + R"(, "stat": "dots"})");
    EXPECT_EQ(ScanIn(kStat, dots.Site()).tree, reference);
    EXPECT_EQ(Occurrences(dots.CommandLog(), "LIST\n"), 2u) << dots.CommandLog();
    EXPECT_EQ(Occurrences(dots.CommandLog(), "USER"), 1u) << "one login";

    // Trusted, but a later folder answers with the server's status: that one is listed with LIST.
    std::string partly = std::string("{") + kTreeScript + R"(, "stat": "same"})";
    partly.replace(partly.find(R"("/my dir/": {)"), 13, R"("/my dir/": {"stat": "status", )");
    ScriptedServer partlyStatus(partly);
    EXPECT_EQ(ScanIn(kStat, partlyStatus.Site()).tree, reference);

    ScriptedServer status(std::string("{") + kTreeScript + R"(, "stat": "status"})");
    EXPECT_EQ(ScanIn(kStat, status.Site()).tree, reference);
    EXPECT_EQ(Occurrences(status.CommandLog(), "LIST\n"), 5u) << "every folder with LIST";
    EXPECT_EQ(Occurrences(status.CommandLog(), "STAT .\n"), 1u) << "tried once";
    EXPECT_EQ(Occurrences(status.CommandLog(), "USER"), 1u) << "no fresh login after the try";
}

// Six folders of different contents below the start folder, two more below one of them (one
// refused): enough for the commands of several folders to go out together on each connection.
const char kSixFolders[] = R"("stat": "same", "folders": {
    "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 d1", "drwxr-xr-x 2 o g 0 Jan 1 2000 d2",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 d3", "drwxr-xr-x 2 o g 0 Jan 1 2000 d4",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 d5", "drwxr-xr-x 2 o g 0 Jan 1 2000 d6",
                    "-rw-r--r-- 1 o g 1 Jan 1 2000 f1"]},
    "/d1/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 in1"]},
    "/d2/": {"lines": ["-rw-r--r-- 1 o g 200 Jan 1 2000 in2"]},
    "/d3/": {"lines": ["-rw-r--r-- 1 o g 300 Jan 1 2000 in3", "drwxr-xr-x 2 o g 0 Jan 1 2000 x",
                       "drwxr-xr-x 2 o g 0 Jan 1 2000 y"]},
    "/d3/x/": {"lines": ["-rw-r--r-- 1 o g 7 Jan 1 2000 deep"]},
    "/d3/y/": {"cwd": "550 Permission denied"},
    "/d4/": {"lines": ["-rw-r--r-- 1 o g 400 Jan 1 2000 in4"]},
    "/d5/": {"lines": ["-rw-r--r-- 1 o g 500 Jan 1 2000 in5"]},
    "/d6/": {"lines": ["-rw-r--r-- 1 o g 600 Jan 1 2000 in6"]}})";

std::string PipelineScript(const std::string& pipelining)
{
    const std::string fault =
        pipelining.empty() ? "" : R"(, "pipelined_stat": ")" + pipelining + "\"";
    return std::string("{") + kSixFolders + fault + "}";
}

// STATs sent together are trusted only where the answers come back in order and whole: a
// server that answers them last first, or ignores all but the first, is found out by the
// check on each connection, which then lists one folder at a time on a fresh login.
TEST(ParallelScan, PipelinedStatFallsBackWhereTheServerMishandlesIt)
{
    ScriptedServer plain(PipelineScript(""));
    const Outcome reference = ScanIn(kFolderAtATime, plain.Site());
    EXPECT_NE(reference.tree.find("/y=0/0<550 Permission denied>"), std::string::npos)
        << reference.tree;
    EXPECT_NE(reference.tree.find("deep=7/1"), std::string::npos) << reference.tree;

    constexpr Mode kPipelined{"STAT, two connections", 2, false, true};
    ScriptedServer inOrder(PipelineScript(""));
    EXPECT_EQ(ScanIn(kPipelined, inOrder.Site()).tree, reference.tree);
    EXPECT_EQ(Occurrences(inOrder.CommandLog(), "USER"), 2u) << "no fresh login";

    for (const char* fault : {"reverse", "drop"}) {
        ScriptedServer server(PipelineScript(fault));
        const Outcome outcome = ScanIn(kPipelined, server.Site());
        EXPECT_EQ(outcome.error, "") << fault;
        EXPECT_EQ(outcome.tree, reference.tree) << fault;
        EXPECT_GT(Occurrences(server.CommandLog(), "USER"), 2u)
            << fault << ": the check failed, and a fresh login listed on";
    }
}

// A host that allows two logins: the scan goes on with fewer connections and says so. How
// many are left depends on how many workers tried to log in before the folders ran out; the
// listings come slowly, so that the two let in cannot list them all first.
TEST(ParallelScan, RefusedExtraConnectionsLowerTheCount)
{
    std::string folders;
    for (int i = 0; i < 8; ++i)
        folders += ", \"/d" + std::to_string(i) + "/\": {\"drip\": 0.002, \"lines\": [" +
                   "\"-rw-r--r-- 1 o g " + std::to_string(i + 1) + " Jan 1 2000 f\"]}";
    std::string root = R"("/": {"lines": [)";
    for (int i = 0; i < 8; ++i)
        root += std::string(i ? ", " : "") + "\"drwxr-xr-x 2 o g 0 Jan 1 2000 d" +
                std::to_string(i) + "\"";
    ScriptedServer server(R"({"max_connections": 2, "folders": {)" + root + "]}" + folders + "}}");
    const Outcome outcome = ScanIn({"eight", 8, false}, server.Site());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.total, 36);
    ASSERT_FALSE(outcome.notices.empty());
    const std::string& notice = outcome.notices.back();
    EXPECT_TRUE(notice.ends_with(" connections: the server refused more")) << notice;
    const int left = std::stoi(notice.substr(std::string("Using ").size()));
    EXPECT_GE(left, 2) << notice;
    EXPECT_LT(left, 8) << notice;
}

// The first error met in depth-first order ends the scan, as it would one folder at a time;
// a folder the account cannot read is marked alike in every mode.
TEST(ParallelScan, AnErrorEndsTheScanWithTheSameMessageAndTree)
{
    const std::string script = R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 a2",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 b", "drwxr-xr-x 2 o g 0 Jan 1 2000 c",
                        "-rw-r--r-- 1 o g 9 Jan 1 2000 z"]},
        "/a/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 f"]},
        "/a2/": {"cwd": "550 Permission denied."},
        "/b/": {"cwd": "421 Service closing."},
        "/c/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 g"]}}})";
    ScriptedServer server(script);
    const Outcome reference = ScanIn(kFolderAtATime, server.Site());
    EXPECT_EQ(reference.error, "421 Service closing.");
    EXPECT_NE(reference.tree.find("/a2=0/0<550 Permission denied.>"), std::string::npos)
        << reference.tree;
    for (const Mode& mode : kModes) {
        const Outcome outcome = ScanIn(mode, server.Site());
        EXPECT_EQ(outcome.error, reference.error) << mode.name;
        EXPECT_EQ(outcome.tree, reference.tree) << mode.name;
    }
}

// Cancel while a listing is held: that listing is cut short, nothing new starts, and the tree
// keeps its invariants without the held folder, marked as partial.
TEST(ParallelScan, StopDuringAParallelScanLeavesAConsistentTree)
{
    TempDir dir;
    const std::string release = dir.Path() + "/release";
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 b",
                        "-rw-r--r-- 1 o g 9 Jan 1 2000 z"]},
        "/a/": {"hold_until": ")" +
                          release + R"(", "lines": [
            "-rw-r--r-- 1 o g 1 Jan 1 2000 f", "drwxr-xr-x 2 o g 0 Jan 1 2000 deeper"]},
        "/a/deeper/": {"lines": ["-rw-r--r-- 1 o g 7 Jan 1 2000 g"]},
        "/b/": {"lines": ["-rw-r--r-- 1 o g 2 Jan 1 2000 h"]}}})");
    ScanRun run(server.Site());
    run.options.Connections = 4;
    run.options.OnProgress = [&](const TScanProgress& now) {
        const std::string text = "Scanning " + now.Folder + "...";
        if (text == "Scanning /a/...") run.stop = true; // the listing is never released
    };
    TScanCounters counters;
    run.options.Counters = &counters;
    run.Scan();
    EXPECT_EQ(InvariantViolation(run.root), "");
    const std::string tree = TreeText(run.root);
    EXPECT_EQ(tree.find("/a"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("deeper"), std::string::npos) << "started after the stop";
    EXPECT_TRUE(run.root.Partial);
    // The counts a front end shows end as the tree's: the folder never listed is not counted.
    EXPECT_EQ(counters.Files, run.root.FileCount);
    EXPECT_EQ(counters.Folders, run.root.FolderCount);
    EXPECT_EQ(double(counters.Bytes), run.root.Total);
}

} // namespace

namespace {

// A folder named twice in one listing is walked once, however it was listed: the repeat is a
// line not read.
TEST(ParallelScan, AFolderNamedTwiceIsWalkedOnce)
{
    const std::string script = R"("folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 a"]},
        "/a/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 b"]},
        "/a/b/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 f"]}})";
    const std::string recursive = R"("recursive": [
        "drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 a", "",
        "./a:", "drwxr-xr-x 2 o g 0 Jan 1 2000 b", "", "./a/b:", "-rw-r--r-- 1 o g 5 Jan 1 2000 f"])";
    ScriptedServer server("{" + script + ", " + recursive + "}");
    for (const Mode& mode : kModes) {
        const Outcome outcome = ScanIn(mode, server.Site());
        EXPECT_EQ(outcome.tree, "/a=5/1[..=0/0 /b=5/1[..=0/0 f=5/1]]") << mode.name;
        EXPECT_EQ(outcome.total, 5) << mode.name;
    }
}

} // namespace

namespace {

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// Automatic connections: more logins while many folders wait, up to what the server allows,
// and the same tree.
TEST(ParallelScan, AutomaticConnectionsGrowToWhatTheServerAllows)
{
    std::string root, folders;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "d" + std::to_string(i);
        root += std::string(i ? ", " : "") + R"("drwxr-xr-x 2 o g 0 Jan 1 2000 )" + name + "\"";
        folders += R"(, "/)" + name + R"(/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 f"]})";
    }
    for (const int allowed : {0, 7}) {
        ScriptedServer server(std::string("{") + (allowed ? R"("max_connections": 7, )" : "") +
                              R"("folders": {"/": {"lines": [)" + root + "]}" + folders + "}}");
        ScanRun run(server.Site());
        run.options.Connections = kAutomaticConnections;
        std::vector<std::string> notices;
        run.options.OnNotice = [&](const std::string& text) { notices.push_back(text); };
        run.Scan();
        EXPECT_EQ(run.root.Total, 60) << allowed;
        EXPECT_EQ(run.root.FolderCount, 60) << allowed;
        EXPECT_TRUE(notices.empty()) << notices.front();
        const size_t logins = Occurrences(server.CommandLog(), "PASS");
        EXPECT_GT(logins, size_t(kDefaultConnections)) << allowed;
        EXPECT_LE(logins, size_t(allowed ? allowed : kMaxConnections)) << allowed;
    }
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

} // namespace
