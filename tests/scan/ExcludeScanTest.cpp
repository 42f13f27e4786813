// Entries left out of a scan by shell patterns: which ones, over every way of listing, and that
// a folder left out is never asked of the server.
#include "ExcludePatterns.h"
#include "MemorySite.h"
#include "NameOrder.h"
#include "NameText.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two folders named tmp, at the top and below pub, a file and a folder named old, and a link.
const char kSite[] = R"({"folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 a.log",
                    "-rw-r--r-- 1 o g 20 Jan 1 2000 keep.txt",
                    "-rw-r--r-- 1 o g 1 Jan 1 2000 old",
                    "lrwxrwxrwx 1 o g 9 Jan 1 2000 l.log -> keep.txt",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 tmp",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 pub"]},
    "/tmp/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 t.txt"]},
    "/pub/": {"lines": ["-rw-r--r-- 1 o g 7 Jan 1 2000 b.log",
                        "-rw-r--r-- 1 o g 3 Jan 1 2000 doc.txt",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 old",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 tmp"]},
    "/pub/old/": {"lines": ["-rw-r--r-- 1 o g 2 Jan 1 2000 o.txt"]},
    "/pub/tmp/": {"lines": ["-rw-r--r-- 1 o g 4 Jan 1 2000 u.txt"]}}})";

// One set of patterns and what a scan of kSite must give under it. In the tree text an entry is
// name=bytes/files, a folder has a leading slash and its contents in brackets. With nothing
// excluded pub is 16/4: 7 + 3 bytes in its own two files, 2 in old and 4 in tmp.
struct ExcludeCase {
    const char* name;
    std::vector<std::string> patterns;
    const char* tree;
    // The folders the site was asked for, as full paths with a trailing slash. They are sorted
    // because several connections may ask in a different order each time.
    std::vector<std::string> listed; // sorted
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ExcludeCase.
// Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const ExcludeCase& c, std::ostream* out) { *out << c.name; }

class ExcludedEntries : public testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludedEntries, AreNeitherListedNorCounted)
{
    const ExcludeCase& c = GetParam();
    // The expected trees are written in this order of names, so it is set before anything is
    // scanned or turned into text.
    SetNameOrder(&SortNamesForPeople);
    // The number of connections must change neither the tree nor the set of folders asked for.
    for (const int connections : {1, 4}) {
        // A new site for each round, so that Listed() holds the folders of this round alone.
        const TMemorySite site(kSite);
        TFolderList root(nullptr, "");
        root.SetRoot("/");
        TScanOptions options;
        options.Lister = site.Listers();
        options.Connections = connections;
        options.Exclude = TExcludePatterns(c.patterns);
        const std::atomic<bool> stop{false};
        root.Scan(stop, options);
        EXPECT_EQ(TreeText(root), c.tree) << connections << " connections";
        EXPECT_EQ(InvariantViolation(root), "");
        // Leaving entries out on purpose does not make the result a partial one.
        EXPECT_FALSE(root.Partial);
        std::vector<std::string> listed = site.Listed();
        std::sort(listed.begin(), listed.end());
        // Whole lists are compared, so a folder asked for twice fails as surely as one that should
        // have been left out.
        EXPECT_EQ(listed, c.listed) << connections << " connections";
    }
}

// All five folders of kSite in sorted order, for the cases whose patterns match no folder.
const std::vector<std::string> kEveryFolder = {"/", "/pub/", "/pub/old/", "/pub/tmp/", "/tmp/"};

INSTANTIATE_TEST_SUITE_P(
    Patterns, ExcludedEntries,
    testing::Values(
        ExcludeCase{"nothing",
                    {},
                    "a.log=10/1 keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 "
                    "/pub=16/4[..=0/0 b.log=7/1 doc.txt=3/1 /old=2/1[..=0/0 o.txt=2/1] "
                    "/tmp=4/1[..=0/0 u.txt=4/1]] /tmp=5/1[..=0/0 t.txt=5/1]",
                    kEveryFolder},
        // Files, and a link by its own name, at every depth.
        ExcludeCase{"a name pattern",
                    {"*.log"},
                    "keep.txt=20/1 old=1/1 /pub=9/3[..=0/0 doc.txt=3/1 /old=2/1[..=0/0 o.txt=2/1] "
                    "/tmp=4/1[..=0/0 u.txt=4/1]] /tmp=5/1[..=0/0 t.txt=5/1]",
                    kEveryFolder},
        ExcludeCase{"a folder by name, wherever it is",
                    {"tmp"},
                    "a.log=10/1 keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 "
                    "/pub=12/3[..=0/0 b.log=7/1 doc.txt=3/1 /old=2/1[..=0/0 o.txt=2/1]]",
                    {"/", "/pub/", "/pub/old/"}},
        ExcludeCase{"a path from the start folder",
                    {"pub/tmp"},
                    "a.log=10/1 keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 "
                    "/pub=12/3[..=0/0 b.log=7/1 doc.txt=3/1 /old=2/1[..=0/0 o.txt=2/1]] "
                    "/tmp=5/1[..=0/0 t.txt=5/1]",
                    {"/", "/pub/", "/pub/old/", "/tmp/"}},
        ExcludeCase{"a leading slash holds to the start folder",
                    {"/tmp"},
                    "a.log=10/1 keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 "
                    "/pub=16/4[..=0/0 b.log=7/1 doc.txt=3/1 /old=2/1[..=0/0 o.txt=2/1] "
                    "/tmp=4/1[..=0/0 u.txt=4/1]]",
                    {"/", "/pub/", "/pub/old/", "/pub/tmp/"}},
        ExcludeCase{"a trailing slash for folders only",
                    {"old/"},
                    "a.log=10/1 keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 "
                    "/pub=14/3[..=0/0 b.log=7/1 doc.txt=3/1 /tmp=4/1[..=0/0 u.txt=4/1]] "
                    "/tmp=5/1[..=0/0 t.txt=5/1]",
                    {"/", "/pub/", "/pub/tmp/", "/tmp/"}},
        // "*" stays within one folder of a path; a class and a "?" match as the shell's do.
        ExcludeCase{"globs on a path",
                    {"*/*.txt", "[ab].?og"},
                    "keep.txt=20/1 l.log -> keep.txt=9/1 old=1/1 /pub=6/2[..=0/0 "
                    "/old=2/1[..=0/0 o.txt=2/1] /tmp=4/1[..=0/0 u.txt=4/1]] /tmp=0/0[..=0/0]",
                    kEveryFolder},
        ExcludeCase{"every entry", {"*"}, "", {"/"}}));

TEST(ExcludePatterns, OneALineWithoutEmptyLines)
{
    // A line end may be CR LF, and the last line needs none. Only a line with nothing in it is
    // dropped: a single blank is a pattern, and "#" starts no comment.
    EXPECT_EQ(PatternLines("*.log\n\ntmp/\r\n# not a comment\n \nlast"),
              (std::vector<std::string>{"*.log", "tmp/", "# not a comment", " ", "last"}));
    EXPECT_EQ(PatternLines("\n\r\n"), std::vector<std::string>{});
}

// A listing line of a folder, or of a file of Size bytes.
std::string FolderLine(const std::string& name)
{
    // The quotes are part of the text, so the result goes straight into a JSON array. The name is
    // put in unescaped and must hold no quote or backslash.
    return R"("drwxr-xr-x 2 o g 0 Jan 1 2000 )" + name + "\"";
}
std::string FileLine(const std::string& name, int size)
{
    return R"("-rw-r--r-- 1 o g )" + std::to_string(size) + " Jan 1 2000 " + name + "\"";
}

// The point of leaving a folder out on a slow server: it is never asked for, whether folders go
// one by one, several at once with STAT, or come in one recursive answer that holds it anyway.
TEST(ExcludedFolders, AreNeverAskedOfTheServer)
{
    // The same tree twice: folder by folder, and under "recursive" as one answer with a heading
    // for each folder. Both hold the two cache folders, and the sizes differ so that a leak shows
    // where it came from: 40 bytes from keep/cache, 80 from cache/deep.
    const std::string script =
        R"({"stat": "same", "folders": {"/": {"lines": [)" + FileLine("a", 1) + ", " +
        FolderLine("keep") + ", " + FolderLine("cache") + R"(]}, "/keep/": {"lines": [)" +
        FileLine("k", 2) + ", " + FolderLine("cache") + R"(]}, "/keep/cache/": {"lines": [)" +
        FileLine("c", 40) + R"(]}, "/cache/": {"lines": [)" + FolderLine("deep") +
        R"(]}, "/cache/deep/": {"lines": [)" + FileLine("d", 80) + R"(]}}, "recursive": [)" +
        FileLine("a", 1) + ", " + FolderLine("keep") + ", " + FolderLine("cache") +
        R"(, "", "./keep:", )" + FileLine("k", 2) + ", " + FolderLine("cache") +
        R"(, "", "./keep/cache:", )" + FileLine("c", 40) + R"(, "", "./cache:", )" +
        FolderLine("deep") + R"(, "", "./cache/deep:", )" + FileLine("d", 80) + "]}";
    const struct {
        const char* name;
        int connections;
        bool recursive;
        bool stat;
    } modes[] = {{"one connection", 1, false, false},
                 {"STAT on four connections", 4, false, true},
                 {"LIST -R", 4, true, false}};
    for (const auto& mode : modes) {
        // A new server for each mode, so that its log holds the commands of this scan alone.
        ScriptedServer server(script);
        ScanRun run(server.Site());
        run.options.Connections = mode.connections;
        run.options.RecursiveListing = mode.recursive;
        run.options.StatListing = mode.stat;
        run.options.Exclude = TExcludePatterns({"cache"});
        run.Scan();
        EXPECT_EQ(TreeText(run.root), "a=1/1 /keep=2/1[..=0/0 k=2/1]") << mode.name;
        // Only keep is counted: neither the start folder nor a cache folder adds to the figure.
        EXPECT_EQ(run.root.FolderCount, 1) << mode.name;
        const std::string log = server.CommandLog();
        EXPECT_EQ(log.find("cache"), std::string::npos) << mode.name << ":\n" << log;
        // An empty log would pass the check above, so this one proves that the server was asked,
        // and in the recursive mode that LIST -R was really sent.
        EXPECT_NE(log.find(mode.recursive ? "LIST -R" : "keep"), std::string::npos) << log;
    }
}

} // namespace
