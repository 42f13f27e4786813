// The one-command listing without a server: the command keeps any folder name it can quote to
// a literal path, and the reader turns find's records into the sections of "ls -R".
#include "SftpFindListing.h"
#include "RecursiveListing.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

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

std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    TFindListingReader reader([&](std::string_view line) { lines.emplace_back(line); });
    reader.Feed(output);
    if (!reader.Finish()) lines.push_back("<not read>");
    return lines;
}

// Each folder's entries as the pool takes them: "folder/: name=size ...", a folder's size -1.
std::string SectionsText(const std::vector<std::string>& lines)
{
    TRecursiveListingReader reader("/start/");
    for (const std::string& line : lines)
        reader.Line(line);
    const auto sections = reader.Finish();
    if (!sections) return "<no sections>";
    std::string text;
    for (const auto& [folder, section] : *sections) {
        text += (text.empty() ? "" : " | ") + folder.substr(7) + ":";
        for (const auto item : section.Entries)
            text += " " + std::string(item.Name) + "=" + std::to_string(item.Value);
    }
    return text;
}

std::string Entry(char type, long long size, const std::string& path,
                  const std::string& target = "")
{
    return std::string(1, type) + " " + std::to_string(size) + " " + path + '\0' + target + '\0';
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
        EXPECT_EQ(SectionsText(Lines(output)),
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
    EXPECT_EQ(Lines(output),
              (std::vector<std::string>{".:", "drwxr-xr-x 1 - - 0 Jan 1 1970 x",
                                        "lrwxrwxrwx 1 - - 3 Jan 1 1970 ln -> x/z",
                                        "-rw-r--r-- 1 - - 5000000000 Jan 1 1970 big", "",
                                        "./x/y:", "-rw-r--r-- 1 - - 1 Jan 1 1970 deep", "",
                                        "./x:", "drwxr-xr-x 1 - - 0 Jan 1 1970 y",
                                        "-rw-r--r-- 1 - - 2 Jan 1 1970 z"}));
}

// Output that the command does not print is no listing, however much of it reads well.
TEST(SftpFindListing, OutputNotOfTheCommandIsRefused)
{
    const struct {
        const char* name;
        std::string output;
    } cases[] = {
        {"no mark between the passes", Entry('f', 1, "a")},
        {"cut inside a record", Entry('f', 1, "a") + kMark + "f 1 a"},
        {"a record without its link field", kMark + "f 1 a" + '\0'},
        {"a size that is no number", kMark + Entry('f', 0, "a").replace(2, 1, "x")},
        {"an entry before its folder", kMark + Entry('f', 1, "x/a")},
        {"a start folder entry below it", Entry('f', 1, "x/a") + kMark},
        {"a shell's message", "This account is currently not available.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.output).back(), "<not read>") << c.name;
}
