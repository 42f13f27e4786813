// Buckets scanned as folders: s3rver holding keys of every awkward kind, and a scripted
// service that checks each request's signature, counts the requests and gives the faults.
#include "ConnectionLimits.h"
#include "FtpError.h"
#include "ListerFor.h"
#include "S3Error.h"
#include "S3Fixture.h"
#include "StringOverlapAlarm.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

struct Mode {
    const char* name;
    int connections;
    bool recursive;
};

constexpr Mode kModes[] = {{"folder by folder", 1, false},
                           {"folder by folder, four connections", 4, false},
                           {"recursive, automatic connections", kAutomaticConnections, true}};

constexpr int kManyKeys = 2500; // three pages of one prefix

void Scan(const TLogin& login, const Mode& mode, TFolderList& root, const std::string& start = "/")
{
    std::atomic<bool> stop{false};
    TScanOptions options;
    options.Timeouts = {5, 5, 5};
    options.Connections = mode.connections;
    options.RecursiveListing = mode.recursive;
    options.Lister = ListerFor(login, options, stop);
    root.SetRoot(start);
    root.Scan(stop, options);
}

// Keys with blanks, "+", letters beyond ASCII, a prefix of many pages, folder markers (one of
// an empty prefix) and a file at the top.
void FillBucket(const TempDir& site)
{
    site.Add("top.txt", 7);
    site.Add("htdocs/index.html", 100);
    site.Add("htdocs/a b/x+y.txt", 3);
    site.Add("htdocs/a b/ c  d ", 4);
    site.Add("htdocs/Übung ß.txt", 5);
    site.Add("empty/");
    for (int i = 0; i < kManyKeys; ++i)
        site.Add("many/file-" + std::to_string(10000 + i), i % 7);
}

TEST(S3Scan, ListsEveryKeyAsTheFoldersItsSlashesMake)
{
    const TempDir site;
    FillBucket(site);
    const auto server = StartS3rver(site.Path(), "site");
    if (!server) GTEST_SKIP() << kNoS3rver;
    int64_t manyBytes = 0;
    for (int i = 0; i < kManyKeys; ++i)
        manyBytes += i % 7;
    std::string first;
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        TFolderList root(nullptr, "");
        Scan(S3rverLogin(*server, "site"), mode, root);
        EXPECT_EQ(InvariantViolation(root), "");
        EXPECT_EQ(root.Total, 7 + 100 + 3 + 4 + 5 + manyBytes);
        EXPECT_EQ(root.FileCount, 5 + kManyKeys);
        EXPECT_EQ(root.FolderCount, 4); // the folder markers are no files
        const std::string tree = TreeText(root);
        EXPECT_NE(tree.find("/empty=0/0[..=0/0]"), std::string::npos);
        EXPECT_NE(tree.find("/a b=7/2[..=0/0  c  d =4/1 x+y.txt=3/1]"), std::string::npos);
        EXPECT_NE(tree.find("Übung ß.txt=5/1"), std::string::npos);
        if (first.empty()) first = tree;
        EXPECT_TRUE(tree == first) << "the tree differs from the one listed " << kModes[0].name;
    }
    TFolderList htdocs(nullptr, "");
    Scan(S3rverLogin(*server, "site"), kModes[2], htdocs, "/htdocs/");
    EXPECT_EQ(htdocs.Total, 112);
    EXPECT_EQ(htdocs.RootName(), "/htdocs/");
}

// s3rver's own certificate check is FTPS's: refused and named by its fingerprint, then taken
// once trusted.
TEST(S3Scan, ChecksTheCertificateAsFtpsDoes)
{
    const TempDir site;
    site.Add("a.txt", 3);
    const TestCertificate certificate;
    const auto server = StartS3rver(site.Path(), "site", certificate.PemFile());
    if (!server) GTEST_SKIP() << kNoS3rver;
    TLogin login = S3rverLogin(*server, "site", true);
    TFolderList root(nullptr, "");
    try {
        Scan(login, kModes[0], root);
        ADD_FAILURE() << "a self-signed certificate was taken";
    } catch (const ECertificateError& error) {
        EXPECT_EQ(error.Fingerprint, certificate.Fingerprint());
    }
    login.TrustedFingerprint = certificate.Fingerprint();
    Scan(login, kModes[2], root);
    EXPECT_EQ(root.Total, 3);
}

std::string Script(const std::string& answers)
{
    return R"({"bucket": "b", "key": "AKID", "secret": "s3cr3t/+key", "region": "us-east-1",
               "keys": [["a/1", 10], ["a/b/2", 20], ["big/x", 5], ["secret/y", 1],
                        ["broken/z", 2], ["top", 3]],
               "answers": [)" +
           answers + "]}";
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// One stream per top-level prefix; one whose first page shows folders of its own is split at
// its next level, a flat one keeps its stream. Every request is signed for the region and
// carries the session token.
TEST(S3Scan, SignsEveryRequestAndSharesLargePrefixesOut)
{
    std::string keys;
    for (int i = 0; i < kManyKeys; ++i)
        keys += R"(["many/)" + std::to_string(10000 + i) + R"(", 1],)";
    for (int i = 0; i < 1200; ++i)
        keys += R"(["deep/p)" + std::to_string(i % 4) + "/" + std::to_string(i) + R"(", 2],)";
    const ScriptedS3 service(R"({"bucket": "b", "key": "AKID", "secret": "s3cr3t/+key",
        "region": "eu-west-3", "token": "T0k/+=", "keys": [)" +
                             keys + R"(["a/b/c", 2], ["top", 3]]})");
    // The keys, the session token and the region as the AWS variables give them.
    const TLogin login = service.Login("b", "", "");
    const std::pair<const char*, const char*> variables[] = {
        {"AWS_ACCESS_KEY_ID", "AKID"},       {"AWS_SECRET_ACCESS_KEY", "s3cr3t/+key"},
        {"AWS_SESSION_TOKEN", "T0k/+="},     {"AWS_REGION", "eu-west-3"},
        {"AWS_CONFIG_FILE", "/nonexistent"}, {"AWS_SHARED_CREDENTIALS_FILE", "/nonexistent"}};
    for (const auto& [name, value] : variables)
        setenv(name, value, 1);
    TFolderList root(nullptr, "");
    Scan(login, {"one lister, recursive", 1, true}, root);
    for (const auto& [name, value] : variables)
        unsetenv(name);
    EXPECT_EQ(root.Total, kManyKeys + 2400 + 5);
    EXPECT_EQ(InvariantViolation(root), "");
    // The streams go at once: their requests are in the log in any order.
    const std::string log = "\n" + service.RequestLog();
    for (const char* request : {"\n|True|\n", "\na/|False|\n", "\nmany/|False|\n",
                                "\nmany/|False|1000\n", "\nmany/|False|2000\n", "\ndeep/|False|\n",
                                "\ndeep/|True|\n", "\ndeep/p0/|False|\n", "\ndeep/p3/|False|\n"})
        EXPECT_NE(log.find(request), std::string::npos) << request << " not in\n" << log;
    EXPECT_EQ(log.find("deep/|False|1000"), std::string::npos) << log;
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// Each way a service turns a listing down: what ends the scan names the endpoint and the
// bucket; a prefix refused or unreadable is a folder marked so, in every mode.
TEST(S3Scan, FaultsEndTheScanOrMarkTheirFolder)
{
    const auto errorBody = [](const char* code) {
        return std::string(R"("<Error><Code>)") + code + R"(</Code><Message>no</Message></Error>")";
    };
    const struct {
        const char* name;
        std::string answers;
        const char* bucket;
        const char* secret;
        const char* error; // the scan's end, or "" for the tree
        const char* tree;
    } rows[] = {
        {"refused signature", "", "b", "wrong", "SignatureDoesNotMatch", ""},
        {"unknown bucket", "", "nobucket", "s3cr3t/+key", "NoSuchBucket", ""},
        {"expired token",
         R"({"prefix": "*", "status": 400, "body": )" + errorBody("ExpiredToken") + "}", "b",
         "s3cr3t/+key", "refused the keys: ExpiredToken: no", ""},
        {"refused and unreadable prefixes",
         R"({"prefix": "secret/", "status": 403, "body": )" + errorBody("AccessDenied") +
             R"(}, {"prefix": "broken/", "status": 200, "body": "<ListBucketResult><Contents>"})",
         "b", "s3cr3t/+key", "",
         "/a=30/2[..=0/0 1=10/1 /b=20/1[..=0/0 2=20/1]] /big=5/1[..=0/0 x=5/1] /broken=0/0<cut: "
         "The listing of \"broken/\" could not be read: no element found at line 1>[..=0/0] "
         "/secret=0/0<AccessDenied: no>[..=0/0] top=3/1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ScriptedS3 service(Script(row.answers));
        const TLogin login = service.Login(row.bucket, "AKID", row.secret);
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(mode.name);
            TFolderList root(nullptr, "");
            try {
                Scan(login, mode, root);
                EXPECT_EQ(std::string(row.error), "");
            } catch (const ES3Error& error) {
                const std::string text = error.what();
                EXPECT_NE(std::string(row.error), "");
                EXPECT_NE(text.find(row.error), std::string::npos) << text;
                EXPECT_NE(text.find(login.Endpoint), std::string::npos) << text;
                EXPECT_NE(text.find("\"" + login.Host + "\""), std::string::npos) << text;
                EXPECT_EQ(text.find(row.secret), std::string::npos) << text;
                continue;
            }
            EXPECT_EQ(TreeText(root), row.tree);
        }
    }
}

} // namespace
