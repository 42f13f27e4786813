// The reader of a whole-tree listing ("LIST -R"): which answers it takes, and their sections.
#include "FtpListingParser.h"
#include "TreeListing.h"

#include <gtest/gtest.h>

namespace {

// Answers that do not hold exactly one section per folder are not used.
TEST(RecursiveListingReader, OnlyAnAnswerWithOneSectionPerFolderIsRead)
{
    const auto read = [](std::vector<std::string> lines, const std::string& start = "/") {
        TTreeListing tree(start);
        TRecursiveListingReader reader(start, tree.Events());
        for (const std::string& line : lines)
            reader.Line(line);
        return reader.Finish() ? tree.Finish() : std::nullopt;
    };
    const auto sections = read({"drwxr-xr-x 2 o g 0 Jan 1 2000 x", "",
                                "./x:", "-rw-r--r-- 1 o g 3 Jan 1 2000 a b", "", "/x/y:", ""});
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->size(), 3u);
    EXPECT_EQ(sections->at("/x/").Entries.Count(), 1u);
    EXPECT_EQ(sections->at("/x/y/").Entries.Count(), 0u);
    EXPECT_TRUE(read({".:", "", "sub:"}, "pub/"));
    EXPECT_FALSE(read({"", "./x:", "", "./x:"}));
    EXPECT_FALSE(read({"", "./x:", "f", "", "./x:"}));
    EXPECT_FALSE(read({"a", "", ".:"}));
    EXPECT_FALSE(read({"", "/elsewhere/x:"}, "/pub/"));
    const auto badSize = read({"", "./x:", "-rw-r--r-- 1 owner group Jan 15 10:30 f"});
    ASSERT_TRUE(badSize);
    ASSERT_NE(badSize->at("/x/").Entries.Problem(), nullptr);
    EXPECT_EQ(badSize->at("/x/").Entries.Problem()->UnreadLines, 1u);
}

} // namespace
