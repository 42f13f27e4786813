// What FTPS refuses: a certificate that is not trusted, and a server that will not speak TLS.
// Nothing of the login goes out before TLS is up.
#include "FtpError.h"
#include "ScanFixture.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs scans against a TLS server and a plain-text one and turns each result into strings that the
// tests can compare. ScanOver catches whatever the scan throws, so a refusal comes back as an
// Outcome with an error instead of ending the test. The first test needs a real vsftpd and is
// skipped without one; the second reads the scripted server's command log after the scan.
struct Outcome {
    std::string tree;
    std::string error;
    std::string fingerprint; // of a certificate that was refused
};

Outcome ScanOver(TSiteProtocol protocol, const std::string& site, const std::string& trusted = "")
{
    ScanRun run(site);
    run.login.Protocol = protocol;
    run.login.TrustedCertificate = trusted;
    Outcome outcome;
    // Handlers are tried in order, so the certificate error must come before the general one,
    // which has no Fingerprint to copy.
    try {
        run.Scan();
        // Reached only when Scan returns: an empty tree in the Outcome goes with a scan that
        // threw.
        outcome.tree = TreeText(run.root);
    } catch (const ECertificateError& error) {
        outcome.error = error.what();
        outcome.fingerprint = error.Fingerprint;
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

} // namespace

TEST(FtpsScan, OnlyATrustedCertificateStandsInForTheTrustStore)
{
    TempDir site;
    AddExampleTree(site);
    TestCertificate certificate;
    auto server = StartVsftpdTls(site.Path(), certificate, false);
    if (!server) GTEST_SKIP() << "vsftpd runs only as root, unpacked by scripts/install-deps.sh";
    // A well-formed fingerprint of a different certificate, so that accepting just any non-empty
    // value would fail the loop below.
    const std::string another = TestCertificate().Fingerprint();
    for (const std::string& trusted : {std::string(), another}) {
        const Outcome refused = ScanOver(TSiteProtocol::Ftpes, server->Site(), trusted);
        EXPECT_EQ(refused.fingerprint, certificate.Fingerprint()) << refused.error;
        EXPECT_NE(refused.error.find("not trusted (self-signed certificate)"), std::string::npos)
            << refused.error;
        EXPECT_NE(refused.error.find(certificate.Fingerprint()), std::string::npos);
        EXPECT_EQ(refused.tree, "");
    }
    const Outcome trusted =
        ScanOver(TSiteProtocol::Ftpes, server->Site(), certificate.Fingerprint());
    EXPECT_EQ(trusted.error, "");
    // An entry reads name=bytes/files, and a folder sums what is below it: /x holds c.txt with 5
    // bytes and the empty /y, hence 5/1.
    EXPECT_EQ(trusted.tree, "a.txt=10/1 b.txt=20/1 /x=5/1[..=0/0 c.txt=5/1 /y=0/0[..=0/0]]");
}

// A server without TLS fails the scan; it never sees a user name or a password.
TEST(FtpsScan, AServerWithoutTlsNeverSeesTheLogin)
{
    const struct {
        TSiteProtocol protocol;
        const char* error;
    } cases[] = {
        {TSiteProtocol::Ftpes, "The server does not offer TLS: "},
        {TSiteProtocol::Ftps, "The TLS handshake with the server failed (a server that starts "
                              "in plain text and offers TLS is named ftpes://): "},
    };
    for (const auto& c : cases) {
        ScriptedServer server("{}");
        const Outcome outcome = ScanOver(c.protocol, server.Site());
        EXPECT_NE(outcome.error, "") << SchemeName(c.protocol);
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
        const std::string log = server.CommandLog();
        EXPECT_EQ(log.find("USER"), std::string::npos) << log;
        EXPECT_EQ(log.find("PASS"), std::string::npos) << log;
        // With Ftps the handshake comes before any command, so only Ftpes has a first command to
        // check.
        if (c.protocol == TSiteProtocol::Ftpes) {
            // rfind from position 0 can match only at the very start, so AUTH TLS has to be the
            // first command logged.
            EXPECT_EQ(log.rfind("AUTH TLS\n", 0), 0u) << log;
        }
    }
}
