// Scans over SFTP against OpenSSH's sshd: the tree an FTP server gives for the same folder, in
// every listing mode, host keys trusted only as ssh would, and waits that a stop cuts short.
#include "FtpError.h"
#include "FtpUtils.h"
#include "RecursiveListing.h"
#include "SftpLister.h"
#include "SshdFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

struct Mode {
    const char* name;
    int connections;
    bool recursive;
};

constexpr Mode kFolderAtATime{"one folder at a time", 1, false};
constexpr Mode kModes[] = {kFolderAtATime,
                           {"four sessions", 4, false},
                           {"find, one session", 1, true},
                           {"find, four sessions", 4, true}};

// A login shell may take seconds to start (root's here runs its profile's tools).
constexpr TFtpTimeouts kTimeouts{5, 5, 20};

struct Outcome {
    std::string tree;
    std::string error;
    std::vector<std::string> progress;
    double total = 0;
};

Outcome ScanSftp(const TSftpLogin& login, const std::string& start,
                 const Mode& mode = kFolderAtATime)
{
    ScanRun run("", start);
    run.options.Timeouts = kTimeouts;
    run.options.Connections = mode.connections;
    run.options.RecursiveListing = mode.recursive;
    run.options.Lister = SftpListerFactory(login, run.options.Timeouts, run.stop);
    Outcome outcome;
    try {
        run.Scan();
        EXPECT_EQ(InvariantViolation(run.root), "") << mode.name;
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.tree = TreeText(run.root);
    outcome.progress = run.progress;
    outcome.total = run.root.Total;
    return outcome;
}

// Names with blanks, a file above 4 GiB, an empty folder, links to a file and to a folder, and
// a folder the server's user may not read (made unreadable by Lock, once the servers run).
struct AwkwardSite {
    AwkwardSite()
    {
        site.Add("big.bin", 5LL << 30);
        site.Add("name with blanks.txt", 3);
        site.Add("my folder/inner file.txt", 7);
        site.Add("my folder/deeper/x", 1);
        site.Add("empty/");
        site.Add("locked/secret.txt", 4);
        fs::create_symlink("big.bin", site.Path() + "/link to big");
        fs::create_symlink("my folder", site.Path() + "/link to folder");
    }
    void Lock() const { fs::permissions(site.Path() + "/locked", fs::perms::none); }
    std::string Start() const { return site.Path() + "/"; }
    TempDir site;
};

// The tree with every folder's refusal written the same way: each protocol words its own.
std::string WithoutReasons(const std::string& tree)
{
    return std::regex_replace(tree, std::regex("<[^>]*>"), "<refused>");
}

} // namespace

// The same folder over FTP and SFTP is the same tree. As root, both servers serve it as
// nobody (pure-ftpd always does), so that the locked folder is unreadable to both.
TEST(SftpScan, SameTreeAsOverFtp)
{
    AwkwardSite awkward;
    const bool asRoot = CanServeOtherUsers();
    auto ftp = asRoot ? StartPureFtpd(awkward.site.Path(), "tester", "pure secret")
                      : StartPyftpd(awkward.site.Path(), "tester", "pure secret");
    if (!ftp) GTEST_SKIP() << "pure-ftpd is not installed";
    SshdServer sshd({asRoot ? "nobody" : "", awkward.site.Path()});
    awkward.Lock();

    ScanRun overFtp(ftp->Site());
    overFtp.login.User = "tester";
    overFtp.login.Password = "pure secret";
    overFtp.Scan();
    const Outcome overSftp = ScanSftp(sshd.Login(), awkward.Start());
    EXPECT_EQ(overSftp.error, "");
    // 5 GiB, the blanks' 3 and my folder's 8 bytes, and the links' own sizes, 7 and 9.
    EXPECT_EQ(overSftp.total, 5368709120.0 + 3 + 8 + 7 + 9);
    EXPECT_NE(overSftp.tree.find("/locked=0/0<Permission denied>[..=0/0]"), std::string::npos)
        << overSftp.tree;
    EXPECT_EQ(WithoutReasons(overSftp.tree), WithoutReasons(TreeText(overFtp.root)));
}

// Several sessions, and the tree from one find on the server, give the tree that listing one
// folder at a time does, with the same progress.
TEST(SftpScan, SameTreeInEveryMode)
{
    AwkwardSite awkward;
    SshdServer sshd;
    const Outcome reference = ScanSftp(sshd.Login(), awkward.Start());
    EXPECT_EQ(reference.error, "");
    EXPECT_NE(reference.tree.find("/my folder=8/2[..=0/0 /deeper=1/1"), std::string::npos);
    for (const Mode& mode : kModes) {
        const Outcome outcome = ScanSftp(sshd.Login(), awkward.Start(), mode);
        EXPECT_EQ(outcome.error, "") << mode.name;
        EXPECT_EQ(outcome.tree, reference.tree) << mode.name;
        EXPECT_EQ(outcome.total, reference.total) << mode.name;
        auto sorted = [](std::vector<std::string> texts) {
            std::sort(texts.begin(), texts.end());
            return texts;
        };
        EXPECT_EQ(sorted(outcome.progress), sorted(reference.progress)) << mode.name;
    }
}

// The one-command listing is used, not fallen back from: every folder's section holds what
// the SFTP listing of that folder holds.
TEST(SftpScan, FindListsEveryFolderAsSftpDoes)
{
    AwkwardSite awkward;
    SshdServer sshd;
    std::atomic<bool> stop{false};
    TSftpLister lister(sshd.Login(), kTimeouts, &stop);
    TRecursiveListingReader reader(awkward.Start());
    const TListResult result =
        lister.ListRecursive(awkward.Start(), [&](std::string_view line) { reader.Line(line); });
    ASSERT_EQ(result.Refusal, "");
    auto sections = reader.Finish();
    ASSERT_TRUE(sections);
    std::vector<std::string> folders;
    for (const auto& [folder, section] : *sections)
        folders.push_back(folder.substr(awkward.Start().size()));
    EXPECT_EQ(folders, (std::vector<std::string>{"", "empty/", "locked/", "my folder/",
                                                 "my folder/deeper/"}));
    for (auto& [folder, section] : *sections) {
        TPendingList listed;
        TFtpSearch().ListInto(lister, folder, listed);
        listed.Sort();
        std::vector<std::pair<std::string, int64_t>> a, b;
        for (const auto item : section.Entries)
            a.emplace_back(item.Name, item.Value);
        for (const auto item : listed)
            b.emplace_back(item.Name, item.Value);
        EXPECT_EQ(a, b) << folder;
    }
}

// An account that may only use SFTP: find is refused, and the scan lists folder by folder.
TEST(SftpScan, AccountWithoutCommandsFallsBackToSftp)
{
    AwkwardSite awkward;
    SshdServer sshd({"", "", true});
    std::atomic<bool> stop{false};
    TSftpLister lister(sshd.Login(), kTimeouts, &stop);
    EXPECT_NE(lister.ListRecursive(awkward.Start(), [](std::string_view) {}).Refusal, "");
    const Outcome recursive = ScanSftp(sshd.Login(), awkward.Start(), kModes[2]);
    EXPECT_EQ(recursive.error, "");
    EXPECT_EQ(recursive.tree, ScanSftp(sshd.Login(), awkward.Start()).tree);
}

// Every scan closes the sockets of its sessions, one refused for its host key included: libssh
// leaves open a socket it is handed.
TEST(SftpScan, ScansLeaveNoSocketOpen)
{
    TempDir site;
    AddExampleTree(site);
    SshdServer sshd;
    const auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = openFiles();
    EXPECT_EQ(ScanSftp(sshd.Login(), site.Path() + "/", kModes[1]).error, "");
    TSftpLogin unknownKey = sshd.Login();
    unknownKey.KnownHostsFile = "/dev/null";
    EXPECT_NE(ScanSftp(unknownKey, site.Path() + "/").error, "");
    EXPECT_EQ(openFiles(), before);
}
