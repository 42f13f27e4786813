// What the FTP client lets reach a URL or a command: host names, line ends, control characters
// and lengths.
#include "FtpAddress.h"
#include "FtpError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FtpClientRules, HostsAsTheUrlTakesThem)
{
    EXPECT_EQ(UrlHost("ftp.example-1.com"), "ftp.example-1.com");
    EXPECT_EQ(UrlHost("::1"), "[::1]");
    for (const char* bad : {"", "h/x", "h@x", "h x", "::g"})
        EXPECT_THROW(UrlHost(bad), EFtpError) << bad;
}

TEST(FtpClientRules, TextsThatGoIntoACommand)
{
    using namespace std::string_literals;
    for (const std::string& bad : {"a\rb"s, "a\nb"s, "a\0b"s, std::string(4097, 'x')})
        EXPECT_THROW(CheckCommandText("The user name", bad), EFtpError) << bad.size();
    EXPECT_NO_THROW(CheckCommandText("The user name", std::string(4096, 'x')));
    EXPECT_TRUE(IsSendableName("caf\xC3\xA9 and blanks"));
    EXPECT_FALSE(IsSendableName("a\tb"));
    EXPECT_FALSE(IsSendableName("a\x7F"));
}

} // namespace
