// Scans of real and scripted FTP servers on loopback: the tree, the paths sent, the failures.
#include "ScanFixture.h"

#include "FtpClient.h"
#include "ScanLimits.h"
#include "StringOverlapAlarm.h"
#include "WalkRule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string ScanError(ScanRun& run)
{
    try {
        run.Scan();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

class ExampleSite : public testing::Test {
protected:
    void SetUp() override
    {
        AddExampleTree(site);
        server = StartPyftpd(site.Path());
    }
    TempDir site;
    std::unique_ptr<ServerProcess> server;
};

const char kExampleTree[] = "a.txt=10/1 b.txt=20/1 /x=5/1[..=0/0 c.txt=5/1 /y=0/0[..=0/0]]";

TEST_F(ExampleSite, ScansTheTreeDepthFirst)
{
    ScanRun run(server->Site());
    EXPECT_TRUE(run.root.IsRoot);
    run.Scan();
    EXPECT_EQ(TreeText(run.root), kExampleTree);
    EXPECT_EQ(run.root.Total, 35);
    EXPECT_EQ(run.root.FileCount, 3);
    EXPECT_EQ(run.root.FolderCount, 2);
    EXPECT_EQ(InvariantViolation(run.root), "");
    EXPECT_EQ(run.progress,
              (std::vector<std::string>{"Scanning /...", "Scanning /x/...", "Scanning /x/y/..."}));

    const TFolderList& x = *run.root.Objects(2)->ChildList();
    EXPECT_EQ(x.Path(), "/x/");
    EXPECT_EQ(x.Parent, &run.root);
    EXPECT_EQ(x.Strings(0), "..");
    EXPECT_EQ(x.Objects(0)->Kind, TEntryKind::Folder);
    EXPECT_EQ(run.root.Objects(0)->Kind, TEntryKind::File);

    // Clear frees the tree but keeps the totals until the next scan.
    run.root.Clear();
    EXPECT_EQ(run.root.Count(), 0u);
    EXPECT_EQ(run.root.Total, 35);
}

TEST_F(ExampleSite, ScansTheSameThroughAProxy)
{
    TempDir logs;
    const std::string userLog = logs.Path() + "/users.log";
    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py"), userLog});
    ScanRun run(server->Site());
    run.login.Proxy = "127.0.0.1";
    run.login.ProxyPort = proxy.Port();
    run.Scan();
    EXPECT_EQ(TreeText(run.root), kExampleTree);
    std::ifstream in(userLog);
    std::string firstUser;
    std::getline(in, firstUser);
    EXPECT_EQ(firstUser, "USER anonymous@" + server->Site());
}

TEST_F(ExampleSite, StartFolderBelowTheRootIsNotTheRoot)
{
    ScanRun run(server->Site(), "/x");
    EXPECT_EQ(run.root.Path(), "/x/");
    EXPECT_FALSE(run.root.IsRoot);
    run.Scan();
    EXPECT_EQ(TreeText(run.root), "c.txt=5/1 /y=0/0[..=0/0]");
}

TEST(FolderList, SetRootNormalisesThePath)
{
    const struct {
        const char* given;
        const char* path;
        bool isRoot;
    } cases[] = {{"", "/", true},
                 {"/", "/", true},
                 {"/pub", "/pub/", false},
                 {"//", "//", false},
                 {"pub", "pub/", false}};
    for (const auto& c : cases) {
        TFolderList list(nullptr, "old");
        list.SetRoot(c.given);
        EXPECT_EQ(list.Path(), c.path);
        EXPECT_EQ(list.IsRoot, c.isRoot) << c.given;
    }
}

// Entries added one at a time keep their names and data while the list's storage grows.
TEST(FolderList, KeepsEntriesAddedOneAtATime)
{
    TFolderList list(nullptr, "/");
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back(std::string(i % 7 * 5, 'n') + std::to_string(i)); // lengths vary
    for (int i = 0; i < 100; ++i)
        list.AddFile({names[i], TEntryKind::File, i});
    ASSERT_EQ(list.Count(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.Strings(i), names[i]);
        EXPECT_EQ(list.Objects(i)->Size(), i);
        EXPECT_EQ(list.Objects(i)->Kind, TEntryKind::File);
    }
    EXPECT_EQ(list.Total, 4950);
    EXPECT_EQ(list.FileCount, 100);
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// A subfolder's entry keeps its list in the room a file's size takes: moved as the block grows
// and shrinks, each entry still reads its own size, count, list, kind and time.
TEST(FolderEntries, EntriesKeepTheirDataAsTheBlockMoves)
{
    struct TExpected {
        std::string name;
        TEntryKind kind;
        double size;
        int32_t files;
        const TFolderList* child;
        bool timed;
    };
    TFolderEntries entries;
    std::vector<TExpected> expected;
    entries.Append("", "..", TFolderData(0, TEntryKind::Folder));
    expected.push_back({"..", TEntryKind::Folder, 0, 0, nullptr, false});
    TFolderData repeat(0, TEntryKind::File);
    repeat.MarkHardLinkRepeat();
    entries.Append("", "again", std::move(repeat));
    expected.push_back({"again", TEntryKind::File, 0, 0, nullptr, false});
    for (int i = 2; i < 60; ++i) {
        const std::string name = "e" + std::to_string(i);
        const bool timed = i % 2 == 1;
        if (i % 3 == 0) {
            auto child = std::make_unique<TFolderList>(nullptr, "/");
            for (int f = 0; f < i; ++f)
                child->AddFile({"f" + std::to_string(f), TEntryKind::File, f});
            expected.push_back(
                {"/" + name, TEntryKind::Folder, child->Total, i, child.get(), timed});
            TFolderData data(std::move(child));
            if (timed) data.SetTime(i);
            entries.Append("/", name, std::move(data));
        } else {
            const TEntryKind kind = i % 3 == 1 ? TEntryKind::File : TEntryKind::Link;
            TFolderData data(i * 1e12, kind); // sizes beyond 32 bits
            if (timed) data.SetTime(i);
            entries.Append("", name, std::move(data));
            expected.push_back({name, kind, i * 1e12, 1, nullptr, timed});
        }
    }
    const auto check = [&](const char* when) {
        ASSERT_EQ(entries.Count(), expected.size()) << when;
        for (size_t i = 0; i < expected.size(); ++i) {
            const TFolderData& data = entries[i];
            const TExpected& want = expected[i];
            EXPECT_EQ(entries.Name(i), want.name) << when;
            EXPECT_EQ(data.Kind, want.kind) << want.name << " " << when;
            EXPECT_EQ(data.Size(), want.size) << want.name << " " << when;
            EXPECT_EQ(data.FileCount(), want.files) << want.name << " " << when;
            EXPECT_EQ(data.ChildList(), want.child) << want.name << " " << when;
            EXPECT_EQ(data.HasTime(), want.timed) << want.name << " " << when;
            EXPECT_EQ(data.Time(), want.timed ? i : 0) << want.name << " " << when;
        }
    };
    check("grown one at a time");
    entries.PopBack(); // e59: a link
    entries.PopBack(); // e58: a file
    entries.PopBack(); // e57: a subfolder, freed with its list
    expected.resize(expected.size() - 3);
    entries.ShrinkToFit();
    check("shrunk");
    entries.Reserve(100, 1000);
    check("grown at once");
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// Names that break URLs or look like options still reach the server exactly as listed.
TEST(RealServer, AwkwardNamesAreListedExactly)
{
    TempDir site;
    site.Add("my files/a#b?c;type=i.txt", 3);
    site.Add("-R/inner.txt", 4);
    site.Add("%41 100%/..dots/f", 6);
    site.Add("\xc3\xa9t\xc3\xa9/x", 7);
    auto server = StartPyftpd(site.Path());
    ScanRun run(server->Site());
    run.Scan();
    EXPECT_EQ(TreeText(run.root),
              "/%41 100%=6/1[..=0/0 /..dots=6/1[..=0/0 f=6/1]] /-R=4/1[..=0/0 inner.txt=4/1] "
              "/my files=3/1[..=0/0 a#b?c;type=i.txt=3/1] /\xc3\xa9t\xc3\xa9=7/1[..=0/0 x=7/1]");
    EXPECT_EQ(InvariantViolation(run.root), "");
}

// The login is read from the root alone: no list below it keeps a copy of the password.
TEST(RealServer, LogsInWithTheGivenUser)
{
    TempDir site;
    site.Add("d/f", 1);
    auto server = StartPyftpd(site.Path(), "joe", "s3cret");
    ScanRun run(server->Site());
    run.login.User = "joe";
    run.login.Password = "wrong";
    EXPECT_EQ(ScanError(run), "530 Authentication failed.");
    run.login.Password = "s3cret";
    for (const int connections : {1, 2}) {
        run.root.SetRoot("/");
        run.options.Connections = connections;
        run.Scan();
        EXPECT_EQ(TreeText(run.root), "/d=1/1[..=0/0 f=1/1]") << connections;
    }
}

// A relative start folder is resolved from the login folder for every folder listed.
TEST(ScriptedServer, RelativeStartFolder)
{
    ScriptedServer server(R"({"login_folder": "/home/u", "folders": {
        "/home/u/pub/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 sub",
                                   "-rw-r--r-- 1 o g 9 Jan 1 2000 top"]},
        "/home/u/pub/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 low"]}}})");
    ScanRun run(server.Site(), "pub");
    run.Scan();
    EXPECT_EQ(TreeText(run.root), "/sub=4/1[..=0/0 low=4/1] top=9/1");
    EXPECT_EQ(run.progress, (std::vector<std::string>{"Scanning pub/...", "Scanning pub/sub/..."}));
    EXPECT_NE(server.CommandLog().find("CWD pub/sub/\n"), std::string::npos);
    // One login for the whole scan, and a goodbye at its end.
    const std::string log = server.CommandLog();
    EXPECT_EQ(log.find("USER"), log.rfind("USER"));
    EXPECT_EQ(log.substr(log.size() - 5), "QUIT\n");
}

// The login folder is read from between the quotes of the reply to PWD, a doubled quote standing
// for one; without a closing quote the server has not named it.
TEST(ScriptedServer, TheLoginFolderIsReadFromBetweenItsQuotes)
{
    for (const char* pwd : {R"(257 \"/home/we\"\"ird\" is the current folder)",
                            R"(257 \"/home/we\"\"ird is the current folder)"}) {
        ScriptedServer server(std::string(R"({"login_folder": "/home/we\"ird", "pwd": ")") + pwd +
                              R"(", "folders": {
            "/home/we\"ird/pub/": {"lines": ["-rw-r--r-- 1 o g 9 Jan 1 2000 top"]}}})");
        ScanRun run(server.Site(), "pub");
        run.Scan();
        EXPECT_EQ(TreeText(run.root), "top=9/1") << pwd;
    }
}

// A server that will not name the login folder: a relative folder is then listed from a fresh
// login, since a change of folder from wherever the last one left off would go astray.
TEST(ScriptedServer, RelativeStartFolderWithoutTheLoginFolder)
{
    ScriptedServer server(R"({"login_folder": "/home/u", "pwd": "502 Not telling", "folders": {
        "/home/u/pub/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 sub",
                                   "-rw-r--r-- 1 o g 9 Jan 1 2000 top"]},
        "/home/u/pub/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 low"]},
        "/home/u/pub/pub/sub/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 WRONG"]}}})");
    ScanRun run(server.Site(), "pub");
    run.Scan();
    EXPECT_EQ(TreeText(run.root), "/sub=4/1[..=0/0 low=4/1] top=9/1");
}

struct FailureCase {
    const char* name;
    std::string script;
    const char* error; // "" when the scan succeeds
    const char* tree;
    // Also scanned over four connections, and listed with "LIST -R" where the script answers
    // it. Folders are listed with "STAT ." where the script answers it.
    bool everyListingMode = false;
    int entries = -1; // the files and folders of the whole tree, where the row counts them
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ScriptedFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ScriptedFailures, MapToTheRightOutcome)
{
    const FailureCase& c = GetParam();
    const struct {
        const char* name;
        int connections;
        bool recursive;
    } modes[] = {
        {"one connection", 1, false}, {"four connections", 4, false}, {"LIST -R", 4, true}};
    const bool answersRecursive = c.script.find(R"("recursive")") != std::string::npos;
    const bool answersStat = c.script.find(R"("stat")") != std::string::npos;
    for (const auto& mode : modes) {
        if (mode.connections > 1 && !c.everyListingMode) break;
        if (mode.recursive && !answersRecursive) continue;
        ScriptedServer server(c.script);
        ScanRun run(server.Site());
        run.options.Connections = mode.connections;
        run.options.RecursiveListing = mode.recursive;
        run.options.StatListing = answersStat;
        std::string error = ScanError(run);
        if (*c.error == '\0') {
            EXPECT_EQ(error, "no error") << mode.name;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error << ", " << mode.name;
        }
        EXPECT_EQ(TreeText(run.root), c.tree) << mode.name;
        if (c.entries >= 0) {
            EXPECT_EQ(run.root.FileCount + run.root.FolderCount, c.entries) << mode.name;
        }
        if (mode.recursive) {
            // The start folder's plain listing, "LIST -R" and, where the tree goes deeper, one
            // folder listed plainly to check it, and not one folder more (the one-off check of
            // what "LIST -a" lists aside).
            const std::string log = server.CommandLog();
            size_t lists = 0;
            for (size_t at = log.find("\nLIST"); at != std::string::npos;
                 at = log.find("\nLIST", at + 1))
                lists += log.compare(at, 9, "\nLIST -a\n") != 0;
            const bool deeper = TreeText(run.root).find('[') != std::string::npos;
            EXPECT_EQ(lists, deeper ? 3u : 2u) << log;
        }
    }
}

// A listing line of a folder, or of a file of Size bytes.
std::string FolderLine(const std::string& name)
{
    return R"("drwxr-xr-x 2 o g 0 Jan 1 2000 )" + name + "\"";
}
std::string FileLine(const std::string& name, int size)
{
    return R"("-rw-r--r-- 1 o g )" + std::to_string(size) + " Jan 1 2000 " + name + "\"";
}

// Copies copies of one folder name at each level above Depth, each folder listed on its own and
// with "LIST -R".
std::string OneNameManyTimes(int copies, int depth)
{
    std::string lines;
    for (int i = 0; i < copies; ++i)
        lines += (i ? ", " : "") + FolderLine("x");
    std::string recursive = lines;
    std::string below = ".";
    for (int level = 1; level <= depth; ++level) {
        below += "/x";
        recursive += R"(, "", ")" + below + R"(:")" + (level < depth ? ", " + lines : "");
    }
    return R"({"every_folder": {"depth": )" + std::to_string(depth) + R"(, "lines": [)" + lines +
           R"(]}, "recursive": [)" + recursive + "]}";
}

// A folder, a file and a folder again, each named twice in a listing, and a file of the
// folder's name: kept once each, the first of each name as listed, the file beside the folder.
const std::string kNamesListedTwice =
    R"({"folders": {"/": {"lines": [)" + FolderLine("sub") + ", " + FolderLine("sub") + ", " +
    FileLine("a", 1) + R"(]}, "/sub/": {"lines": [)" + FileLine("f", 4) + ", " + FileLine("f", 8) +
    ", " + FolderLine("d") + ", " + FolderLine("d") + ", " + FileLine("d", 3) +
    R"(]}, "/sub/d/": {"lines": [)" + FileLine("g", 2) + R"(]}}, "recursive": [)" +
    FolderLine("sub") + ", " + FolderLine("sub") + ", " + FileLine("a", 1) + R"(, "", "./sub:", )" +
    FileLine("f", 4) + ", " + FileLine("f", 8) + ", " + FolderLine("d") + ", " + FolderLine("d") +
    ", " + FileLine("d", 3) + R"(, "", "./sub/d:", )" + FileLine("g", 2) + "]}";

// How many times each folder was listed, by the folder the connection was in: listings over
// data and STAT listings alike.
std::map<std::string, int> ListingsByFolder(const std::string& log)
{
    std::map<std::string, int> listings;
    std::istringstream lines(log);
    std::string folder;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("CWD ")) folder = line.substr(4);
        if (line.starts_with("LIST") || line == "STAT ." || line == "STAT -a .") ++listings[folder];
    }
    return listings;
}

// A start folder of many folders is listed once: what the server's listings give ("LIST -a",
// STAT, whether "LIST -R" lists a tree) is learned on one of its folders, and a server that
// ignores "-R" is not asked for the start folder's tree, which would be its listing again.
TEST(ScriptedServer, AWideStartFolderIsListedOnce)
{
    constexpr int kWide = 1100;
    // The first folder holds no folders, by its link count and its listing, which tells
    // nothing of "LIST -R"; each of the others holds one.
    std::string lines = FolderLine("s0");
    for (int i = 1; i < kWide; ++i)
        lines += R"(, "drwxr-xr-x 3 o g 0 Jan 1 2000 s)" + std::to_string(i) + "\"";
    ScriptedServer server(R"({"stat": "same", "recursive": "plain", "folders": {"/": {"lines": [)" +
                          lines + R"(]}, "/s0/": {"lines": [)" + FileLine("f", 5) +
                          R"(]}}, "every_folder": {"depth": 2, "lines": [)" + FolderLine("inner") +
                          ", " + FileLine("f", 5) + "]}}");
    ScanRun run(server.Site());
    run.options.RecursiveListing = true; // on one connection, whose commands the log keeps in order
    run.options.StatListing = true;
    run.Scan();
    EXPECT_EQ(run.root.FileCount, kWide);
    EXPECT_EQ(run.root.Total, 5 * kWide);
    const std::string log = server.CommandLog();
    EXPECT_EQ(ListingsByFolder(log).at("/"), 1) << log.substr(0, 400);
    EXPECT_NE(log.find("CWD /s1/\nEPSV\nLIST -aR\n"), std::string::npos) << log.substr(0, 400);
}

constexpr const char* kRootWithSub = R"("/": {"lines": [
    "-rw-r--r-- 1 o g 1 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 sub",
    "-rw-r--r-- 1 o g 2 Jan 1 2000 z"]})";

// A file line Length bytes long, its owner's name making up the length.
std::string FileLineOfLength(size_t length, const std::string& name, int size)
{
    const std::string rest = " g " + std::to_string(size) + " Jan 1 2000 " + name;
    const std::string start = "-rw-r--r-- 1 ";
    return '"' + start + std::string(length - start.size() - rest.size(), 'o') + rest + '"';
}

// A folder holding a file line of exactly the line bound, which is read, and one a byte longer,
// which is skipped and counted as unread; listed alone and with "LIST -R".
const std::string kLinesAtTheLineBound = FileLineOfLength(kMaxListingLineBytes, "kept", 5) + ", " +
                                         FileLineOfLength(kMaxListingLineBytes + 1, "skipped", 7);
const std::string kLineBoundSite =
    std::string(R"({"folders": {)") + kRootWithSub + R"(, "/sub/": {"lines": [)" +
    kLinesAtTheLineBound + R"(]}}, "recursive": [)" + FileLine("a", 1) + ", " + FolderLine("sub") +
    ", " + FileLine("z", 2) + R"(, "", "./sub:", )" + kLinesAtTheLineBound + "]}";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedFailures,
    testing::Values(
        FailureCase{"RefusedLogin", R"({"password": "right", "folders": {"/": {}}})",
                    "530 Login incorrect.", ""},
        FailureCase{"BusyGreeting", R"({"greeting": "421 Too many connections", "folders": {}})",
                    "421 Too many connections", ""},
        // The login's replies are read in the order its commands went out together: a
        // greeting in several lines or after a wait, and a user let in without the password
        // (whose answer to the password is passed over), leave the replies in step.
        FailureCase{"GreetingInLines",
                    R"({"greeting": "220-Welcome\r\n 2 lines\r\n220 Ready", "folders": {}})", "",
                    ""},
        FailureCase{"GreetingAfterAWait",
                    R"({"greeting": "120 Ready in a moment\r\n220 Ready", "folders": {}})", "", ""},
        FailureCase{"UserLetInWithoutPassword",
                    (std::string(R"({"user_reply": "230 No password needed", "folders": {)") +
                     kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        // A second greeting (a gateway's and then the site's) answers no command sent.
        FailureCase{"AnUnaskedGreeting",
                    R"({"greeting": "220 Gateway ready\r\n220 Site ready", "folders": {}})",
                    "The server's replies do not answer the commands sent: 220 Site ready", ""},
        // A start folder the account cannot read leaves nothing to scan: the reply is the error.
        FailureCase{"RefusedStartFolderFails",
                    R"({"folders": {"/": {"list": "550 Permission denied"}}})",
                    "The start folder / could not be read: 550 Permission denied", "", true},
        // A folder the account cannot read is marked, and the scan goes on.
        FailureCase{"RefusedCwdMarksTheFolder",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"cwd": "550 Permission denied."}}})"),
                    "", "a=1/1 /sub=0/0<550 Permission denied.>[..=0/0] z=2/1"},
        FailureCase{"ListingRefused450IsEmpty",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"list": "450 No files found"}}})"),
                    "", "a=1/1 /sub=0/0[..=0/0] z=2/1"},
        FailureCase{"ListingRefused550NoFilesIsEmpty",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"list": "550 No files found"}}})"),
                    "", "a=1/1 /sub=0/0[..=0/0] z=2/1"},
        FailureCase{"ListingRefused550IsUnreadable",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"list": "550 Permission denied"}}})"),
                    "", "a=1/1 /sub=0/0<550 Permission denied>[..=0/0] z=2/1"},
        FailureCase{"ListingAnswered421EndsTheScan",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"list": "421 Closing down"}}})"),
                    "421 Closing down", "a=1/1"},
        FailureCase{"DataConnectionRefusedIsUnreadable",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"data": "425 Cannot open data connection"}}})"),
                    "", "a=1/1 /sub=0/0<425 Cannot open data connection>[..=0/0] z=2/1"},
        FailureCase{"LineWithoutAGroupIsRead",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 owner 640 Jan 15 10:30 f"]}}})"),
                    "", "a=1/1 /sub=640/1[..=0/0 f=640/1] z=2/1"},
        FailureCase{"UnreadableLineIsCountedNotFatal",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g big Jan 1 2000 f",
                                             "-rw-r--r-- 1 o g 5 Jan 1 2000 g"]}}})"),
                    "", "a=1/1 /sub=5/1<1 unread>[..=0/0 g=5/1] z=2/1"},
        // Folders are entered by their names as listed, blanks included; a file's negative
        // size is no folder, and a line without a name is no entry.
        FailureCase{
            "NamesAsListed", R"({"folders": {
            "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 x", "drwxr-xr-x 2 o g 0 Jan 1 2000 x ",
                            "drwxr-xr-x 2 o g 0 Jan 1 2000  lead", "drwxr-xr-x 2 o g 0 Jan 1 2000 ",
                            "-rw-r--r-- 1 o g -1 Jan 1 2000 minus"]},
            "/x/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 f"]},
            "/x /": {"lines": ["-rw-r--r-- 1 o g 2 Jan 1 2000 f"]},
            "/ lead/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})",
            "", "/ lead=4/1[..=0/0 f=4/1] minus=0/1 /x=1/1[..=0/0 f=1/1] /x =2/1[..=0/0 f=2/1]"},
        FailureCase{
            "StalledListingTimesOut",
            (std::string(R"({"folders": {)") + kRootWithSub + R"(, "/sub/": {"stall": true}}})"),
            "The folder listing stalled (no data for 2 s)", "a=1/1"},
        // A byte every 0.3 s would re-arm a bound on silence for ever.
        FailureCase{"TricklingListingEndsAtTheLowSpeedBound",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"drip": 0.3, "lines": [")" + std::string(2000, 'x') +
                     R"("]}}})"),
                    "The folder listing stalled (no data for 2 s)", "a=1/1"},
        FailureCase{"LinesAtTheLineBound", kLineBoundSite, "",
                    "a=1/1 /sub=5/1<1 unread>[..=0/0 kept=5/1] z=2/1", true},
        // What a listing holds stays within its bound however the server sends it: as one
        // line that never ends (skipped, and counted all the same), or as lines without end.
        FailureCase{
            "EndlessLineEndsAtTheListingBound",
            (std::string(R"({"folders": {)") + kRootWithSub + R"(, "/sub/": {"endless": "x"}}})"),
            "The folder listing is larger than 256 MiB", "a=1/1"},
        FailureCase{"EndlessListingEndsAtTheListingBound",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"endless": "-rw-r--r-- 1 o g 1 Jan 1 2000 f\r\n"}}})"),
                    "The folder listing is larger than 256 MiB", "a=1/1"},
        // An unasked reply puts the replies out of step with the commands: a fresh login puts
        // them back, and the folder is listed again.
        FailureCase{"UnaskedReplyAfterAListing",
                    (std::string(R"({"stray_after_list": "200 Unasked", "folders": {)") +
                     kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1"},
        FailureCase{"NotAnFtpServer", R"({"greeting": "SSH-2.0-OpenSSH_9.2p1", "folders": {}})",
                    "The server did not answer as an FTP server: SSH-2.0-OpenSSH_9.2p1", ""},
        FailureCase{"PassiveReplyNamingAnotherHostIsIgnored",
                    R"({"epsv": false, "pasv_host": "10,9,8,7", "folders": {"/": {"lines": [
                        "-rw-r--r-- 1 o g 3 Jan 1 2000 f"]}}})",
                    "", "f=3/1"},
        FailureCase{"DroppedIdleConnectionIsReopened",
                    (std::string(R"({"drop_after_lists": 1, "folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1"},
        // A connection lost while a listing arrives is logged in again and the folder listed
        // again, a few times at most: a server that always drops still ends the scan.
        FailureCase{"ResetDuringTheStartFoldersDataIsListedAgain",
                    R"({"folders": {"/": {"reset": "data", "times": 1, "lines": [
                        "-rw-r--r-- 1 o g 1 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 sub",
                        "-rw-r--r-- 1 o g 2 Jan 1 2000 z"]},
                        "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})",
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        FailureCase{"ControlResetDuringListTwiceIsListedAgain",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"reset": "control", "times": 2,
                                    "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        FailureCase{"ResetDuringStatIsListedAgain",
                    (std::string(R"({"stat": "same", "folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"reset": "control", "times": 1,
                                    "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        // Entries handed on cannot be taken back: the folder is not listed a second time.
        FailureCase{"ResetAfterLinesWereHandedOnEndsTheScan",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"reset": "control", "reset_after": 1, "times": 1,
                                    "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f",
                                              "-rw-r--r-- 1 o g 8 Jan 1 2000 g"]}}})"),
                    kConnectionClosedText, "a=1/1", true},
        // A STAT answer goes on only once it is whole: one cut by a reset is asked again.
        FailureCase{"ResetDuringAStatAnswerIsSurvived",
                    (std::string(R"({"stat": "same", "folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"reset": "control", "reset_after": 1, "times": 1,
                                    "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f",
                                              "-rw-r--r-- 1 o g 8 Jan 1 2000 g"]}}})"),
                    "", "a=1/1 /sub=12/2[..=0/0 f=4/1 g=8/1] z=2/1", true},
        FailureCase{"StartFolderAlwaysResetEndsTheScan",
                    R"({"folders": {"/": {"reset": "control", "lines": [
                        "-rw-r--r-- 1 o g 1 Jan 1 2000 a"]}}})",
                    kConnectionClosedText, "", true},
        FailureCase{
            "DataAlwaysResetEndsTheScan",
            (std::string(R"({"folders": {)") + kRootWithSub +
             R"(, "/sub/": {"reset": "data", "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
            "The listing's data connection failed: ", "a=1/1", true},
        // A busy server is asked once more after a moment.
        FailureCase{"BusyGreetingOnceThenLetIn",
                    (std::string(R"({"greeting": "421 Too many connections", "greeting_times": 1,
                                     "folders": {)") +
                     kRootWithSub +
                     R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        FailureCase{"DataConnectionRefusedOnceIsListedAgain",
                    (std::string(R"({"folders": {)") + kRootWithSub +
                     R"(, "/sub/": {"data": "425 Cannot open data connection", "times": 1,
                                    "lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})"),
                    "", "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1", true},
        FailureCase{
            "DosLineEndsAndBareLineFeeds",
            R"({"folders": {"/": {"raw": "total 2\r\n-rw-r--r-- 1 o g 3 Jan 1 2000 f\n\r\n-rw-r--r-- 1 o g 4 Jan 1 2000 g"}}})",
            "", "f=3/1 g=4/1"},
        // A repeat is left out and counted as a line not read.
        FailureCase{"NamesListedTwiceAreKeptOnce", kNamesListedTwice, "",
                    "a=1/1 /sub=9/3<2 unread>[..=0/0 d=3/1 /d=2/1[..=0/0 g=2/1] f=4/1]", true},
        // Forty copies of one name at four levels are four folders, not 40^4.
        FailureCase{"FortyCopiesOfOneNameAtFourLevels", OneNameManyTimes(40, 4), "",
                    "/x=0/0<39 unread>[..=0/0 /x=0/0<39 unread>[..=0/0 /x=0/0<39 unread>[..=0/0 "
                    "/x=0/0[..=0/0]]]]",
                    true, 4},
        // Some servers list the folder itself and its parent as "./" and "../".
        FailureCase{"DotFoldersWithASlashAreNoEntries",
                    R"({"folders": {"/": {"lines": [)" + FolderLine("./") + ", " +
                        FolderLine("../") + ", " + FileLine("f", 3) + R"(]}}, "recursive": [)" +
                        FolderLine("./") + ", " + FolderLine("../") + ", " + FileLine("f", 3) +
                        "]}",
                    "", "f=3/1", true, 1},
        // "." and ".." name the folder and its parent even where a listing gives them as files.
        FailureCase{"DotEntriesOfAnyKindAreNoEntries",
                    R"({"folders": {"/": {"lines": [)" + FileLine(".", 1) + ", " +
                        FileLine("..", 2) + ", " + FileLine("f", 3) + "]}}}",
                    "", "f=3/1", false, 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ScriptedServer, ConnectionRefused)
{
    int port;
    {
        ScriptedServer server(R"({})");
        port = std::stoi(server.Site().substr(server.Site().find(':') + 1));
    }
    ScanRun run("127.0.0.1:" + std::to_string(port));
    // Where, and why, as curl says it.
    EXPECT_EQ(ScanError(run), "Connection Failed: could not connect to 127.0.0.1 port " +
                                  std::to_string(port) + ": Connection refused");
}

// A server cannot make the client hold a reply of any length.
TEST(ScriptedServer, AnEndlessReplyIsCutOff)
{
    ScriptedServer server(std::string(R"({"folders": {)") + kRootWithSub +
                          R"(, "/sub/": {"cwd": "550 )" + std::string(size_t(2) << 20, 'x') +
                          R"("}}})");
    ScanRun run(server.Site());
    EXPECT_EQ(ScanError(run), "The server's reply is longer than 1 MiB");
    EXPECT_EQ(TreeText(run.root), "a=1/1");
}

// Names a server sends are never turned into commands: a folder whose name holds a "/" or any
// control character is counted and marked but not entered, and neither is a login folder
// holding one sent back.
TEST(ScriptedServer, UnsafeFolderNamesAreNotEntered)
{
    ScriptedServer server(R"({"login_folder": "/home/\u001b[2J", "folders": {"/": {"raw":
        "drwxr-xr-x 2 o g 0 Jan 1 2000 up/../..\r\ndrwxr-xr-x 2 o g 0 Jan 1 2000 nul\u0000DELE f\r\ndrwxr-xr-x 2 o g 0 Jan 1 2000 esc\u001b[2J\r\ndrwxr-xr-x 2 o g 0 Jan 1 2000 tab\tname\r\n-rw-r--r-- 1 o g 5 Jan 1 2000 f\r\n"},
        "/home/\u001b[2J/pub/": {"lines": ["-rw-r--r-- 1 o g 3 Jan 1 2000 g"]}}})");
    ScanRun run(server.Site());
    run.Scan();
    EXPECT_EQ(run.root.FolderCount, 4);
    EXPECT_EQ(run.root.FileCount, 1);
    EXPECT_EQ(run.progress.size(), 1u);
    for (size_t i = 0; i < run.root.Count(); ++i) {
        const TFolderData& entry = *run.root.Objects(i);
        if (!entry.ChildList()) continue;
        ASSERT_NE(entry.ChildList()->ReadError(), nullptr) << run.root.Strings(i);
        EXPECT_EQ(entry.ChildList()->ReadError()->Error, kUnsafeNameError);
    }
    ScanRun relative(server.Site(), "pub");
    relative.Scan();
    EXPECT_EQ(TreeText(relative.root), "g=3/1");
    const std::string log = server.CommandLog();
    EXPECT_EQ(log.find("DELE"), std::string::npos);
    EXPECT_EQ(log.find("CWD /up"), std::string::npos);
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_EQ(log.find('\t'), std::string::npos) << log;
}

TEST(ScriptedServer, LineBreaksInLoginDetailsAreRefusedBeforeConnecting)
{
    ScriptedServer server(R"({})");
    for (std::string field : {"user", "password", "dir"}) {
        ScanRun run(server.Site(), field == "dir" ? "/a\r\nDELE x" : "/");
        if (field == "user") run.login.User = "joe\r\nDELE x";
        if (field == "password") run.login.Password = "pw\nDELE x";
        EXPECT_NE(ScanError(run).find("line breaks"), std::string::npos) << field;
    }
    ScanRun tooLong(server.Site());
    tooLong.login.User = std::string(5000, 'u');
    EXPECT_EQ(ScanError(tooLong), "The user name is longer than 4 KiB, more than a server takes");
    EXPECT_EQ(server.CommandLog().find("DELE"), std::string::npos);
}

// Stop cuts the listing under way short and ends the walk: the folders read before it stay,
// complete, and the tree is marked as partial.
TEST(ScriptedServer, StopKeepsWhatWasReadAndMarksTheTreePartial)
{
    ScriptedServer server(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 b",
                        "-rw-r--r-- 1 o g 9 Jan 1 2000 c"]},
        "/a/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 f1", "-rw-r--r-- 1 o g 2 Jan 1 2000 f2"]},
        "/b/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 g"]}}})");
    ScanRun run(server.Site());
    run.options.OnProgress = [&](const TScanProgress& now) {
        const std::string text = "Scanning " + now.Folder + "...";
        if (text == "Scanning /b/...") run.stop = true;
    };
    run.Scan();
    EXPECT_EQ(TreeText(run.root), "/a=3/2[..=0/0 f1=1/1 f2=2/1]");
    EXPECT_TRUE(run.root.Partial);
    EXPECT_EQ(InvariantViolation(run.root), "");
    const std::string log = server.CommandLog();
    EXPECT_EQ(log.find("LIST", log.find("CWD /b/")), std::string::npos) << log;
}

} // namespace

namespace {

TEST(ScriptedServer, EmptyUserAndPasswordAreStillSent)
{
    ScriptedServer server(R"({"user": "", "password": "", "folders": {"/": {}}})");
    ScanRun run(server.Site());
    run.login.User = "";
    run.login.Password = "";
    run.Scan();
    const std::string log = server.CommandLog();
    EXPECT_EQ(log.substr(0, 11), "USER \nPASS ") << log;
}

} // namespace

namespace {

// Cancel must not wait for a stalled listing to time out.
TEST(ScriptedServer, StopCutsAStalledListingShort)
{
    ScriptedServer server(std::string(R"({"folders": {)") + kRootWithSub +
                          R"(, "/sub/": {"stall": true}}})");
    ScanRun run(server.Site());
    run.options.Timeouts.Stall = 60;
    std::thread canceller;
    run.options.OnProgress = [&](const TScanProgress& now) {
        const std::string text = "Scanning " + now.Folder + "...";
        if (text == "Scanning /sub/...")
            canceller = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                run.stop = true;
            });
    };
    const auto start = std::chrono::steady_clock::now();
    run.Scan();
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(run.root.Partial);
    EXPECT_EQ(TreeText(run.root).find("/sub"), std::string::npos);
}

} // namespace

namespace {

// A server whose folders loop ("a/a/a/...") ends with a complete tree: the folders below the
// depth bound are marked and not entered, in both listing modes.
// A server whose STAT answers begin to leave out a file well into the scan, or whose "LIST -R"
// gives a folder further down other sizes than its LIST: the totals are those of the plain
// listing, whatever the mode.
TEST(ScriptedServer, AFastModeThatLosesEntriesLaterIsCaughtAndNotBelieved)
{
    // 1,365 folders five levels deep; each above the last level holds f, 341 of them in all.
    const std::string tree = R"("every_folder": {"depth": 5, "lines": [
        "drwxr-xr-x 2 o g 0 Jan 1 2000 d0", "drwxr-xr-x 2 o g 0 Jan 1 2000 d1",
        "drwxr-xr-x 2 o g 0 Jan 1 2000 d2", "drwxr-xr-x 2 o g 0 Jan 1 2000 d3",
        "-rw-r--r-- 1 o g 5 Jan 1 2000 f"]})";
    for (const int connections : {1, 4}) {
        ScriptedServer server(R"({"stat": "same", "stat_drops": {"name": "f", "after": 20}, )" +
                              tree + "}");
        ScanRun run(server.Site());
        run.options.Connections = connections;
        run.options.StatListing = true;
        run.Scan();
        EXPECT_EQ(run.root.Total, 1705) << connections;
        EXPECT_EQ(run.root.FileCount, 341) << connections;
        EXPECT_EQ(run.root.FolderCount, 1364) << connections;
        EXPECT_EQ(InvariantViolation(run.root), "");
    }

    const std::string plainTree = R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a", "-rw-r--r-- 1 o g 1 Jan 1 2000 x"]},
        "/a/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 y"]}}, "recursive": [
        "drwxr-xr-x 2 o g 0 Jan 1 2000 a", "-rw-r--r-- 1 o g 1 Jan 1 2000 x", "", "./a:",
        "-rw-r--r-- 1 o g 1000000 Jan 1 2000 y"]})";
    ScriptedServer server(plainTree);
    ScanRun run(server.Site());
    run.options.Connections = 4;
    run.options.RecursiveListing = true;
    run.Scan();
    EXPECT_EQ(TreeText(run.root), "/a=10/1[..=0/0 y=10/1] x=1/1");
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// A server that cuts its recursive answer at a count of lines goes on naming the folders it had
// found with empty sections: the section it was cut in is the last that took an entry, not
// the last named, and both are listed again on their own. (Thirty whole sections before them
// keep the check of a sample from finding the cut.)
TEST(ScriptedServer, ARecursiveAnswerCutShortIsCompletedFolderByFolder)
{
    const std::string self =
        R"("drwxr-xr-x 3 o g 0 Jan 1 2000 .", "drwxr-xr-x 3 o g 0 Jan 1 2000 ..")";
    std::string top = R"("drwxr-xr-x 3 o g 0 Jan 1 2000 a")";
    std::string folders = R"("/a/": {"lines": [)" + FolderLine("b") + ", " + FileLine("y", 10) +
                          R"(]}, "/a/b/": {"lines": [)" + FileLine("z", 100) + "]}";
    std::string sections;
    for (int i = 10; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i);
        top += ", " + FolderLine(name);
        folders += ", \"/" + name + "/\": {\"lines\": [" + FileLine("g", 1) + "]}";
        sections += R"(, "", "./)" + name + R"(:", )" + self + ", " + FileLine("g", 1);
    }
    ScriptedServer server(R"({"folders": {"/": {"lines": [)" + top + "]}, " + folders +
                          R"(}, "recursive": [)" + self + ", " + top + sections +
                          R"(, "", "./a:", )" + self + R"(, "", "./a/b:"], )" +
                          R"("recursive_done": "226 Output truncated to 99 matches"})");
    ScanRun run(server.Site());
    run.options.Connections = 4;
    run.options.RecursiveListing = true;
    run.Scan();
    EXPECT_EQ(run.root.Total, 140);
    EXPECT_NE(TreeText(run.root).find("/a=110/2[..=0/0 /b=100/1[..=0/0 z=100/1] y=10/1]"),
              std::string::npos)
        << TreeText(run.root);
    EXPECT_EQ(InvariantViolation(run.root), "");
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

TEST(ScriptedServer, ALoopOfFoldersEndsAtTheDepthBound)
{
    ScriptedServer server(R"({"every_folder": {"lines": [
        "drwxr-xr-x 2 o g 0 Jan 1 2000 a", "-rw-r--r-- 1 o g 1 Jan 1 2000 f"]}})");
    for (const int connections : {1, 4}) {
        ScanRun run(server.Site());
        run.options.Connections = connections;
        run.Scan();
        const auto below = [](const TFolderList& list) -> const TFolderList* {
            for (size_t i = 0; i < list.Count(); ++i)
                if (list.Strings(i) == "/a") return list.Objects(i)->ChildList();
            return nullptr;
        };
        size_t depth = 0;
        const TFolderList* deepest = &run.root;
        for (; below(*deepest); ++depth)
            deepest = below(*deepest);
        EXPECT_EQ(depth, kMaxFolderDepth + 1) << connections;
        ASSERT_NE(deepest->ReadError(), nullptr) << connections;
        EXPECT_EQ(deepest->ReadError()->Error, kTooDeepError);
        EXPECT_EQ(run.root.FileCount, int32_t(kMaxFolderDepth + 1)) << connections;
        EXPECT_FALSE(run.root.Partial);
        EXPECT_EQ(InvariantViolation(run.root), "");
    }
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// Forty folders in every folder, four levels down, are millions of entries: the scan stops at
// its bound, keeps what it has and says so.
TEST(ScriptedServer, ManyFoldersStopAtTheEntryBound)
{
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += (i ? ", " : "") + FolderLine("x" + std::to_string(i));
    ScriptedServer server(R"({"every_folder": {"depth": 4, "lines": [)" + lines + "]}}");
    ScanRun run(server.Site());
    run.options.Connections = 4;
    run.options.MaxEntries = 5000;
    std::vector<std::string> notices;
    run.options.OnNotice = [&](const std::string& text) { notices.push_back(text); };
    run.Scan();
    EXPECT_EQ(run.root.FileCount + run.root.FolderCount, 5000);
    EXPECT_TRUE(run.root.Partial);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("stopped at 5000 entries"), std::string::npos) << notices[0];
    EXPECT_EQ(InvariantViolation(run.root), "");
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

} // namespace

namespace {

// Cancel takes effect within a second in every state: while logging in to a server that never
// answers, in a loop of folders, and while a listing stalls; the tree is then marked partial.
TEST(ScriptedServer, StopEndsTheScanWithinASecondInEveryState)
{
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* state;
        std::string script;
        const char* progress; // Stop is set 100 ms after this progress text, or after the start
    } cases[] = {
        {"login", R"({"greeting": null})", ""},
        {"loop", R"({"every_folder": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 a"]}})",
         "Scanning /a/a/a/a/a/a/a/a/a/a/..."},
        {"stalled listing",
         std::string(R"({"folders": {)") + kRootWithSub + R"(, "/sub/": {"stall": true}}})",
         "Scanning /sub/..."},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.script);
        for (const int connections : {1, 4}) {
            ScanRun run(server.Site());
            run.options.Connections = connections;
            run.options.Timeouts = {30, 60, 60};
            std::atomic<bool> reached{*c.progress == '\0'};
            run.options.OnProgress = [&](const TScanProgress& now) {
                const std::string text = "Scanning " + now.Folder + "...";
                if (text == c.progress) reached = true;
            };
            Clock::time_point stoppedAt;
            std::thread canceller([&] {
                while (!reached)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stoppedAt = Clock::now();
                run.stop = true;
            });
            EXPECT_EQ(ScanError(run), "no error") << c.state << ", " << connections;
            const Clock::time_point ended = Clock::now();
            canceller.join();
            EXPECT_LT(ended - stoppedAt, std::chrono::seconds(1)) << c.state << ", " << connections;
            EXPECT_TRUE(run.root.Partial) << c.state << ", " << connections;
        }
    }
}

} // namespace

namespace {

// A proxy named in the environment is not used for part of a scan: every connection goes to
// the server, so a scan does not log in through a proxy and then list around it.
TEST(ScriptedServer, TheEnvironmentsProxyIsNotUsed)
{
    ScriptedServer server(std::string(R"({"folders": {)") + kRootWithSub +
                          R"(, "/sub/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 f"]}}})");
    // Nothing listens here: a login through it would fail.
    setenv("ALL_PROXY", "socks5://127.0.0.1:9", 1);
    setenv("ftp_proxy", "http://127.0.0.1:9", 1);
    ScanRun run(server.Site());
    const std::string error = ScanError(run);
    unsetenv("ALL_PROXY");
    unsetenv("ftp_proxy");
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(TreeText(run.root), "a=1/1 /sub=4/1[..=0/0 f=4/1] z=2/1");
}

} // namespace

namespace {

// A gateway proxy that cannot be reached, never answers, or refuses or drops the login to the
// site: the message names the proxy and the step, never a bare errno.
TEST(ProxyLogin, AFailureSaysWhatTheProxyDid)
{
    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py")});
    ScriptedServer silent(R"({"greeting": null})");
    int closedPort;
    {
        ScriptedServer gone(R"({})");
        closedPort = std::stoi(gone.Site().substr(gone.Site().find(':') + 1));
    }
    const std::string closed = std::to_string(closedPort);
    const std::string silentPort = silent.Site().substr(silent.Site().find(':') + 1);
    const struct {
        std::string site;
        int proxyPort;
        std::string error;
    } cases[] = {
        {"ftp.example.com", proxy.Port(),
         "The proxy 127.0.0.1 could not log in to ftp.example.com: 530 Proxy login must be "
         "user@host"},
        {"127.0.0.1:" + closed, proxy.Port(),
         "The proxy 127.0.0.1 could not log in to 127.0.0.1:" + closed +
             ": it closed the connection without an answer"},
        {"ftp.example.com", closedPort,
         "Connection Failed: could not connect to the proxy 127.0.0.1 port " + closed +
             ": Connection refused"},
        {"ftp.example.com", std::stoi(silentPort),
         "The proxy 127.0.0.1 port " + silentPort + " did not answer (1 s)"},
    };
    for (const auto& c : cases) {
        ScanRun run(c.site);
        run.login.Proxy = "127.0.0.1";
        run.login.ProxyPort = c.proxyPort;
        run.options.Timeouts.Connect = 1;
        EXPECT_EQ(ScanError(run), c.error);
    }
}

// A server that hangs up before it greets is named with its port, never by curl's left-over
// errno ("response reading failed (errno: 115)").
TEST(ScriptedServer, AServerThatHangsUpIsNamed)
{
    ScriptedServer early(R"({"greeting": false})");
    ScanRun run(early.Site());
    EXPECT_EQ(ScanError(run), "The server 127.0.0.1 port " +
                                  early.Site().substr(early.Site().find(':') + 1) +
                                  " closed the connection before it greeted");
}

} // namespace
