// orvanta-scan over s3://, the endpoint and the keys in the AWS variables as the AWS tools take
// them: the totals of the whole bucket and of a prefix.
#include "CliRun.h"
#include "S3Fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(S3Cli, ScansABucketAndAPrefixWithTheAwsVariables)
{
    TempDir site;
    site.Add("top.txt", 7);
    site.Add("htdocs/index.html", 100);
    site.Add("htdocs/a b/x+y.txt", 3);
    site.Add("empty/");
    const auto server = StartS3rver(site.Path(), "site");
    if (!server) GTEST_SKIP() << kNoS3rver;
    const TempDir home; // no ~/.aws of the user's
    const std::vector<std::string> aws = {"HOME=" + home.Path(),
                                          "AWS_ENDPOINT_URL=http://" + server->Site(),
                                          std::string("AWS_ACCESS_KEY_ID=") + kS3rverKey,
                                          std::string("AWS_SECRET_ACCESS_KEY=") + kS3rverKey};
    const CliResult bucket = RunCli({"--json", "s3://site/"}, "", ErrTo::File, aws);
    EXPECT_EQ(bucket.status, 0) << bucket.err;
    EXPECT_EQ(bucket.out.rfind(R"({"path": "/", "total": 110, "files": 3, "folders": 3,)", 0), 0u)
        << bucket.out;
    EXPECT_NE(bucket.out.find(R"({"name": "/empty", "size": 0, "files": 0,)"), std::string::npos);

    const CliResult prefix = RunCli({"--json", "s3://site/htdocs/"}, "", ErrTo::File, aws);
    EXPECT_EQ(prefix.status, 0) << prefix.err;
    EXPECT_EQ(
        prefix.out.rfind(R"({"path": "/htdocs/", "total": 103, "files": 2, "folders": 1,)", 0), 0u)
        << prefix.out;

    // The keys refused: the endpoint and the bucket named, the secret never.
    std::vector<std::string> wrongKey = aws;
    wrongKey[2] = "AWS_ACCESS_KEY_ID=NOBODY";
    const CliResult refused = RunCli({"s3://site/"}, "", ErrTo::File, wrongKey);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("InvalidAccessKeyId"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("bucket \"site\" at http://" + server->Site()), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find(kS3rverKey), std::string::npos) << refused.err;
}

TEST(S3Cli, EndpointIsForS3SitesOnly)
{
    const CliResult result = RunCli({"--endpoint", "http://127.0.0.1:1", "ftp.example.org"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--endpoint is for S3 sites"), std::string::npos) << result.err;
}

} // namespace
