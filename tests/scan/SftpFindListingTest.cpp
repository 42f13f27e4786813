// The one-command listing without a server: the command keeps any folder name it can quote to
// a literal path, and the reader turns find's records into the sections of "ls -R".
#include "SftpFindListing.h"
#include "ScanFixture.h"
#include "StringOverlapAlarm.h"
#include "TreeListing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// What Command prints when a shell runs it, and its exit status.
std::pair<std::string, int> RunInShell(const char* shell, const std::string& command)
{
    std::string escaped;
    for (const char c : command)
        escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* pipe = popen((std::string(shell) + " -c '" + escaped + "'").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), got);
    return {out, pclose(pipe)};
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// Each folder's entries as the pool takes them: "folder/: name=size ...", a folder's size -1,
// a link's "@", another kind's "?"; "<not read>" when the output is not find's.
std::string SectionsText(const std::string& output)
{
    TTreeListing tree("/start/");
    TFindListingReader reader(tree.Events());
    reader.Feed(output);
    if (!reader.Finish()) return "<not read>";
    const auto sections = tree.Finish();
    if (!sections) return "<no sections>";
    std::string text;
    for (const auto& [folder, section] : *sections) {
        text += (text.empty() ? "" : " | ") + folder.substr(7) + ":";
        for (const TEntry entry : section.Entries)
            text += " " + std::string(entry.Name) + "=" +
                    (entry.Kind == TEntryKind::Folder ? "-1" : std::to_string(entry.Size)) +
                    (entry.Kind == TEntryKind::Link    ? "@"
                     : entry.Kind == TEntryKind::Other ? "?"
                                                       : "");
    }
    return text;
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// The folders and entries as the reader hands them on, in its order: "<folder>:", then
// "name=size" with a link's "@", a time's " t" and a hard link's repeat's " again"; "<not
// read>" when it is not find's. The output is fed in pieces of Piece bytes, all at once by
// default; Taken says which entries the walk takes.
std::vector<std::string> Events(const std::string& output, size_t piece = std::string::npos,
                                std::function<bool(std::string_view, const TEntry&)> taken = {})
{
    std::vector<std::string> events;
    TFindListingReader reader({[&](const std::string& below) { events.push_back(below + ":"); },
                               [&](const TEntry& entry) {
                                   events.push_back(
                                       std::string(entry.Name) + "=" + std::to_string(entry.Size) +
                                       (entry.Kind == TEntryKind::Link ? "@" : "") +
                                       (entry.HasTime ? " t" + std::to_string(entry.Time) : "") +
                                       (entry.HardLinkRepeat ? " again" : ""));
                               },
                               {},
                               std::move(taken)});
    for (size_t at = 0; at < output.size(); at += piece)
        reader.Feed(std::string_view(output).substr(at, piece));
    if (!reader.Finish()) events.push_back("<not read>");
    return events;
}

// One record of find's answer: on device 2049, an entry of one link unless Links says more.
std::string Entry(char type, long long size, const std::string& path,
                  const std::string& target = "", long long inode = 7, int links = 1,
                  long long device = 2049)
{
    return std::string(1, type) + " " + std::to_string(size) + " 1700000000.5 " +
           std::to_string(device) + " " + std::to_string(inode) + " " + std::to_string(links) +
           " " + path + '\0' + target + '\0';
}

std::string Linked(const std::string& path, long long inode, int links, long long device = 2049)
{
    return Entry('f', 10, path, "", inode, links, device);
}

const std::string kMark = std::string(".") + '\0' + '\0';

} // namespace

// Quotes, command substitutions, separators and a leading dash in the start folder and below
// it: the shell runs find on exactly that folder, and nothing else.
TEST(SftpFindListing, CommandListsExactlyTheFolderItNames)
{
    TempDir dir;
    const std::string start = "it's $(touch made) `touch made`; -delete & \"x\" | y/";
    dir.Add(start + "a b.txt", 3);
    dir.Add(start + "-name/$(touch made)", 4);
    dir.Add(start + "empty/");
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        const auto command = FindCommand(dir.Path() + "/" + start);
        ASSERT_TRUE(command);
        // Run where a substitution that ran would leave its file.
        const auto [output, status] = RunInShell(shell, "cd " + dir.Path() + " && " + *command);
        EXPECT_EQ(status, 0) << shell;
        EXPECT_FALSE(fs::exists(dir.Path() + "/made")) << shell;
        EXPECT_EQ(SectionsText(output),
                  ": -name=-1 a b.txt=3 empty=-1 | -name/: $(touch made)=4 | empty/:")
            << shell;
    }
}

// A backslash, "!" or a control character is not literal inside quotes in every login shell.
TEST(SftpFindListing, NamesNoQuotingKeepsAreNotSent)
{
    for (const char* folder : {"/a\\b/", "/a!b/", "/a\nb/", "/a\tb/"})
        EXPECT_FALSE(FindCommand(folder)) << folder;
    const auto relative = FindCommand("-delete");
    ASSERT_TRUE(relative);
    EXPECT_NE(relative->find("find './-delete' "), std::string::npos) << *relative;
}

// find names a folder before what it holds, and the start folder's entries come first; the
// sections of deeper folders follow once find has left them, each folder once.
TEST(SftpFindListing, RecordsBecomeSections)
{
    const std::string output =
        Entry('d', 4096, "x") + Entry('l', 3, "ln", "x/z") + Entry('f', 5000000000, "big") + kMark +
        Entry('d', 4096, "x") + Entry('d', 4096, "x/y") + Entry('f', 1, "x/y/deep") +
        Entry('f', 2, "x/z") + Entry('l', 3, "ln", "x/z") + Entry('f', 5000000000, "big");
    EXPECT_EQ(Events(output),
              (std::vector<std::string>{":", "x=0 t1700000000", "ln -> x/z=3@ t1700000000",
                                        "big=5000000000 t1700000000", "x/y/:", "deep=1 t1700000000",
                                        "x/:", "y=0 t1700000000", "z=2 t1700000000"}));
}

// A file of several links counts once: the first name find prints keeps its size, each later
// one (in the start folder, in the same folder or another, at any depth) is handed on as a
// repeat. An inode is only one file on its own device, and a folder's links are its
// subfolders. However the answer is cut into pieces, the same entries come out.
TEST(SftpFindListing, HardLinksAfterTheFirstNameAreRepeats)
{
    const std::string output =
        Linked("top", 11, 3) + Linked("top again", 11, 3) + Entry('d', 4096, "x", "", 20, 3) +
        kMark + Linked("top", 11, 3) + Linked("top again", 11, 3) +
        Entry('d', 4096, "x", "", 20, 3) + Linked("x/third", 11, 3) + Linked("x/pair", 12, 2) +
        Linked("x/other disk", 12, 2, 2050) + Entry('d', 4096, "x/y", "", 21, 2) +
        Linked("x/y/pair", 12, 2) + Linked("x/once", 13, 2);
    const std::vector<std::string> expected{":",
                                            "top=10 t1700000000",
                                            "top again=10 t1700000000 again",
                                            "x=0 t1700000000",
                                            "x/y/:",
                                            "pair=10 t1700000000 again",
                                            "x/:",
                                            "third=10 t1700000000 again",
                                            "pair=10 t1700000000",
                                            "other disk=10 t1700000000",
                                            "y=0 t1700000000",
                                            "once=10 t1700000000"};
    for (const size_t piece : {size_t(1), size_t(3), size_t(17), std::string::npos})
        EXPECT_EQ(Events(output, piece), expected) << piece;
}

// A name the walk leaves out, or one in a folder it leaves out, is not where its file counts:
// the first name it takes is.
TEST(SftpFindListing, HardLinksCountAtANameTheWalkTakes)
{
    const std::string output = Linked("skipped", 11, 3) + Entry('d', 4096, "x") + kMark +
                               Entry('d', 4096, "x") + Entry('d', 4096, "x/out") +
                               Linked("x/out/deep", 11, 3) + Linked("x/kept", 11, 3);
    const auto taken = [](std::string_view below, const TEntry& entry) {
        return entry.Name != "skipped" && !(below == "x/" && entry.Name == "out");
    };
    const std::vector<std::string> events = Events(output, 5, taken);
    EXPECT_EQ(events, (std::vector<std::string>{":", "skipped=10 t1700000000", "x=0 t1700000000",
                                                "x/out/:", "deep=10 t1700000000", "x/:",
                                                "out=0 t1700000000", "kept=10 t1700000000"}));
}

// Output that the command does not print is no listing, however much of it reads well.
TEST(SftpFindListing, OutputNotOfTheCommandIsRefused)
{
    const struct {
        const char* name;
        std::string output;
    } cases[] = {
        {"no mark between the passes", Entry('f', 1, "a")},
        {"cut inside a record", Entry('f', 1, "a") + kMark + "f 1 0 a"},
        {"a record without its link field", kMark + "f 1 0 a" + '\0'},
        {"a size that is no number", kMark + Entry('f', 0, "a").replace(2, 1, "x")},
        {"a path without a name", kMark + Entry('f', 1, "x/")},
        {"a time that is no number", kMark + Entry('f', 0, "a").replace(4, 1, "?")},
        {"an entry before its folder", kMark + Entry('f', 1, "x/a")},
        {"a start folder entry below it", Entry('f', 1, "x/a") + kMark},
        {"a shell's message", "This account is currently not available.\n"},
        {"an inode that is no number", kMark + Entry('f', 0, "a").replace(22, 1, "x")},
        {"a link count below 0", kMark + Linked("a", 5, -2)},
        {"a record without device, inode and links", kMark + "f 1 1700000000.5 a b" + '\0' + '\0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Events(c.output).back(), "<not read>") << c.name;
}

// An answer without end is refused once it would cost more than the bound, in whatever shape
// it comes, and the reader never holds more than the bound meanwhile; neither does whoever
// keeps the entries handed on.
TEST(SftpFindListing, AnEndlessAnswerIsRefusedWithinTheBound)
{
    constexpr size_t kBound = size_t(4) << 20;
    std::string deepest; // of the nested folders
    long long inode = 0; // of the last file of several links
    const struct {
        const char* name;
        std::string start;                       // fed once
        std::function<std::string()> nextRecord; // then fed again and again
        bool tooLarge;                           // refused as too large, else as not find's answer
    } cases[] = {
        {"one record that never ends", "", [] { return std::string(1000, 'x'); }, false},
        {"the start folder's entries", "", [] { return Entry('f', 1, "name"); }, true},
        {"one folder's entries", kMark + Entry('d', 0, "x"), [] { return Entry('f', 1, "x/n"); },
         true},
        {"folders nested without end", kMark + Entry('d', 0, "a"),
         [&] { return Entry('d', 0, deepest += "/a"); }, true},
        {"files of several links, each its own", "", [&] { return Linked("n", ++inode, 2); }, true},
    };
    for (const auto& c : cases) {
        deepest = "a";
        size_t handedOn = 0;
        TFindListingReader reader(
            {[](const std::string&) {},
             [&](const TEntry& entry) { handedOn += sizeof(TEntry) + entry.Name.size(); },
             {}},
            kBound);
        bool taken = reader.Feed(c.start);
        size_t fed = c.start.size();
        size_t mostHeld = 0;
        while (taken && fed < 64 * kBound) {
            std::string chunk;
            while (chunk.size() < 64 * 1024)
                chunk += c.nextRecord();
            taken = reader.Feed(chunk);
            fed += chunk.size();
            mostHeld = std::max(mostHeld, reader.HeldBytes());
        }
        EXPECT_FALSE(taken) << c.name;
        EXPECT_EQ(reader.TooLarge(), c.tooLarge) << c.name;
        EXPECT_FALSE(reader.Finish()) << c.name;
        EXPECT_LE(mostHeld + handedOn, kBound) << c.name;
    }
}
