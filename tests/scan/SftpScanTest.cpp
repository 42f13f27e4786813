// Scans over SFTP against OpenSSH's sshd: the tree an FTP server gives for the same folder, in
// every listing mode, host keys trusted only as ssh would, and waits that a stop cuts short.
#include "FtpError.h"
#include "PendingList.h"
#include "ScanReport.h"
#include "SftpLister.h"
#include "SshdFixture.h"
#include "TreeListing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
constexpr TScanTimeouts kTimeouts{5, 5, 20};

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

// Names with blanks, a file above 4 GiB, an empty folder, a folder of 450 files, links to a file
// and to a folder, a folder of 150 links, and a folder the server's user may not read (made
// unreadable by Lock, once the servers run).
struct AwkwardSite {
    AwkwardSite()
    {
        site.Add("big.bin", 5LL << 30);
        site.Add("name with blanks.txt", 3);
        site.Add("my folder/inner file.txt", 7);
        site.Add("my folder/deeper/x", 1);
        site.Add("empty/");
        site.Add("locked/secret.txt", 4);
        // More entries than the reads of one round trip bring.
        for (int i = 0; i < 450; ++i)
            site.Add("many/f" + std::to_string(i), 1);
        fs::create_symlink("big.bin", site.Path() + "/link to big");
        fs::create_symlink("my folder", site.Path() + "/link to folder");
        // More links than the target reads that wait at once.
        site.Add("links/");
        for (int i = 0; i < 150; ++i)
            fs::create_symlink("../big.bin", site.Path() + "/links/l" + std::to_string(i));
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

// A server that takes connections and never says a word: the kernel accepts them for it.
class SilentServer {
public:
    SilentServer()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        listen(socket_, 8);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(socket_); }
    TSftpLogin Login() const
    {
        TSftpLogin login;
        login.Host = "127.0.0.1";
        login.Port = port_;
        return login;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// ssh-agent in the foreground on a socket of its own, holding Key, and named by SSH_AUTH_SOCK
// while it runs.
class SshAgent {
public:
    SshAgent(const std::string& socket, const std::string& key) : socket_(socket)
    {
        pid_ = fork();
        if (pid_ == 0) {
            execlp("ssh-agent", "ssh-agent", "-D", "-a", socket.c_str(), nullptr);
            _exit(127);
        }
        // The agent's socket appears once it listens; ssh-add needs it.
        for (int i = 0; i < 200 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        setenv("SSH_AUTH_SOCK", socket.c_str(), 1);
        added_ = std::system(("ssh-add -q " + key + " 2>/dev/null").c_str()) == 0;
    }
    ~SshAgent()
    {
        unsetenv("SSH_AUTH_SOCK");
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Added() const { return added_; }

private:
    std::string socket_;
    pid_t pid_ = -1;
    bool added_ = false;
};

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
    // 5 GiB, the blanks' 3, my folder's 8 and many's 450 bytes, and the links' own sizes
    // ("../big.bin" ten bytes each).
    EXPECT_EQ(overSftp.total, 5368709120.0 + 3 + 8 + 450 + 7 + 9 + 150 * 10);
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
    EXPECT_NE(reference.tree.find("l149 -> ../big.bin="), std::string::npos) << reference.tree;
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
    TTreeListing tree(awkward.Start());
    const TListResult result = lister.ListRecursive(awkward.Start(), tree.Events());
    ASSERT_EQ(result.Refusal, "");
    auto sections = tree.Finish();
    ASSERT_TRUE(sections);
    std::vector<std::string> folders;
    for (const auto& [folder, section] : *sections)
        folders.push_back(folder.substr(awkward.Start().size()));
    EXPECT_EQ(folders, (std::vector<std::string>{"", "empty/", "links/", "locked/", "many/",
                                                 "my folder/", "my folder/deeper/"}));
    for (auto& [folder, section] : *sections) {
        TPendingList listed;
        ListInto(lister, folder, listed);
        std::vector<std::tuple<std::string, TEntryKind, int64_t, bool, int64_t>> a, b;
        for (const TEntry entry : section.Entries)
            a.emplace_back(entry.Name, entry.Kind, entry.Size, entry.HasTime, entry.Time);
        for (const TEntry entry : listed)
            b.emplace_back(entry.Name, entry.Kind, entry.Size, entry.HasTime, entry.Time);
        EXPECT_EQ(a, b) << folder;
    }
}

// A file of several links, in one folder and in others: where find tells the inodes it counts
// once, at the first name find gives, and the other names are kept as marked repeats that
// count nothing, also in the JSON. Each folder checked against its SFTP listing still agrees
// (the top one and a sample, each holding a repeat). Listed over SFTP alone, which tells no
// inode, every name counts.
TEST(SftpScan, FindCountsAFileOfSeveralLinksOnce)
{
    TempDir site;
    AddHardLinkedTree(site);
    SshdServer sshd;
    const auto scan = [&](ScanRun& run, const Mode& mode) {
        run.options.Timeouts = kTimeouts;
        run.options.Connections = mode.connections;
        run.options.RecursiveListing = mode.recursive;
        run.options.Lister = SftpListerFactory(sshd.Login(), run.options.Timeouts, run.stop);
        run.Scan();
    };
    std::string countedIn; // the folder whose "two" counted
    for (const Mode& mode : kModes) {
        ScanRun run("", site.Path() + "/");
        scan(run, mode);
        EXPECT_EQ(InvariantViolation(run.root), "") << mode.name;
        const std::vector<std::string> repeats = HardLinkRepeats(run.root);
        std::ostringstream json;
        PrintJson(json, run.root);
        const std::regex marked(R"("size": 0, [^}]*"hardlink": true)");
        const auto marks = [&](const std::string& text) {
            return std::distance(std::sregex_iterator(text.begin(), text.end(), marked),
                                 std::sregex_iterator());
        };
        if (!mode.recursive) {
            EXPECT_EQ(run.root.Total, 3 * 1000 + 2 * 200 + 7) << mode.name;
            EXPECT_EQ(repeats, std::vector<std::string>{}) << mode.name;
            EXPECT_EQ(marks(json.str()), 0) << json.str();
            continue;
        }
        EXPECT_EQ(run.root.Total, 1000 + 200 + 7) << mode.name << TreeText(run.root);
        EXPECT_EQ(run.root.FileCount, 3) << mode.name;
        // Whichever name find gives first counts: of three names, two are repeats.
        ASSERT_EQ(repeats.size(), 3u) << mode.name << TreeText(run.root);
        const auto repeated = [&](std::initializer_list<const char*> names) {
            return std::count_if(repeats.begin(), repeats.end(), [&](const std::string& path) {
                return std::find(names.begin(), names.end(), path) != names.end();
            });
        };
        EXPECT_EQ(repeated({"/three", "/three again", "/d2/three"}), 2) << mode.name;
        EXPECT_EQ(repeated({"/d1/two", "/d2/two"}), 1) << mode.name;
        countedIn = repeated({"/d2/two"}) ? "d1" : "d2";
        EXPECT_EQ(marks(json.str()), 3) << json.str();
    }
    // A folder left out takes none of its files' counts with it: with the folder where "two"
    // counted left out, it counts at its other name.
    ScanRun run("", site.Path() + "/");
    run.options.Exclude = TExcludePatterns({countedIn + "/"});
    scan(run, kModes[2]);
    EXPECT_EQ(run.root.Total, 1000 + 200 + 7) << countedIn << TreeText(run.root);
    const std::vector<std::string> repeats = HardLinkRepeats(run.root);
    const std::string other = countedIn == "d1" ? "/d2/two" : "/d1/two";
    EXPECT_EQ(std::count(repeats.begin(), repeats.end(), other), 0) << TreeText(run.root);
}

// An account that may only use SFTP: find is refused, and the scan lists folder by folder.
TEST(SftpScan, AccountWithoutCommandsFallsBackToSftp)
{
    AwkwardSite awkward;
    SshdServer sshd({"", "", true});
    std::atomic<bool> stop{false};
    TSftpLister lister(sshd.Login(), kTimeouts, &stop);
    TTreeListing tree(awkward.Start());
    EXPECT_NE(lister.ListRecursive(awkward.Start(), tree.Events()).Refusal, "");
    const Outcome recursive = ScanSftp(sshd.Login(), awkward.Start(), kModes[2]);
    EXPECT_EQ(recursive.error, "");
    EXPECT_EQ(recursive.tree, ScanSftp(sshd.Login(), awkward.Start()).tree);
}

// Where the account may run commands and "quota" tells its block quota, that is the quota told;
// else the file system's figures. No quota can be set on loopback without changing how a file
// system is mounted, so a script on the account's PATH prints quota's output in its place.
TEST(SftpScan, TheAccountsOwnQuotaWhereItMayRunQuota)
{
    TempDir site;
    AddExampleTree(site);
    TempDir bin;
    const std::string script = bin.Path() + "/quota";
    std::ofstream(script) << "#!/bin/sh\n"
                             "[ \"$*\" = '-w -p' ] || exit 2\n"
                             "echo 'Disk quotas for user web (uid 1001): '\n"
                             "echo '     Filesystem  blocks   quota   limit   grace   files'\n"
                             "echo '      /dev/sda1    3000*   2000   12000  1798790000   12'\n"
                             "echo 'quota: this line goes to standard error' >&2\n";
    fs::permissions(script, fs::perms::owner_all);
    SshdOptions withQuota, noCommands;
    withQuota.commandPath = noCommands.commandPath = bin.Path();
    noCommands.sftpOnly = true;
    const struct {
        const char* name;
        SshdOptions options;
        const char* source;
    } cases[] = {
        {"quota run", withQuota, "quota"},
        {"no quota on the host", {}, "statvfs"},
        {"an account without commands", noCommands, "statvfs"},
    };
    for (const auto& c : cases) {
        SshdServer sshd(c.options);
        auto question = std::make_shared<TQuotaQuestion>();
        std::vector<TSiteQuota> told;
        question->Tell = [&](const TSiteQuota& quota) { told.push_back(quota); };
        std::atomic<bool> stop{false};
        TSftpLister lister(sshd.Login(), kTimeouts, &stop, question);
        TPendingList listed;
        ListInto(lister, site.Path() + "/", listed);
        ListInto(lister, site.Path() + "/x/", listed); // asked once a scan
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_EQ(told[0].Source, c.source) << c.name;
        if (told[0].Source != "quota") continue;
        EXPECT_EQ(told[0].Used, 3000 * 1024);
        EXPECT_EQ(told[0].Limit, 2000 * 1024);
        EXPECT_EQ(told[0].Free, 0);
    }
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

// A host key is taken when known_hosts holds it, or when it is unknown and trusted by its
// fingerprint; never when known_hosts holds another key for the host. A refusal names the key
// as ssh prints it.
TEST(SftpScan, HostKeysAreTrustedAsSshTrustsThem)
{
    TempDir site;
    AddExampleTree(site);
    SshdServer sshd;
    const std::string fingerprint = sshd.Fingerprint();
    ASSERT_EQ(fingerprint.rfind("SHA256:", 0), 0u);
    const std::string known = ReadWholeFile(sshd.Login().KnownHostsFile);
    // The same host with the client's key in place of its own.
    const std::string client = ReadWholeFile(sshd.Folder() + "/client_key.pub");
    const std::string changed = known.substr(0, known.find(' ')) + " " +
                                client.substr(0, client.find(' ', client.find(' ') + 1)) + "\n";
    const std::string otherKey = "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU";
    const struct {
        const char* name;
        std::string knownHosts; // "-" for no known_hosts file at all
        std::string trusted;
        const char* error; // a part of the error, or "" when the scan goes ahead
    } cases[] = {
        {"known", known, "", ""},
        {"known, another key trusted", known, otherKey, ""},
        {"unknown", "", "", "is not known: "},
        {"no known_hosts", "-", "", "is not known: "},
        {"unknown and trusted", "", fingerprint, ""},
        {"unknown, another key trusted", "", otherKey, "is not known: "},
        {"changed", changed, "", "has changed"},
        {"changed, the new key trusted", changed, fingerprint, "has changed"},
    };
    for (const auto& c : cases) {
        TSftpLogin login = sshd.Login();
        login.KnownHostsFile = sshd.Folder() + "/case_known_hosts";
        fs::remove(login.KnownHostsFile);
        if (c.knownHosts != "-") std::ofstream(login.KnownHostsFile) << c.knownHosts;
        login.TrustedKey = c.trusted;
        const Outcome outcome = ScanSftp(login, site.Path() + "/");
        if (*c.error == 0) {
            EXPECT_EQ(outcome.error, "") << c.name;
            EXPECT_EQ(outcome.total, 35) << c.name;
            continue;
        }
        EXPECT_NE(outcome.error.find(c.error), std::string::npos)
            << c.name << ": " << outcome.error;
        EXPECT_NE(outcome.error.find(fingerprint), std::string::npos) << c.name;
        EXPECT_EQ(outcome.tree, "") << c.name;
    }
}

// A key the server does not know, or cannot be read, ends the scan with a reason.
TEST(SftpScan, RefusedLoginsSayWhy)
{
    TempDir site;
    SshdServer sshd;
    const struct {
        const char* name;
        std::string keyFile;
        const char* error;
    } cases[] = {
        {"a key the server does not know", sshd.Folder() + "/server/host_key",
         "The server refused the login with the key"},
        {"no such key file", sshd.Folder() + "/none", "could not be read"},
    };
    for (const auto& c : cases) {
        TSftpLogin login = sshd.Login();
        login.KeyFile = c.keyFile;
        const std::string error = ScanSftp(login, site.Path() + "/").error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// A server that never answers is given up after the bound, and a stop ends the wait at once.
// A folder that never ends is held to the bound on one listing, in memory as in what it reads.
TEST(SftpScan, AnEndlessFolderEndsAtTheListingBound)
{
    SshdServer sshd({"", "", false, SupportScript("endless_sftp.py")});
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Outcome outcome = ScanSftp(sshd.Login(), "/");
    EXPECT_NE(outcome.error.find("The folder listing is larger than 256 MiB"), std::string::npos)
        << outcome.error;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const long grownMiB = (after.ru_maxrss - before.ru_maxrss) / 1024;
    EXPECT_LT(grownMiB, 384) << "the bound and some overhead";
}

TEST(SftpScan, SilentServerIsBoundedAndStopped)
{
    SilentServer silent;
    ScanRun bounded("", "/");
    bounded.options.Timeouts = {1, 1, 1};
    bounded.options.Lister =
        SftpListerFactory(silent.Login(), bounded.options.Timeouts, bounded.stop);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(
        try { bounded.Scan(); } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("did not answer (1 s)"), std::string::npos)
                << error.what();
            throw;
        },
        std::exception);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));

    ScanRun stopped("", "/");
    stopped.options.Timeouts = {60, 60, 60};
    stopped.options.Connections = 4;
    stopped.options.Lister =
        SftpListerFactory(silent.Login(), stopped.options.Timeouts, stopped.stop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stopped.stop = true;
    });
    const auto stopping = std::chrono::steady_clock::now();
    std::string error;
    try {
        stopped.Scan();
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    stopper.join();
    // The pool lets a stopped scan end as a partial tree; a listing cut short says so.
    if (error.empty())
        EXPECT_TRUE(stopped.root.Partial);
    else
        EXPECT_EQ(error, kScanAbortedText);
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(3));
}

// Without a key file, the ssh agent's keys log in; without the agent the same login is refused.
TEST(SftpScan, AgentKeysLogIn)
{
    TempDir site;
    AddExampleTree(site);
    SshdServer sshd;
    TSftpLogin login = sshd.Login();
    const std::string key = login.KeyFile;
    login.KeyFile.clear();
    EXPECT_NE(ScanSftp(login, site.Path() + "/").error.find("The server refused the login"),
              std::string::npos);
    const SshAgent agent(sshd.Folder() + "/agent", key);
    ASSERT_TRUE(agent.Added());
    const Outcome outcome = ScanSftp(login, site.Path() + "/");
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.total, 35);
}

// Stop ends the scan as it does over FTP: the folders read before it stay, the tree is partial.
// Folder by folder, the walk ends at the folder being listed; a pool's workers may have listed
// further ahead, so that only the tree's shape is certain there.
TEST(SftpScan, StopKeepsWhatWasRead)
{
    AwkwardSite awkward;
    SshdServer sshd;
    for (const Mode& mode : {kModes[0], kModes[1]}) {
        ScanRun run("", awkward.Start());
        run.options.Timeouts = kTimeouts;
        run.options.Connections = mode.connections;
        run.options.Lister = SftpListerFactory(sshd.Login(), run.options.Timeouts, run.stop);
        // Four sessions list a tree this small ahead of the walk before it names a subfolder:
        // they are stopped as the start folder is named, so that its subfolders never go out.
        const std::string stopAt = mode.connections > 1 ? awkward.Start() : "/my folder/";
        run.options.OnProgress = [&](const TScanProgress& now) {
            const std::string text = "Scanning " + now.Folder + "...";
            if (text.find(stopAt) != std::string::npos) run.stop = true;
        };
        run.Scan();
        EXPECT_TRUE(run.root.Partial) << mode.name;
        EXPECT_EQ(InvariantViolation(run.root), "") << mode.name;
        if (mode.connections > 1) continue;
        const std::string tree = TreeText(run.root);
        EXPECT_EQ(tree.find("inner file"), std::string::npos) << tree;
        EXPECT_NE(tree.find("/empty=0/0"), std::string::npos) << tree;
    }
}
