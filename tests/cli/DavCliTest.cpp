// orvanta-scan over WebDAV against Apache's mod_dav: the same JSON as over FTP, the login from
// ~/.netrc, a refused login, and a certificate taken only with --trust.
#include "CliRun.h"
#include "DavFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

// The JSON with the folders' paths as below the start folder.
std::string BelowStart(const std::string& json, const std::string& start)
{
    return std::regex_replace(json, std::regex("\"path\": \"" + start), "\"path\": \"/");
}

TEST(DavCli, ApacheGivesTheTreeFtpGives)
{
    TempDir site;
    AddExampleTree(site);
    site.Add("x/name with blanks", 5LL << 30);
    DateLongPast(site); // FTP gives a recent time to the minute only
    ApacheDavOptions options;
    options.password = "davsecret"; // one word, as ~/.netrc takes it
    const auto apache = StartApacheDav(site.Path(), options);
    const auto ftp = StartPyftpd(site.Path());
    if (!apache) GTEST_SKIP() << "Apache (apache2-bin) is not installed";
    const CliResult overFtp = RunCli({ftp->Site(), "--json"});
    ASSERT_EQ(overFtp.status, 0) << overFtp.err;

    const std::string address = "127.0.0.1:" + std::to_string(apache->Port());
    TempDir home;
    std::ofstream(home.Path() + "/.netrc") << "machine 127.0.0.1 login alice password davsecret\n";
    const CliResult overDav =
        RunCli({"dav://" + address + "/dav/", "--json"}, "", ErrTo::File, {"HOME=" + home.Path()});
    ASSERT_EQ(overDav.status, 0) << overDav.err;
    EXPECT_EQ(BelowStart(overDav.out, "/dav/"), overFtp.out);

    const CliResult refused = RunCli({"dav://alice@" + address + "/dav/", "--json"}, "wrong");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The server refused the login: 401 Unauthorized"), std::string::npos)
        << refused.err;
}

TEST(DavCli, ACertificateIsTakenOnlyWithTrust)
{
    TempDir site;
    AddExampleTree(site);
    TestCertificate certificate;
    ApacheDavOptions options;
    options.auth = "digest";
    options.certificate = &certificate;
    const auto apache = StartApacheDav(site.Path(), options);
    if (!apache) GTEST_SKIP() << "Apache (apache2-bin) is not installed";
    const std::string url = "davs://alice@127.0.0.1:" + std::to_string(apache->Port()) + "/dav/";
    const CliResult untrusted = RunCli({url, "--json"}, options.password);
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_NE(untrusted.err.find("--trust " + certificate.Fingerprint()), std::string::npos)
        << untrusted.err;
    const CliResult trusted =
        RunCli({url, "--json", "--trust", certificate.Fingerprint()}, options.password);
    EXPECT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_NE(trusted.out.find(R"("name": "a.txt", "size": 10)"), std::string::npos) << trusted.out;
}

} // namespace
