// Every scan of a site kept: the index, the pruning by count and by size, and no password.
#include "ScanArchive.h"
#include "MemorySite.h"
#include "ScanFixture.h"
#include "ScanHistory.h"

#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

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
    EXPECT_EQ(ReadWholeFile(files[4]).find("s3cret"), std::string::npos);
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

    const std::string indexBefore = ReadWholeFile(index);
    std::filesystem::create_directory(folder + "/1970-01-03T00-00-00Z.json");
    try {
        archive.Save("ftp.example.com:21", run.root, 2 * 86400);
        ADD_FAILURE() << "kept a scan where a folder stands";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(": Is a directory"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadWholeFile(index), indexBefore);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 3u) << "the first scan, its index and the folder in the way";
}

// The index tells what a history needs without reading the scans: the folders, the time the
// scan took and the largest top folders (kTopFoldersKept of them, largest first); two scans
// kept within one second are both kept, newest first; an index written before these were
// kept still reads, without them.
TEST(ScanArchive, TheIndexTellsTheHistory)
{
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += QString(R"("drwxr-xr-x 2 o g 0 Jan 1 2000 d%1", )")
                     .arg(i, 2, 10, QChar('0'))
                     .toStdString();
    std::string folders;
    for (int i = 0; i < 20; ++i)
        folders += QString(R"(, "/d%1/": {"lines": ["-rw-r--r-- 1 o g %2 Jan 1 2000 f"]})")
                       .arg(i, 2, 10, QChar('0'))
                       .arg(100 + (i % 5) * 10)
                       .toStdString();
    TMemorySite site(R"({"folders": {"/": {"lines": [)" + lines +
                     R"("-rw-r--r-- 1 o g 7 Jan 1 2000 top"]})" + folders + "}}");
    ScanRun run("");
    run.options.Lister = site.Listers();
    run.Scan();

    TempDir dir;
    TScanArchive archive(dir.Path());
    const std::string first = archive.Save("joe@host", run.root, 86400, 2.5).File;
    const std::string second = archive.Save("joe@host", run.root, 86400, 3.5).File;
    EXPECT_NE(first, second);
    const std::vector<TArchivedScan> kept = archive.List("joe@host");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].File, second);
    EXPECT_EQ(kept[0].Seconds, 3.5);
    EXPECT_EQ(kept[1].Seconds, 2.5);
    EXPECT_EQ(kept[0].Folders, 20);
    ASSERT_EQ(kept[0].TopFolders.size(), TScanArchive::kTopFoldersKept);
    // Sizes 140 (d04, d09, d14, d19), then 130, ...: ties by name.
    EXPECT_EQ(kept[0].TopFolders[0], (TTopFolder{"d04", 140}));
    EXPECT_EQ(kept[0].TopFolders[3], (TTopFolder{"d19", 140}));
    EXPECT_EQ(kept[0].TopFolders.back(), (TTopFolder{"d16", 110}));

    const std::string older = dir.Path() + "/older";
    std::filesystem::create_directories(older + "/joe@host");
    std::ofstream(older + "/joe@host/index.json")
        << R"([{"file": "1970-01-02T00-00-00Z.json", "timestamp": 86400, "total": 42,)"
           R"( "files": 1, "partial": false}])";
    const std::vector<TArchivedScan> old = TScanArchive(older).List("joe@host");
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].Total, 42);
    EXPECT_FALSE(old[0].Folders);
    EXPECT_EQ(old[0].Seconds, 0);
    EXPECT_TRUE(old[0].TopFolders.empty());
}

// The quota a kept scan holds in its header ("quota", as the JSON report writes it) is read
// from the header alone; a scan without one, or whose file is gone, has none.
TEST(ScanArchive, TheHistoryTakesTheQuotaFromEachHeader)
{
    TMemorySite site(R"({"folders": {"/": {"lines": ["-rw-r--r-- 1 o g 42 Jan 1 2000 f"]}}})");
    ScanRun run("");
    run.options.Lister = site.Listers();
    run.Scan();
    TempDir dir;
    TScanArchive archive(dir.Path());
    const std::string plain = archive.Save("joe@host", run.root, 86400).File;
    const std::string told = archive.Save("joe@host", run.root, 2 * 86400).File;
    const std::string gone = archive.Save("joe@host", run.root, 3 * 86400).File;
    std::filesystem::remove(gone);
    std::string text = ReadWholeFile(told);
    text.insert(text.find("\"timestamp\""),
                R"("quota": {"used": 3000, "limit": 10000, "source": "SITE QUOTA"}, )");
    std::ofstream(told) << text;

    const std::vector<TScanHistoryEntry> history = ReadScanHistory(archive, "joe@host");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_FALSE(history[0].Quota);
    ASSERT_TRUE(history[1].Quota);
    EXPECT_EQ(history[1].Quota->Used, 3000);
    EXPECT_EQ(history[1].Quota->Limit, 10000);
    EXPECT_FALSE(history[1].Quota->Free);
    EXPECT_EQ(history[1].Quota->Source, "SITE QUOTA");
    EXPECT_FALSE(history[2].Quota);
    EXPECT_EQ(history[2].Scan.File, plain);

    std::ostringstream json;
    PrintHistoryJson(json, "joe@host", history);
    EXPECT_NE(json.str().find(R"("files": 1, "folders": 0, "quota": {"used": 3000, "limit": )"
                              R"(10000, "source": "SITE QUOTA"}, "partial": false})"),
              std::string::npos)
        << json.str();
}

} // namespace
