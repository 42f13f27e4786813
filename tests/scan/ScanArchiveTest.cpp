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

// Kept scans map a site, so they and their index are their owner's alone; a scan that cannot
// be kept (here a folder stands where its file would go) leaves the index as it was and no
// temporary file behind.
TEST(ScanArchive, KeepsScansWholeAndForTheirOwnerAlone)
{
    TMemorySite site(R"({"folders": {"/": {"lines": ["-rw-r--r-- 1 o g 42 Jan 1 2000 f"]}}})");
    ScanRun run("");
    run.options.Lister = site.Listers();
    run.Scan();

    TempDir dir;
    TScanArchive archive(dir.Path());
    const std::string first = archive.Save("ftp.example.com:21", run.root, 86400).File;
    const std::string folder = std::filesystem::path(first).parent_path().string();
    const std::string index = folder + "/index.json";
    for (const std::string& file : {first, index})
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;

    const std::string indexBefore = ReadAll(index);
    std::filesystem::create_directory(folder + "/1970-01-03T00-00-00Z.json");
    try {
        archive.Save("ftp.example.com:21", run.root, 2 * 86400);
        ADD_FAILURE() << "kept a scan where a folder stands";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(": Is a directory"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadAll(index), indexBefore);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 3u) << "the first scan, its index and the folder in the way";
}

} // namespace
