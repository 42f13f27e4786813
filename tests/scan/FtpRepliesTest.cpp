// Cutting the control connection's bytes into replies, and the passive-mode port.
#include "FtpReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RepliesOf(TFtpReplyReader& reader)
{
    std::vector<std::string> out;
    while (std::optional<TFtpReply> reply = reader.Next())
        out.push_back(std::to_string(reply->Code) + "|" + reply->Line);
    return out;
}

TEST(FtpReplyReader, CutsRepliesWhereverTheBytesBreak)
{
    // Several replies in one read, a multi-line reply whose inner lines look like codes, a
    // bare LF, text between replies, and a reply split across reads.
    TFtpReplyReader reader;
    reader.Feed("200 Type set\r\n250-First\r\n 250 not the end\r\n226 other code\r\n250 End\n");
    reader.Feed("stray\r\n150 Here");
    EXPECT_EQ(RepliesOf(reader), (std::vector<std::string>{"200|200 Type set", "250|250 End"}));
    EXPECT_EQ(reader.Unread(), 8u);
    reader.Feed(" it comes\r");
    EXPECT_EQ(RepliesOf(reader), std::vector<std::string>{});
    reader.Feed("\n");
    EXPECT_EQ(RepliesOf(reader), std::vector<std::string>{"150|150 Here it comes"});
    EXPECT_EQ(reader.Unread(), 0u);
}

TEST(PassivePort, ReadsThePortAndNothingElse)
{
    struct Case {
        int code;
        const char* line;
        std::optional<int> port;
    };
    const Case cases[] = {
        {229, "229 Entering Extended Passive Mode (|||6446|)", 6446},
        {229, "229 Ok (!!!21!)", 21},
        {229, "229 Entering Extended Passive Mode (|1|127.0.0.1|6446|)", std::nullopt},
        {229, "229 Entering Extended Passive Mode (|||65536|)", std::nullopt},
        {229, "229 Entering Extended Passive Mode (|||0|)", std::nullopt},
        {229, "229 Entering Extended Passive Mode", std::nullopt},
        {227, "227 Entering Passive Mode (10,9,8,7,25,46)", 25 * 256 + 46},
        {227, "227 Entering Passive Mode v2 (10,9,8,7,0,21).", 21},
        {227, "227 =10,9,8,7,4,1", 4 * 256 + 1},
        {227, "227 Entering Passive Mode (10,9,8,7,256,1)", std::nullopt},
        {227, "227 Entering Passive Mode (10,9,8,7,1)", std::nullopt},
        // An overlong number is no field: its last digits must not become the next one.
        {227, "227 Entering Passive Mode (1000000,9,8,7,4,1)", std::nullopt},
        {227, "227 Entering Passive Mode (10,9,8,7,4,1000001)", std::nullopt},
        {229, "229 Entering Extended Passive Mode (|||6553600021|)", std::nullopt},
        {200, "200 (|||6446|)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassivePort(TFtpReply{c.code, c.line}), c.port) << c.line;
}

} // namespace
