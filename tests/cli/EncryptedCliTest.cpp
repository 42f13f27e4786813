// orvanta-scan on sftp://, ftpes:// and ftps:// sites: the URL's user, port and folder, --key
// and --trust, the ssh files of $HOME, and the same JSON as the same folder served over plain
// FTP.
#include "CliRun.h"
#include "SshdFixture.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <regex>
#include <unistd.h>

namespace {

// Where each protocol starts differs, and what it says of the space; what is below does not.
std::string WithoutPaths(const std::string& json)
{
    const std::string paths = std::regex_replace(json, std::regex(R"("path": "[^"]*", )"), "");
    return std::regex_replace(paths, std::regex(R"("quota": \{[^}]*\}, )"), "");
}

} // namespace

TEST(SftpCli, UrlScansTheFolderOnceItsKeyIsTrusted)
{
    TempDir site;
    AddExampleTree(site);
    site.Add("x/name with blanks", 6LL << 30);
    DateLongPast(site);
    SshdServer sshd;
    const TSftpLogin login = sshd.Login();
    const std::string url =
        "sftp://" + login.User + "@127.0.0.1:" + std::to_string(login.Port) + site.Path() + "/";
    const CliResult unknown = RunCli({url, "--key", login.KeyFile, "--json"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("--trust " + sshd.Fingerprint()), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    const CliResult trusted =
        RunCli({url, "--key", login.KeyFile, "--trust", sshd.Fingerprint(), "--json"});
    EXPECT_EQ(trusted.status, 0) << trusted.err;
    auto ftp = StartPyftpd(site.Path(), "tester", "secret");
    const CliResult overFtp = RunCli({ftp->Site(), "--user", "tester", "--json"}, "secret");
    EXPECT_EQ(overFtp.status, 0) << overFtp.err;
    EXPECT_NE(overFtp.out.find("\"size\": 6442450944"), std::string::npos) << overFtp.out;
    EXPECT_EQ(WithoutPaths(trusted.out), WithoutPaths(overFtp.out));
    // OpenSSH's server tells the size of the file system the site is on, as statvfs does here.
    const std::string size = std::to_string(std::filesystem::space(site.Path()).capacity);
    EXPECT_NE(trusted.out.find(R"("limit": )" + size + R"(, "free": )"), std::string::npos)
        << trusted.out;
    EXPECT_NE(trusted.out.find(R"("source": "statvfs"})"), std::string::npos) << trusted.out;
}

// Without --key, the keys and known_hosts are those of $HOME/.ssh, where ~/.netrc is read too,
// not of the password file's home folder.
TEST(SftpCli, SshFilesComeFromHome)
{
    TempDir site;
    AddExampleTree(site);
    SshdServer sshd;
    const TSftpLogin login = sshd.Login();
    TempDir home;
    const std::filesystem::path ssh = home.Path() + "/.ssh";
    std::filesystem::create_directories(ssh);
    std::filesystem::copy_file(login.KeyFile, ssh / "id_ed25519");
    std::filesystem::permissions(ssh / "id_ed25519", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
    std::filesystem::copy_file(login.KnownHostsFile, ssh / "known_hosts");
    ASSERT_NE(home.Path(), getpwuid(getuid())->pw_dir);
    const std::string url =
        "sftp://" + login.User + "@127.0.0.1:" + std::to_string(login.Port) + site.Path() + "/";
    const CliResult result = RunCli({url, "--json"}, "", ErrTo::File, {"HOME=" + home.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(R"("name": "a.txt", "size": 10)"), std::string::npos) << result.out;
}

// What only one protocol has is refused for the other, a password never stands in a URL, and
// the control panel is asked over https alone.
TEST(SftpCli, OptionsOfTheOtherProtocolAreRefused)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"sftp://u@h/x", "--proxy", "p"}, "--proxy is for plain FTP sites"},
        {{"ftpes://u@h/x", "--proxy", "p"}, "--proxy is for plain FTP sites"},
        {{"ftps://h/x", "--key", "k"}, "--key is for SFTP sites"},
        {{"h:2121", "--trust", "SHA256:x"}, "--trust is for SFTP, FTPS, davs:// and S3 sites"},
        {{"dav://h/", "--trust", "SHA256:x"}, "--trust is for SFTP, FTPS, davs:// and S3 sites"},
        {{"sftp://u:secret@h/x"}, "give it in ORVANTA_PASSWORD"},
        {{"sftp://u@h/x", "--trust", "ab:cd"}, "is not a fingerprint"},
        // The panel gets the login over https alone, and is a site's, not a saved scan's.
        {{"h", "--cpanel-url", "http://h:2082"}, "is not an https:// address"},
        {{"--cpanel", "-f", "saved.json"}, "--cpanel asks a site's panel"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 2) << c.args[0];
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("secret"), std::string::npos) << result.err;
    }
}

// One folder over ftp://, ftpes://, ftps:// and sftp:// is one JSON; a certificate that is not
// trusted is refused with the --trust that accepts it.
TEST(FtpsCli, EveryProtocolGivesTheSameJson)
{
    TempDir site;
    AddExampleTree(site);
    site.Add("x/name with blanks", 5LL << 30);
    DateLongPast(site);
    TestCertificate certificate;
    auto pure = StartPureFtpdTls(site.Path(), "tester", "secret", certificate, true);
    auto implicit = StartVsftpdTls(site.Path(), certificate, true);
    if (!pure || !implicit) GTEST_SKIP() << "pure-ftpd and vsftpd run only as root";
    const std::string pureAddress = pure->Site(), implicitAddress = implicit->Site();
    const CliResult overFtp = RunCli({"ftp://tester@" + pureAddress + "/", "--json"}, "secret");
    ASSERT_EQ(overFtp.status, 0) << overFtp.err;
    EXPECT_NE(overFtp.out.find("\"size\": 5368709120"), std::string::npos) << overFtp.out;

    const std::string explicitUrl = "ftpes://tester@" + pureAddress + "/";
    const CliResult untrusted = RunCli({explicitUrl, "--json"}, "secret");
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_NE(untrusted.err.find("--trust " + certificate.Fingerprint()), std::string::npos)
        << untrusted.err;
    EXPECT_EQ(untrusted.out, "");

    const CliResult overFtpes =
        RunCli({explicitUrl, "--json", "--trust", certificate.Fingerprint()}, "secret");
    EXPECT_EQ(overFtpes.status, 0) << overFtpes.err;
    EXPECT_EQ(overFtpes.out, overFtp.out);
    const CliResult overFtps =
        RunCli({"ftps://" + implicitAddress + "/", "--json", "--trust", certificate.Fingerprint()});
    EXPECT_EQ(overFtps.status, 0) << overFtps.err;
    EXPECT_EQ(overFtps.out, overFtp.out);

    SshdServer sshd;
    const TSftpLogin login = sshd.Login();
    const CliResult overSftp = RunCli(
        {"sftp://" + login.User + "@127.0.0.1:" + std::to_string(login.Port) + site.Path() + "/",
         "--key", login.KeyFile, "--trust", sshd.Fingerprint(), "--json"});
    EXPECT_EQ(overSftp.status, 0) << overSftp.err;
    EXPECT_EQ(WithoutPaths(overSftp.out), WithoutPaths(overFtp.out));
}

// A certificate that an authority the system trusts issued for the host needs no --trust; one
// it issued for another name is refused as such, and without the authority every one is.
TEST(FtpsCli, AnAuthorityVouchesForTheNameItIssuedTheCertificateFor)
{
    TempDir site;
    AddExampleTree(site);
    TestAuthority authority;
    const struct {
        const char* names;
        bool authorityTrusted;
        const char* refusal; // nullptr: scanned
    } cases[] = {
        {"IP:127.0.0.1", true, nullptr},
        {"DNS:elsewhere.example", true, "not trusted (IP address mismatch)"},
        {"IP:127.0.0.1", false, "not trusted (unable to get local issuer certificate)"},
    };
    for (const auto& c : cases) {
        const TestCertificate certificate(c.names, &authority);
        auto server = StartVsftpdTls(site.Path(), certificate, false);
        if (!server) GTEST_SKIP() << "vsftpd runs only as root";
        std::vector<std::string> environment;
        if (c.authorityTrusted) environment.push_back("SSL_CERT_FILE=" + authority.CertFile());
        const CliResult result =
            RunCli({"ftpes://" + server->Site() + "/", "--json"}, "", ErrTo::File, environment);
        if (!c.refusal) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_NE(result.out.find("\"total\": 35"), std::string::npos) << result.out;
            continue;
        }
        EXPECT_EQ(result.status, 1) << c.names;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--trust " + certificate.Fingerprint()), std::string::npos);
    }
}

// --cpanel-url asks the host's panel beside the scan, with the site's login; its figures, which
// count the whole account, stand in place of the FTP server's, for --warn-at too. A panel whose
// certificate is not trusted gets no login, and says which --trust would take it.
TEST(CpanelCli, ThePanelsQuotaStandsForTheAccount)
{
    const TestCertificate certificate;
    ScriptedPanel panel(certificate,
                        R"({"status":1,"errors":null,"data":{"megabytes_used":"2048.00",)"
                        R"("megabyte_limit":"10240.00","inodes_used":"19","inode_limit":"0"}})");
    ScriptedServer site(R"({"user": "web", "password": "right",
        "site_quota": ["200-Quota:", "200-  Uploaded bytes:\t3000.00/10485760.00", "200 End"],
        "folders": {"/": {"lines": ["-rw-r--r-- 1 o g 5 Jan 1 2000 f"]}}})");
    const std::vector<std::string> asked = {"--user",        "web",     "--cpanel-url",
                                            panel.Address(), "--trust", certificate.Fingerprint()};
    std::vector<std::string> json = asked;
    json.insert(json.end(), {"--json", site.Site()});
    const CliResult told = RunCli(json, "right");
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_NE(told.out.find(R"("quota": {"used": 2147483648, "limit": 10737418240, )"
                            R"("free": 8589934592, "inodes_used": 19, "source": "cpanel"})"),
              std::string::npos)
        << told.out;
    std::vector<std::string> warned = asked;
    warned.insert(warned.end(), {"--warn-at", "20", site.Site()});
    EXPECT_EQ(RunCli(warned, "right").status, 4);

    const CliResult untrusted =
        RunCli({"--user", "web", "--cpanel-url", panel.Address(), "--json", site.Site()}, "right");
    EXPECT_EQ(untrusted.status, 0) << untrusted.err;
    EXPECT_NE(untrusted.err.find("control panel's TLS certificate is not trusted"),
              std::string::npos)
        << untrusted.err;
    EXPECT_NE(untrusted.err.find("--trust " + certificate.Fingerprint()), std::string::npos)
        << untrusted.err;
    EXPECT_NE(untrusted.out.find(R"("source": "SITE QUOTA")"), std::string::npos) << untrusted.out;
}
