// SPDX-License-Identifier: GPL-3.0-or-later
// Saved scans: a tree written in ncdu's export format reads back as the same tree, ncdu's own
// exports read as a scan would have built them, and files that are not exports are refused.
#include "SavedScan.h"
#include "MemorySite.h"
#include "ScanFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string File(const char* name, long long size)
{
    return "-rw-r--r-- 1 o g " + std::to_string(size) + " Jan 1 2000 " + name;
}

std::string Folder(const char* name)
{
    return std::string("drwxr-xr-x 2 o g 0 Jan 1 2000 ") + name;
}

// Scans the memory site given as {"/path/": [lines...] or "refusal"}.
std::string Saved(const TFolderList& root, double clusterSize = 4096)
{
    std::ostringstream out;
    WriteSavedScan(out, root, {"orvanta-test", "9.8.7", 1700000000, clusterSize});
    return out.str();
}

std::string ReadBack(const std::string& json, TFolderList& root)
{
    ReadSavedScan(QByteArray::fromStdString(json), root);
    EXPECT_EQ(InvariantViolation(root), "");
    return TreeText(root);
}

std::string Compact(const QJsonValue& value)
{
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact).toStdString();
}

std::string Quoted(const std::string& text)
{
    return QJsonDocument(QJsonArray{QString::fromStdString(text)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

std::string Script(const std::vector<std::pair<std::string, std::vector<std::string>>>& folders)
{
    std::string script = R"({"folders": {)";
    for (const auto& [path, lines] : folders) {
        if (script.back() != '{') script += ", ";
        script += Quoted(path) + R"(: {"lines": [)";
        for (const std::string& line : lines)
            script += (&line == &lines.front() ? "" : ", ") + Quoted(line);
        script += "]}";
    }
    return script + "}}";
}

// ncdu's export of Folder, made with Options, from no terminal.
std::string NcduExport(const std::string& folder, const std::string& options = "-0")
{
    const TempDir out;
    const std::string file = out.Path() + "/export.json";
    const std::string command =
        "ncdu " + options + " -o '" + file + "' '" + folder + "' </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadWholeFile(file);
}

// What ncdu writes back of the saved scan Json once it has read it. ncdu ends well even on a
// file it cannot read: what it wrote back tells.
std::string NcduReadBack(const std::string& json)
{
    const TempDir dir;
    std::ofstream(dir.Path() + "/in.json") << json;
    const std::string command = "ncdu -0 -f '" + dir.Path() + "/in.json' -o '" + dir.Path() +
                                "/out.json' </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadWholeFile(dir.Path() + "/out.json");
}

// Names with blanks at either end, quotes, backslashes and letters beyond ASCII, a size
// above 4 GiB, a link (a file as its listing shows it), an empty folder and some depth.
TEST(SavedScan, ATreeReadsBackAsItWasScanned)
{
    TFolderList scanned(nullptr, "");
    ScanMemorySite(
        Script({{"/",
                 {Folder("pub"), Folder("Übung mit Leerzeichen"), File("big.iso", 5'000'000'000),
                  File(" leading blank ", 7), File(R"(say "hi"\now)", 5),
                  "lrwxrwxrwx 1 o g 4 Jan 1 2000 ln -> pub"}},
                {"/pub/", {Folder("empty"), File("b.txt", 20), File("A.txt", 10)}},
                {"/pub/empty/", {}},
                {"/Übung mit Leerzeichen/", {File("x", 1)}}}),
        scanned);
    ASSERT_EQ(scanned.FileCount, 7);
    const std::string json = Saved(scanned, 1000);

    TFolderList loaded(nullptr, "");
    EXPECT_EQ(ReadBack(json, loaded), TreeText(scanned));
    EXPECT_EQ(loaded.Total, scanned.Total);
    EXPECT_EQ(loaded.Path(), "/");

    // The header, the root's info, and a file's disk size with half a cluster on top.
    const QJsonArray top = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0].toInt(), 1);
    EXPECT_EQ(top[1].toInt(), 2);
    // Qt writes an object's keys in alphabetical order.
    EXPECT_EQ(Compact(top[2]),
              R"({"progname":"orvanta-test","progver":"9.8.7","timestamp":1700000000})");
    const QJsonArray tree = top[3].toArray();
    EXPECT_EQ(Compact(tree[0]), R"({"asize":0,"dsize":0,"name":"/"})");
    // Every entry keeps the time its listing gave (2000-01-01), a link its kind.
    EXPECT_EQ(Compact(tree[1]),
              R"({"asize":7,"dsize":507,"mtime":946684800,"name":" leading blank "})");
    EXPECT_EQ(Compact(tree[2]),
              R"({"asize":5000000000,"dsize":5000000500,"mtime":946684800,"name":"big.iso"})");
    EXPECT_EQ(Compact(tree[3]), R"({"asize":4,"dsize":504,"mode":41471,"mtime":946684800,)"
                                R"("name":"ln -> pub","notreg":true})");
    EXPECT_EQ(Compact(tree[4].toArray()[0]),
              R"({"asize":0,"dsize":0,"mtime":946684800,"name":"pub"})");
}

// A refused folder and one with a line that could not be read are both "read_error"; read
// back, the first has no entries and the saved scan's refusal, the second keeps its entries.
TEST(SavedScan, FoldersNotReadWholeStayMarked)
{
    TFolderList scanned(nullptr, "");
    ScanMemorySite(R"({"folders": {
        "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 private", "drwxr-xr-x 2 o g 0 Jan 1 2000 odd"]},
        "/private/": {"list": "550 Permission denied"},
        "/odd/": {"lines": ["-rw-r--r-- 1 o g big Jan 1 2000 f", "-rw-r--r-- 1 o g 4 Jan 1 2000 g"]}}})",
                   scanned);
    ASSERT_EQ(TreeText(scanned), "/odd=4/1<1 unread>[..=0/0 g=4/1] "
                                 "/private=0/0<550 Permission denied>[..=0/0]");

    TFolderList loaded(nullptr, "");
    EXPECT_EQ(ReadBack(Saved(scanned), loaded), "/odd=4/1<1 unread>[..=0/0 g=4/1] /private=0/0<" +
                                                    std::string(kSavedReadError) + ">[..=0/0]");
}

// A tree as deep as a scan goes (the folder below the last level marked "too deep") is written
// without recursion and read back whole; a file nested deeper than the JSON reader takes is an
// error, not a crash.
TEST(SavedScan, DepthIsBounded)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> chain;
    std::string path = "/";
    for (size_t depth = 0; depth <= kMaxFolderDepth + 5; ++depth, path += "d/")
        chain.push_back({path, {Folder("d"), File("f", 1)}});
    TFolderList scanned(nullptr, "");
    ScanMemorySite(Script(chain), scanned);
    ASSERT_EQ(scanned.FolderCount, static_cast<int32_t>(kMaxFolderDepth + 1));

    // Read back, the walk marks the folder below the last level itself, as the scan did.
    TFolderList loaded(nullptr, "");
    EXPECT_EQ(ReadBack(Saved(scanned), loaded), TreeText(scanned));

    std::string deeper = R"([1, 2, {}, [{"name": "/"})";
    for (int i = 0; i < 1100; ++i)
        deeper += R"(, [{"name": "d"})";
    deeper += std::string(1101, ']') + "]";
    try {
        ReadSavedScan(QByteArray::fromStdString(deeper), loaded);
        ADD_FAILURE() << "a file nested 1,100 levels deep was read";
    } catch (const ESavedScanError& error) {
        EXPECT_NE(std::string(error.what()).find("deeply nested"), std::string::npos)
            << error.what();
    }
}

// Files that are not exports are refused with the reason; elements that are no entry are
// counted as unreadable, as a scan counts a listing's unreadable lines. A name is kept as
// written, a line end in it too.
TEST(SavedScan, OddFiles)
{
    const struct {
        const char* name;
        const char* json;
        const char* error; // or the tree, with the root's unread lines
        const char* tree = "";
        uint32_t rootUnread = 0;
    } cases[] = {
        {"not JSON", "[1, 2, {}, [", "not a saved scan: "},
        {"another major version", R"([2, 0, {}, [{"name": "/"}]])", "format version 2"},
        {"no tree", R"([1, 2, {}])", "no [major, minor, metadata, tree] array"},
        {"a nameless root", R"([1, 2, {}, [{"asize": 1}]])", "its top folder has no name"},
        {"elements that are no entry",
         R"([1, 2, {}, [{"name": "/"}, 5, {"name": "a\nb", "asize": 1}, {"asize": 3},
             {"name": "ok", "asize": 2}]])",
         nullptr, "a\nb=1/1 ok=2/1", 2},
        {"a folder read in part",
         R"([1, 2, {}, [{"name": "/srv"}, [{"name": "part", "read_error": true},
             {"name": "f", "asize": 3}]]])",
         nullptr, "/part=3/1<1 unread>[..=0/0 f=3/1]"},
        // As in a listing, a name given twice is read once and the repeat counted.
        {"two folders of one name",
         R"([1, 2, {}, [{"name": "/"}, [{"name": "d"}, {"name": "x", "asize": 1}], [{"name": "d"}]]])",
         nullptr, "/d=1/1[..=0/0 x=1/1]", 1},
        // Sizes no file has, refused where they stand rather than read as 0.
        {"a negative size", R"([1, 2, {}, [{"name": "/srv"}, {"name": "a", "asize": -5}]])",
         "/srv/a: asize -5 is not a size"},
        {"a size above 2^63",
         R"([1, 2, {}, [{"name": "/"}, [{"name": "d"}, {"name": "f", "asize": 9223372036854775808}]]])",
         "/d/f: asize 92233720368547"}, // as near as a double holds it
        {"a fraction of a byte", R"([1, 2, {}, [{"name": "/"}, {"name": "f", "dsize": 1.5}]])",
         "/f: dsize 1.5 is not a size"},
        {"a size as text", R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": "12"}]])",
         R"(/f: asize "12" is not a size)"},
        {"a size that is null", R"([1, 2, {}, [{"name": "/"}, [{"name": "d", "asize": null}]]])",
         "/d: asize null is not a size"},
        {"the top folder's size", R"([1, 2, {}, [{"name": "/srv", "dsize": -4096}]])",
         "/srv: dsize -4096 is not a size"},
        // The largest size is taken, and bounded as the walk bounds a listed one (2^56 - 1).
        {"the largest size there is",
         R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 9223372036854775807, "dsize": 0}]])",
         nullptr, "f=7.20576e+16/1"},
        // A folder that names its own folder or the one above would fold into another.
        {"a folder named ..",
         R"([1, 2, {}, [{"name": "/srv"}, [{"name": "a"}, [{"name": ".."}, {"name": "x"}]]]])",
         "/srv/a/..: a folder cannot be named .."},
        {"a folder named .", R"([1, 2, {}, [{"name": "/"}, [{"name": "."}]]])",
         "/.: a folder cannot be named ."},
        {"a file named ..", R"([1, 2, {}, [{"name": "/"}, {"name": "..", "asize": 1}]])",
         "/..: a file cannot be named .."},
        // Arrays that are no folder are passed over whole, and what follows them is read.
        {"arrays that are no folder",
         R"([1, 2, {}, [{"name": "/"}, [], [5, [{"name": "x"}]], [{"asize": 1}, {"name": "y"}],
             {"name": "after", "asize": 4}]])",
         nullptr, "after=4/1", 3},
        {"escapes and a character beyond 16 bits",
         R"([1, 2, {}, [{"name": "/"}, {"name": "\u00fc\/\ud83d\ude00", "asize": 1}]])", nullptr,
         "\u00fc/\U0001F600=1/1"},
        {"text that is not UTF-8", "[1, 2, {}, [{\"name\": \"/\"}, {\"name\": \"\xff\"}]]",
         "not a saved scan: a string that is not UTF-8"},
        {"text after the end", R"([1, 2, {}, [{"name": "/"}]] [])",
         "not a saved scan: text after the end"},
        {"a number JSON has not", R"([1, 2, {}, [{"name": "/"}, {"name": "f", "asize": 01}]])",
         "not a saved scan: "},
        // Every entry is checked, also in a folder the walk never enters.
        {"a bad size in a folder never entered",
         R"([1, 2, {}, [{"name": "/"}, [{"name": "a/b"}, {"name": "f", "asize": -1}]]])",
         "/a/b/f: asize -1 is not a size"},
        // Nothing was read of the top folder: there is no tree, as a scan of it has none.
        {"a top folder not read", R"([1, 2, {}, [{"name": "/srv", "read_error": true}]])",
         "The start folder /srv/ could not be read"},
    };
    for (const auto& c : cases) {
        TFolderList loaded(nullptr, "");
        if (c.error) {
            try {
                ReadSavedScan(c.json, loaded);
                ADD_FAILURE() << c.name << ": read";
            } catch (const ESavedScanError& error) {
                EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                    << c.name << ": " << error.what();
            }
            continue;
        }
        EXPECT_EQ(ReadBack(c.json, loaded), c.tree) << c.name;
        const TReadError* trouble = loaded.ReadError();
        EXPECT_EQ(trouble ? trouble->UnreadLines : 0, c.rootUnread) << c.name;
    }
}

// A file many times the reader's buffer, its names and numbers cut at every place a buffer can
// end, reads back whole and written back the same.
TEST(SavedScan, ALargeFileReadsWhole)
{
    std::string json = R"([1, 2, {}, [{"name": "/"})";
    for (int folder = 0; folder < 200; ++folder) {
        json += R"(, [{"name": "d\u00e9)" + std::to_string(folder) + R"("})";
        for (int file = 0; file < 100; ++file)
            json += R"(, {"name": "f\"le)" + std::to_string(file) + R"(", "asize": )" +
                    std::to_string(folder * 1000 + file) + R"(, "mtime": 1700000000})";
        json += "]";
    }
    json += "]]";
    ASSERT_GT(json.size(), 10u * 64 * 1024);
    TFolderList loaded(nullptr, "");
    const std::string tree = ReadBack(json, loaded);
    EXPECT_EQ(loaded.FileCount, 20000);
    EXPECT_EQ(loaded.FolderCount, 200);
    EXPECT_EQ(loaded.Total, 100.0 * 1000 * 199 * 200 / 2 + 200.0 * 99 * 100 / 2);
    TFolderList again(nullptr, "");
    EXPECT_EQ(ReadBack(Saved(loaded), again), tree);
}

// ncdu's export of a folder on this machine: its files and links as files, sorted as a scan
// sorts them, the folders' own sizes left out of the totals.
TEST(SavedScan, ReadsWhatNcduExports)
{
    TempDir dir;
    dir.Add("a", 5);
    dir.Add("Sub/b", 5000);
    dir.Add("Sub/deeper/c", 1);
    dir.Add("empty/");
    std::filesystem::create_symlink("a", dir.Path() + "/ln");
    const std::string json = NcduExport(dir.Path());

    TFolderList loaded(nullptr, "");
    EXPECT_EQ(ReadBack(json, loaded), "a=5/1 /empty=0/0[..=0/0] ln=1/1 "
                                      "/Sub=5001/2[..=0/0 b=5000/1 /deeper=1/1[..=0/0 c=1/1]]");
    EXPECT_EQ(loaded.Path(), std::filesystem::canonical(dir.Path()).string() + "/");
    EXPECT_EQ(loaded.Total, 5007);
    EXPECT_EQ(loaded.FileCount, 4);
    EXPECT_EQ(loaded.FolderCount, 3);
}

// Each entry's kind and time, and the root's name, as ncdu wrote them survive a read and a
// write back: a link stays a link (an entry not regular, with the link's mode where the
// export has modes), a regular file named "a -> b" stays a file, and "/site" stays "/site".
TEST(SavedScan, KindsTimesAndTheRootNameSurviveARoundTrip)
{
    TempDir dir;
    dir.Add("a", 5);
    dir.Add("a -> b", 2);
    dir.Add("Sub/c", 1);
    std::filesystem::create_symlink("a", dir.Path() + "/ln");
    const std::filesystem::file_time_type old = std::filesystem::file_time_type::clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(946684800))); // 2000-01-01
    std::filesystem::last_write_time(dir.Path() + "/a", old);
    const std::string site = std::filesystem::canonical(dir.Path()).string();
    const struct {
        const char* options;
        TEntryKind link;
        bool times;
    } exports[] = {{"-0", TEntryKind::Other, false}, {"-0 -e", TEntryKind::Link, true}};
    for (const auto& e : exports) {
        const std::string json = NcduExport(site, e.options);

        TFolderList loaded(nullptr, "");
        const std::string tree = ReadBack(json, loaded);
        TFolderList again(nullptr, "");
        EXPECT_EQ(ReadBack(Saved(loaded), again), tree) << e.options;
        for (const TFolderList* list : {&loaded, &again}) {
            EXPECT_EQ(list->RootName(), site) << e.options;
            ASSERT_EQ(list->Count(), 4u) << tree;
            const auto kindOf = [&](std::string_view name) {
                for (size_t i = 0; i < list->Count(); ++i)
                    if (list->Strings(i) == name) return list->Objects(i)->Kind;
                ADD_FAILURE() << name << " is not in " << tree;
                return TEntryKind::Other;
            };
            EXPECT_EQ(kindOf("a"), TEntryKind::File) << e.options;
            EXPECT_EQ(kindOf("a -> b"), TEntryKind::File) << e.options;
            EXPECT_EQ(kindOf("ln"), e.link) << e.options;
            EXPECT_EQ(kindOf("/Sub"), TEntryKind::Folder) << e.options;
            const TFolderData& a = *list->Objects(0);
            ASSERT_EQ(list->Strings(0), "a");
            EXPECT_EQ(a.HasTime(), e.times) << e.options;
            EXPECT_EQ(a.HasTime() ? a.Time() : 946684800u, 946684800u) << e.options;
        }
    }
}

// ncdu exports a file of several links at each name with its inode ("hlnkc", "ino", the device
// given once at the top): it reads back counted once, the names after the first kept as marked
// repeats. Written back, a repeat keeps its mark and takes no room on disk, and ncdu reads the
// file with the repeats as empty files, so that its total is the scan's.
TEST(SavedScan, HardLinksCountOnceAndKeepTheirMark)
{
    TempDir dir;
    AddHardLinkedTree(dir);
    const std::string json = NcduExport(dir.Path());
    ASSERT_NE(json.find(R"("hlnkc":true)"), std::string::npos) << json;

    TFolderList loaded(nullptr, "");
    const std::string tree = ReadBack(json, loaded);
    EXPECT_EQ(loaded.Total, 1207) << tree;
    EXPECT_EQ(loaded.FileCount, 3) << tree;
    // Which name counts is the one ncdu wrote first; each file has one name that counts.
    const std::vector<std::string> repeats = HardLinkRepeats(loaded);
    ASSERT_EQ(repeats.size(), 3u) << tree;
    const auto marked = [&](const std::string& name) {
        return std::count(repeats.begin(), repeats.end(), name);
    };
    EXPECT_EQ(marked("/three") + marked("/three again") + marked("/d2/three"), 2) << tree;
    EXPECT_EQ(marked("/d1/two") + marked("/d2/two"), 1) << tree;

    const std::string saved = Saved(loaded);
    EXPECT_NE(saved.find(R"("asize": 0, "dsize": 0, "hardlink": true})"), std::string::npos)
        << saved;
    TFolderList again(nullptr, "");
    EXPECT_EQ(ReadBack(saved, again), tree);
    EXPECT_EQ(HardLinkRepeats(again), repeats);

    const std::string written = NcduReadBack(saved);
    TFolderList fromNcdu(nullptr, "");
    ReadBack(written, fromNcdu);
    EXPECT_EQ(fromNcdu.Total, 1207) << written;
}

} // namespace

namespace {

// What the site said of the account's space goes with the scan, in the header's "quota",
// and ncdu reads such a file as any other.
TEST(SavedScan, TheQuotaSurvivesARoundTripAndNcduPassesOverIt)
{
    TFolderList root(nullptr, "");
    ScanMemorySite(Script({{"/", {File("a", 10)}}}), root);
    TSavedScanHeader header{"orvanta-test", "9.8.7", 1700000000};
    header.Quota = TSiteQuota{3000, 10485760, 10482760, "SITE QUOTA"};
    std::ostringstream out;
    WriteSavedScan(out, root, header);
    EXPECT_NE(out.str().find(R"("quota": {"used": 3000, "limit": 10485760, "free": 10482760, )"
                             R"("source": "SITE QUOTA"})"),
              std::string::npos)
        << out.str();

    TFolderList loaded(nullptr, "");
    const std::optional<TSiteQuota> quota =
        ReadSavedScan(QByteArray::fromStdString(out.str()), loaded);
    ASSERT_TRUE(quota);
    EXPECT_EQ(quota->Used, 3000);
    EXPECT_EQ(quota->Limit, 10485760);
    EXPECT_EQ(quota->Free, 10482760);
    EXPECT_EQ(quota->Source, "SITE QUOTA");
    EXPECT_EQ(TreeText(loaded), TreeText(root));

    const std::string again = NcduReadBack(out.str());
    EXPECT_NE(again.find(R"({"name":"a","asize":10)"), std::string::npos) << again;
}

// A header without a quota (older files, ncdu's) or with one that is not what a scan writes
// gives none; the tree reads all the same.
TEST(SavedScan, AQuotaOutOfFormIsPassedOver)
{
    const struct {
        const char* what;
        const char* header;
        bool kept;
    } cases[] = {
        {"none", R"({"progname": "ncdu", "progver": "1.18", "timestamp": 1})", false},
        {"the bytes free alone", R"({"quota": {"free": 4096, "source": "AVBL"}})", true},
        {"a fraction", R"({"quota": {"used": 1.5, "source": "quota"}})", false},
        {"negative", R"({"quota": {"used": -1, "limit": 10, "source": "quota"}})", false},
        {"a figure as text", R"({"quota": {"used": "3000", "source": "quota"}})", false},
        {"beyond 64 bits", R"({"quota": {"used": 1e30, "source": "quota"}})", false},
        {"a source no scan reads", R"({"quota": {"used": 1, "source": "\u001b[2J"}})", false},
        {"no source", R"({"quota": {"used": 1}})", false},
        {"no figure", R"({"quota": {"source": "cpanel"}})", false},
        {"not an object", R"({"quota": [3000, 10000]})", false},
        {"a header that is no object", R"("orvanta")", false},
    };
    for (const auto& c : cases) {
        const std::string json = std::string("[1, 2, ") + c.header +
                                 R"(, [{"name": "/srv"}, {"name": "a", "asize": 7}]])";
        TFolderList root(nullptr, "");
        std::optional<TSiteQuota> quota;
        ASSERT_NO_THROW(quota = ReadSavedScan(QByteArray(json.c_str()), root)) << c.what;
        EXPECT_EQ(quota.has_value(), c.kept) << c.what;
        EXPECT_EQ(root.Total, 7) << c.what;
    }
}

} // namespace
