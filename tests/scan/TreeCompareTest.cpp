// Two scans of one site compared: growth, new, gone and entries that could not be read.
#include "TreeCompare.h"
#include "MemorySite.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds the tree of a site held in memory.
struct TScanned {
    // Site is declared before Run, so it is already built when the body asks it for its listers,
    // and it is destroyed after Run.
    explicit TScanned(const std::string& script) : Site(script), Run("")
    {
        // The scan has to list from the site in memory, so the lister is set before Scan starts.
        Run.options.Lister = Site.Listers();
        Run.Scan();
    }
    TMemorySite Site;
    ScanRun Run;
};

// Puts a change on one line, such as "/grow 30 was 10". Previous is tested for being there, not
// for its value, so an earlier size of zero prints as "was 0" and not as "new".
std::string Describe(const TChange& c)
{
    std::string text = std::string(c.Name) + " " + std::to_string(int(c.Size)) + " was ";
    text += c.Previous ? std::to_string(int(*c.Previous)) : "new";
    if (c.Gone) text += " gone";
    return text + (c.Incomplete ? " incomplete" : "");
}

TEST(TreeCompare, GrowthNewGoneAndUnreadable)
{
    const TScanned then(R"({"folders": {
        "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 grow",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 gone", "drwxr-xr-x 2 o g 0 Jan 1 2000 locked",
                        "-rw-r--r-- 1 o g 7 Jan 1 2000 same"]},
        "/grow/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 f"]},
        "/gone/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 g"]},
        "/locked/": {"lines": ["-rw-r--r-- 1 o g 1 Jan 1 2000 x"]}}})");
    const TScanned now(R"({"folders": {
        "/": {"lines": ["-rw-r--r-- 1 o g 150 Jan 1 2000 a.txt", "drwxr-xr-x 2 o g 0 Jan 1 2000 grow",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 new", "drwxr-xr-x 2 o g 0 Jan 1 2000 locked",
                        "-rw-r--r-- 1 o g 7 Jan 1 2000 same"]},
        "/grow/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 f", "-rw-r--r-- 1 o g 20 Jan 1 2000 h"]},
        "/new/": {"lines": ["-rw-r--r-- 1 o g 3 Jan 1 2000 n"]},
        "/locked/": {"list": "550 Permission denied"}}})");
    std::vector<std::string> described;
    for (const TChange& change : CompareFolder(&now.Run.root, &then.Run.root))
        described.push_back(Describe(change));
    // The largest growth comes first: 50, 20, 3, 0, then -5. /locked lost only 1 on paper, yet it
    // comes after /gone, because an entry that could not be read is not ranked by its difference.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "a.txt 150 was 100", "/grow 30 was 10", "/new 3 was new",
                             "same 7 was 7", "/gone 0 was 5 gone", "/locked 0 was 1 incomplete"}));

    // Stepping into a folder on both sides, or into one that exists on one side only.
    const std::vector<TChange> top = CompareFolder(&now.Run.root, &then.Run.root);
    // The name must be one of the entries of top, since the iterator is dereferenced without a
    // look at end().
    const auto find = [&](const char* name) {
        return *std::find_if(top.begin(), top.end(),
                             [&](const TChange& c) { return c.Name == name; });
    };
    described.clear();
    for (const TChange& change : CompareFolder(find("/grow").Now, find("/grow").Then))
        described.push_back(Describe(change));
    EXPECT_EQ(described, (std::vector<std::string>{"h 20 was new", "f 10 was 10"}));
    // A folder that is gone has no tree on the new side, hence the null. The size is asserted
    // first because the next line takes element 0.
    ASSERT_EQ(CompareFolder(nullptr, find("/gone").Then).size(), 1u);
    EXPECT_EQ(Describe(CompareFolder(nullptr, find("/gone").Then)[0]), "g 0 was 5 gone");
}

} // namespace
