// Every scan of a site kept: the index, the pruning by count and by size, and no password.
#include "ScanArchive.h"
#include "MemorySite.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScanArchive, KeepsTheNewestWithinTheCountAndTheBudget)
{
    TMemorySite site(R"({"folders": {"/": {"lines": ["-rw-r--r-- 1 o g 42 Jan 1 2000 f"]}}})");
    ScanRun run("");
    run.login.Password = "s3cret";
    run.options.Lister = site.Listers();
    run.Scan();

    TempDir dir;
    TScanArchive archive(dir.Path());
    archive.Keep = 3;
    std::vector<std::string> files;
    for (int64_t day = 1; day <= 5; ++day)
        files.push_back(archive.Save("joe@ftp.example.com:21", run.root, day * 86400).File);
    const std::vector<TArchivedScan> kept = archive.List("joe@ftp.example.com:21");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].Timestamp, 5 * 86400);
    EXPECT_EQ(kept[2].Timestamp, 3 * 86400);
    EXPECT_EQ(kept[0].Total, 42);
    EXPECT_EQ(kept[0].Files, 1);
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(std::filesystem::exists(files[1]));
    EXPECT_TRUE(std::filesystem::exists(files[4]));
    EXPECT_EQ(ReadAll(files[4]).find("s3cret"), std::string::npos);
    EXPECT_TRUE(archive.List("someone@else:21").empty());

    // A budget smaller than two files keeps the newest alone, and a partial scan says so.
    archive.BudgetBytes = std::filesystem::file_size(files[4]) + 1;
    run.root.Partial = true;
    archive.Save("joe@ftp.example.com:21", run.root, 6 * 86400);
    const std::vector<TArchivedScan> last = archive.List("joe@ftp.example.com:21");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(last[0].Partial);
    EXPECT_FALSE(std::filesystem::exists(files[4]));
}

} // namespace
