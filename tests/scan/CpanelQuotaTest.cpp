// cPanel's quota: UAPI's answers read as the panel writes them, and the request against a
// scripted HTTPS panel on loopback: the login sent only to a certificate that is trusted,
// the panel's refusals said, nothing but https taken.
#include "CpanelQuota.h"
#include "FtpError.h"
#include "ScanFixture.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

namespace {

// An empty figure: one the answer does not hold, or a limit the panel gives as 0, which means that
// there is none.
const std::optional<int64_t> kNone;
// 64 bits wide, so that 10240 * kMiB, which is 10737418240 bytes, does not overflow an int.
constexpr int64_t kMiB = 1 << 20;

// The answer of Quota::get_quota_info as cPanel documents it, figures as texts.
const char* const kDocumented =
    R"({"apiversion":3,"func":"get_quota_info","module":"Quota","status":1,"errors":null,)"
    R"("messages":null,"warnings":null,"metadata":{},"data":{"under_quota_overall":1,)"
    R"("megabytes_used":"2048.00","megabyte_limit":"10240.00","megabytes_remain":"8192.00",)"
    R"("inodes_used":"19","inode_limit":"100000","inodes_remain":"99981"}})";

TEST(CpanelQuota, AnswersAsThePanelWritesThem)
{
    // Each row is one answer and what must be read from it. Megabytes become bytes without losing
    // fractions: "2048.00" is 2147483648 and 0.5 is 524288.
    const struct {
        const char* name;
        std::string json;
        // An empty used means that the row expects no quota at all, and then the other three are
        // not compared. A row with a limit must therefore have used as well, since the free space
        // is worked out from both.
        std::optional<int64_t> used, limit, inodesUsed, inodesLimit;
        const char* refusal;
    } cases[] = {
        {"as documented", kDocumented, 2048 * kMiB, 10240 * kMiB, 19, 100000, ""},
        {"figures as numbers",
         R"({"status":1,"errors":null,"data":{"megabytes_used":0.5,"megabyte_limit":1}})", kMiB / 2,
         kMiB, kNone, kNone, ""},
        {"no limit",
         R"({"status":1,"data":{"megabytes_used":"12.00","megabyte_limit":"0.00","inode_limit":"0"}})",
         12 * kMiB, kNone, kNone, kNone, ""},
        {"refused",
         R"({"status":0,"errors":["You do not have the feature \u201cdiskusageviewer\u201d."],"data":null})",
         kNone, kNone, kNone, kNone, "You do not have the feature \u201cdiskusageviewer\u201d."},
        {"no figures", R"({"status":1,"data":{}})", kNone, kNone, kNone, kNone,
         "The control panel's answer holds no quota"},
        {"negative", R"({"status":1,"data":{"megabytes_used":-1,"megabyte_limit":10}})", kNone,
         kNone, kNone, kNone, "The control panel's answer holds no quota"},
        {"beyond any disk", R"({"status":1,"data":{"megabytes_used":1e20,"megabyte_limit":10}})",
         kNone, kNone, kNone, kNone, "The control panel's answer holds no quota"},
        {"a login page", "<html><body>Login</body></html>", kNone, kNone, kNone, kNone,
         "The control panel's answer is not UAPI's"},
    };
    for (const auto& c : cases) {
        const TCpanelAnswer answer = ReadCpanelAnswer(c.json);
        EXPECT_EQ(answer.Refusal, c.refusal) << c.name;
        // An assertion, not an expectation: once both sides agree, a row that gets past the next
        // line has c.used set, so reading *c.used below is defined. A mismatch ends the whole
        // test, later rows included.
        ASSERT_EQ(answer.Quota.has_value(), c.used.has_value()) << c.name;
        if (!answer.Quota) continue;
        EXPECT_EQ(answer.Quota->Source, "cpanel") << c.name;
        EXPECT_EQ(answer.Quota->Used, c.used) << c.name;
        EXPECT_EQ(answer.Quota->Limit, c.limit) << c.name;
        // Free is the limit less what is used: 10240 - 2048 leaves 8192 MiB in the documented
        // answer. The row with plain numbers sends no megabytes_remain, yet 524288 bytes are
        // expected. Without a limit there is no free figure either.
        EXPECT_EQ(answer.Quota->Free, c.limit ? std::optional(*c.limit - *c.used) : kNone)
            << c.name;
        EXPECT_EQ(answer.Quota->InodesUsed, c.inodesUsed) << c.name;
        EXPECT_EQ(answer.Quota->InodesLimit, c.inodesLimit) << c.name;
    }
    EXPECT_EQ(DefaultCpanelAddress("example.org"), "https://example.org:2083");
    // An IPv6 address needs brackets, or its own colons could not be told from the one before the
    // port.
    EXPECT_EQ(DefaultCpanelAddress("2001:db8::1"), "https://[2001:db8::1]:2083");
}

TEST(CpanelQuota, AskedOverTlsWithTheSitesLogin)
{
    const TestCertificate certificate;
    ScriptedPanel panel(certificate, kDocumented);
    // The slash added to the address must not keep the call from being answered.
    TCpanelRequest request{panel.Address() + "/", "web", "right", certificate.Fingerprint(), 10};
    const TSiteQuota quota = AskCpanelQuota(request);
    EXPECT_EQ(quota.Used, 2048 * kMiB);
    EXPECT_EQ(quota.Limit, 10240 * kMiB);

    // A certificate nothing vouches for gets no login: the handshake ends first.
    request.TrustedFingerprint.clear();
    try {
        AskCpanelQuota(request);
        ADD_FAILURE() << "an untrusted certificate was taken";
    } catch (const ECertificateError& error) {
        // The error carries the fingerprint of the certificate the panel showed, the same value
        // that let the first call through.
        EXPECT_EQ(error.Fingerprint, certificate.Fingerprint());
        EXPECT_NE(std::string(error.what()).find("control panel's TLS certificate is not trusted"),
                  std::string::npos)
            << error.what();
    }
    request.TrustedFingerprint = TestCertificate().Fingerprint(); // another certificate's
    EXPECT_THROW(AskCpanelQuota(request), ECertificateError);

    // Trust is restored first, so that the password is the one thing wrong with this call.
    request.TrustedFingerprint = certificate.Fingerprint();
    request.Password = "wrong";
    try {
        AskCpanelQuota(request);
        ADD_FAILURE() << "a refused login gave a quota";
    } catch (const ECertificateError&) {
        ADD_FAILURE() << "the certificate was trusted";
    } catch (const EScanError& error) {
        // Two texts joined: the HTTP status, then the reader's own complaint about a body that is
        // not UAPI's, as in the login page row above.
        EXPECT_STREQ(error.what(), "The control panel refused the call (HTTP 401): The control "
                                   "panel's answer is not UAPI's");
    }
    request.Address = "http://127.0.0.1:1";
    EXPECT_THROW(AskCpanelQuota(request), EScanError);
}

// Login and certificate are right here, so the call gets through and it is the answer's status of
// 0 that fails. The panel's text is then the whole message, without the HTTP prefix a 401 gets.
TEST(CpanelQuota, ThePanelsOwnRefusalIsSaid)
{
    const TestCertificate certificate;
    ScriptedPanel panel(certificate, R"({"status":0,"errors":["Quotas are off."],"data":null})");
    try {
        AskCpanelQuota({panel.Address(), "web", "right", certificate.Fingerprint(), 10});
        ADD_FAILURE() << "a refusal gave a quota";
    } catch (const EScanError& error) {
        EXPECT_STREQ(error.what(), "Quotas are off.");
    }
}

} // namespace
