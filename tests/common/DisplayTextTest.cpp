// What a server sent, shown on a terminal or in the window: controls never get through.
#include "DisplayText.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayText, ControlCharactersBecomeQuestionMarks)
{
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "htdocs/images", "htdocs/images"},
        {"clear screen", "a\x1b[2Jb", "a?[2Jb"},
        {"set title", "\x1b]0;owned\x07", "?]0;owned?"},
        {"bell, DEL, CR, NUL", std::string("x\x07\x7f\r\0y", 6), "x????y"},
        {"UTF-8 stays", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"C1 CSI in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a?2J"},
        {"C1 CSI byte in Latin-1",
         "caf\xe9\x9b"
         "2J",
         "caf\xe9?2J"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.text), c.shown) << c.what;
}

} // namespace
