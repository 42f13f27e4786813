// orvanta-scan's account of what the space is: the largest files and the space by type and by
// year of last change, on a hosting site whose listings are dated both ways "ls" dates them.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// "Mon DD HH:MM" as "ls -l" writes a date of the last half year, for Seconds ago; and its year.
std::string RecentDate(int64_t secondsAgo, int& year)
{
    // Ten days back is well inside the last half year, so the date made here has a clock time and
    // no year. UTC is used for both the text and the year.
    const std::time_t when = std::time(nullptr) - secondsAgo;
    std::tm parts{};
    gmtime_r(&when, &parts);
    // The year comes from the same broken-down time as the text, so the two agree at the turn of
    // the year: a run on 5 January writes a day in December and gives the year before.
    year = parts.tm_year + 1900;
    char text[32];
    std::strftime(text, sizeof text, "%b %d %H:%M", &parts);
    return text;
}

// Two backups tie in size; a log and a page were changed ten days ago; a line's date is not one.
std::string HostingSite(const std::string& recent)
{
    // The raw string is broken off twice to put the recent date into a line. The names try the
    // sorting by type: "error_log.2.gz" counts as a log although it is compressed, "logo.PNG" as
    // an image in spite of its capitals, and "access_log" has no extension at all. "Foo" is no
    // month, so "odd" has a size but no time.
    return R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 backup", "drwxr-xr-x 2 o g 0 Jan 1 2024 logs",
                        "drwxr-xr-x 2 o g 0 Jan 1 2024 Maildir", "drwxr-xr-x 2 o g 0 Jan 1 2024 www",
                        "-rw-r--r-- 1 o g 1200 Jan 15 2021 notes.txt"]},
        "/backup/": {"lines": ["-rw-r--r-- 1 o g 90000000 Aug  8  2024 db.sql",
                               "-rw-r--r-- 1 o g 50000000 Mar  1  2023 site.tar.gz",
                               "-rw-r--r-- 1 o g 50000000 Mar  1  2023 old.bak"]},
        "/logs/": {"lines": ["-rw-r--r-- 1 o g 3000000 )" +
           recent + R"( access_log",
                             "-rw-r--r-- 1 o g 1000000 Dec 31 2023 error_log.2.gz"]},
        "/Maildir/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 cur"]},
        "/Maildir/cur/": {"lines": ["-rw-r--r-- 1 o g 20000 Nov 14 2023 1700000000.M1.h:2,S"]},
        "/www/": {"lines": ["-rw-r--r-- 1 o g 4000 )" +
           recent + R"( index.php",
                            "-rw-r--r-- 1 o g 150000 Jun 30 2019 logo.PNG",
                            "-rw-r--r-- 1 o g 10 Foo 1 2019 odd"]}}})";
}

TEST(SpaceCli, LargestFilesTypesAndAges)
{
    int year = 0;
    const std::string recent = RecentDate(10 * 24 * 3600, year);
    // The recent files need a year of their own after 2024. In 2024 they would fall into the row
    // of db.sql, and the rows expected below would not hold.
    ASSERT_GT(year, 2024);
    ScriptedServer server(HostingSite(recent));
    const CliResult json =
        RunCli({"--largest", "3", "--by-type", "--by-age", "--json", server.Site()});
    ASSERT_EQ(json.status, 0) << json.err;
    const size_t start = json.out.find(", \"largest\"");
    const size_t end = json.out.find(", \"entries\"");
    // A missing start is npos, the largest size_t, and stops here, before substr would throw. A
    // missing end gets past this check, but the text then runs on and fails the comparison.
    ASSERT_LT(start, end) << json.out;
    // Files and types go from large to small, and files of one size by path, so old.bak comes
    // before site.tar.gz although it is listed after it. Years go upwards, with the undated last.
    // For 2023 the sum is 50000000 + 50000000 + 1000000 + 20000 = 101020000 in 4 files. Folders'
    // own dates count for nothing: 2024 holds db.sql alone.
    EXPECT_EQ(json.out.substr(start, end - start),
              R"(, "largest": [{"path": "/backup/db.sql", "size": 90000000, "time": 1723075200}, )"
              R"({"path": "/backup/old.bak", "size": 50000000, "time": 1677628800}, )"
              R"({"path": "/backup/site.tar.gz", "size": 50000000, "time": 1677628800}], )"
              R"("types": [{"type": "archives", "size": 100000000, "files": 2}, )"
              R"({"type": "databases", "size": 90000000, "files": 1}, )"
              R"({"type": "logs", "size": 4000000, "files": 2}, )"
              R"({"type": "images", "size": 150000, "files": 1}, )"
              R"({"type": "mail", "size": 20000, "files": 1}, )"
              R"({"type": "code", "size": 4000, "files": 1}, )"
              R"({"type": "documents", "size": 1200, "files": 1}, )"
              R"({"type": "other", "size": 10, "files": 1}], )"
              R"("ages": [{"year": 2019, "size": 150000, "files": 1}, )"
              R"({"year": 2021, "size": 1200, "files": 1}, )"
              R"({"year": 2023, "size": 101020000, "files": 4}, )"
              R"({"year": 2024, "size": 90000000, "files": 1}, )"
              R"({"year": )" +
                  std::to_string(year) +
                  R"(, "size": 3004000, "files": 2}, )"
                  R"({"year": null, "size": 10, "files": 1}])");
    // Each entry carries the time its listing gave.
    EXPECT_NE(json.out.find(R"({"name": "db.sql", "size": 90000000, "files": 1, )"
                            R"("time": 1723075200})"),
              std::string::npos);
    // A file whose date cannot be read has no "time" key at all, yet its 10 bytes still count,
    // under "other" and under the year null.
    EXPECT_NE(json.out.find(R"({"name": "odd", "size": 10, "files": 1})"), std::string::npos);

    // With -h, sizes are in units of 1024 and rounded up: 190000000 bytes are 181.2M and show as
    // 182M, 100000000 are 95.4M and show as 96M.
    const CliResult text =
        RunCli({"--largest", "1", "--by-type", "-h", "--dir", "/backup", server.Site()});
    ASSERT_EQ(text.status, 0) << text.err;
    // The entries keep the two tied backups in the order of the listing, unlike the largest files
    // above. Paths under "Largest files" start at the site's root, even when the scan starts at
    // /backup.
    EXPECT_EQ(text.out, "  86M   db.sql\n  48M   site.tar.gz\n  48M   old.bak\n"
                        "Total: 182M, 3 files, 0 folders\n"
                        "Largest files:\n  86M   /backup/db.sql   2024-08-08 00:00\n"
                        "By type:\n  96M   archives   2 files\n  86M   databases   1 file\n");
}

// Two saved scans compared: each type and year with its size in the earlier one, growth first.
TEST(SpaceCli, GrowthByTypeAndYear)
{
    TempDir dir;
    const std::string oldFile = dir.Path() + "/old.json", newFile = dir.Path() + "/new.json";
    // Each call runs a server of its own, which is gone when the call returns, so the comparisons
    // below have only the two saved files to work from.
    const auto save = [](const char* lines, const std::string& file) {
        ScriptedServer server(std::string(R"({"folders": {"/": {"lines": [)") + lines + "]}}}");
        EXPECT_EQ(RunCli({"-o", file, server.Site()}).status, 0);
    };
    save(R"("-rw-r--r-- 1 o g 100 Jan 1 2020 a.jpg", "-rw-r--r-- 1 o g 50 Jan 1 2021 b.log")",
         oldFile);
    // Against the first scan a.jpg grows by 200, b.log stays as it was and c.zip is new, which
    // gives one case each of growth, no change and nothing before.
    save(R"("-rw-r--r-- 1 o g 300 Jan 1 2020 a.jpg", "-rw-r--r-- 1 o g 50 Jan 1 2021 b.log",)"
         R"( "-rw-r--r-- 1 o g 70 Jan 1 2024 c.zip")",
         newFile);
    // The earlier scan belongs to --compare and the later one is the plain argument. Exchanged,
    // the sizes and the "previous" values would change places.
    const CliResult result =
        RunCli({"--compare", oldFile, "--by-type", "--by-age", "--json", newFile});
    ASSERT_EQ(result.status, 0) << result.err;
    const size_t start = result.out.find(", \"types\"");
    const size_t end = result.out.find(", \"total\"");
    ASSERT_LT(start, end) << result.out;
    // A type or year that the earlier scan lacks is given with "previous" 0, not left out. Years
    // stay in calendar order whatever their growth: 2021 with none comes before 2024 with 70.
    EXPECT_EQ(
        result.out.substr(start, end - start),
        R"(, "types": [)"
        R"({"type": "images", "size": 300, "files": 1, "previous": 100, "previous_files": 1}, )"
        R"({"type": "archives", "size": 70, "files": 1, "previous": 0, "previous_files": 0}, )"
        R"({"type": "logs", "size": 50, "files": 1, "previous": 50, "previous_files": 1}], )"
        R"("ages": [{"year": 2020, "size": 300, "files": 1, "previous": 100, "previous_files": 1}, )"
        R"({"year": 2021, "size": 50, "files": 1, "previous": 50, "previous_files": 1}, )"
        R"({"year": 2024, "size": 70, "files": 1, "previous": 0, "previous_files": 0}])");

    // In the text form the change is the size less the previous one, always signed here: 300 - 100
    // gives +200, and no change is written +0.
    const CliResult text = RunCli({"--compare", oldFile, "--by-type", newFile});
    EXPECT_NE(
        text.out.find("By type:\n300   images   1 file   +200\n 70   archives   1 file   +70\n"
                      " 50   logs   1 file   +0\n"),
        std::string::npos)
        << text.out;
}

// What cannot be asked: no files, more than there is room for, or output beside a saved scan
// written to standard output.
TEST(SpaceCli, MistakesAreNamed)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--largest", "0", "h"}, "--largest: '0' is not a number from 1 to 1000000"},
        {{"--largest", "many", "h"}, "--largest: 'many' is not a number from 1 to 1000000"},
        {{"--by-age", "-o", "-", "h"},
         "--largest, --by-type and --by-age would write to standard output with --output -"},
    };
    // The message is looked for as a part of the error output, so other text may stand around it.
    // The last case gives --by-age alone, yet its message names all three options.
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
}

} // namespace
