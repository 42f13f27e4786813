// Reading the SFTP replies a listing takes: names with the attribute fields a server may send or
// leave out, and replies cut short.
#include "SftpPackets.h"

#include <gtest/gtest.h>

namespace {

std::string U32(uint32_t value)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    return out;
}

std::string U64(uint64_t value) { return U32(static_cast<uint32_t>(value >> 32)) + U32(value); }

std::string Name(const std::string& name, const std::string& longName, const std::string& attrs)
{
    return SftpString(name) + SftpString(longName) + attrs;
}

} // namespace

// Size, owners, permissions, times and extensions each follow only where their flag says so;
// without permissions the long name's first letter gives the type.
TEST(SftpPackets, NamesTakeTheFieldsTheirFlagsName)
{
    const std::string everything = U32(0x8000000F) + U64(5000000000) + U32(0) + U32(0) +
                                   U32(0100644) + U32(1) + U32(2) + U32(1) + SftpString("k") +
                                   SftpString("v");
    const std::string body =
        U32(5) + Name("big", "-rw-r--r-- 1 u g 5000000000 Jan 1 big", everything) +
        Name("dir", "drwxr-xr-x ...", U32(0x4) + U32(0040755)) +
        Name("ln", "lrwxrwxrwx ...", U32(0x5) + U64(7) + U32(0120777)) +
        Name("bare dir", "d?", U32(0)) + Name("no long name", "", U32(0x1) + U64(3));
    const auto names = ReadNames(body);
    ASSERT_TRUE(names);
    std::string text;
    for (const TSftpEntry& entry : *names)
        text += entry.Name + "=" + std::to_string(entry.Size) + "/" +
                std::to_string(static_cast<int>(entry.Kind)) + " ";
    EXPECT_EQ(text, "big=5000000000/0 dir=0/1 ln=7/2 bare dir=0/1 no long name=3/0 ");
}

TEST(SftpPackets, RepliesCutShortAreNotRead)
{
    const std::string whole = U32(1) + Name("a", "-", U32(0x1) + U64(3));
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(ReadNames(whole.substr(0, size))) << size;
    EXPECT_TRUE(ReadNames(whole));
    EXPECT_FALSE(ReadNames(U32(2) + Name("a", "-", U32(0))));
    EXPECT_FALSE(ReadHandle(U32(4) + "ab"));
    EXPECT_FALSE(ReadStatus("ab"));
    const auto bare = ReadStatus(U32(3));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Code, 3u);
    EXPECT_EQ(ReadStatus(U32(3) + SftpString("Permission denied") + SftpString(""))->Message,
              "Permission denied");
}
