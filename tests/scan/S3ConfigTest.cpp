// The S3 pieces that need no service: where the endpoint, region and keys come from, how an
// answer's XML is read, and which folders keys make.
#include "S3Config.h"
#include "S3Error.h"
#include "S3KeyTree.h"
#include "S3PageReader.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// Feeds fixed input to three pieces of the S3 code and compares the results as plain values or
// text. S3ConfigFor gets a login and a lookup function standing for the environment, so a test
// decides which variables exist. TS3PageReader is fed an answer in pieces and must be finished
// before its page or fault is looked at. TS3KeyTree takes all keys first and then emits its
// folders through callbacks. Each test builds its own objects, so their order does not matter.
struct ConfigRow {
    // Also becomes part of the GoogleTest name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // The test adds HOME itself, overwriting one given here.
    std::map<std::string, std::string> environment;
    const char* endpoint; // of the login, as --endpoint gives it
    const char* profile;  // of the login, as the site dialog gives it
    // From here on the fields are expected results, not input.
    const char* bucketUrl;
    const char* region;
    const char* accessKey;
    const char* token;
};

const char kConfig[] = "[default]\nregion = eu-central-1\n"
                       "[profile minio]\nendpoint_url = http://127.0.0.1:9000\n"
                       "s3 =\n  endpoint_url = http://nested.example\n"
                       "aws_access_key_id = FROMCONFIG\naws_secret_access_key = c\n";
// Sections here are named without the word "profile" that the config file puts before a name. The
// work section has lines with and without blanks around "=", and both forms must be read.
const char kCredentials[] = "[default]\naws_access_key_id = DEFAULTKEY\n"
                            "aws_secret_access_key = d\n# a comment\n[work]\n"
                            "aws_access_key_id=WORKKEY\naws_secret_access_key=w\n"
                            "aws_session_token = WORKTOKEN\n";

// A row by its name in GoogleTest's messages.
void PrintTo(const ConfigRow& row, std::ostream* out) { *out << row.name; }

class S3ConfigTest : public testing::TestWithParam<ConfigRow> {};

TEST_P(S3ConfigTest, TakesWhatTheAwsToolsTake)
{
    const ConfigRow& row = GetParam();
    const TempDir home;
    // The folder has to exist first, since ofstream creates a file but not its directory.
    home.Add(".aws/");
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // S3ConfigFor looks for it.
    std::ofstream(home.Path() + "/.aws/config") << kConfig;
    std::ofstream(home.Path() + "/.aws/credentials") << kCredentials;
    std::map<std::string, std::string> environment = row.environment;
    // Leads the search for the two files to the temporary folder, away from the home of whoever
    // runs the test.
    environment["HOME"] = home.Path();
    TLogin login;
    login.Protocol = TSiteProtocol::S3;
    login.Host = "my-bucket";
    login.Endpoint = row.endpoint;
    login.Profile = row.profile;
    const TS3Config config =
        S3ConfigFor(login, [&](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            if (found == environment.end()) return std::nullopt;
            return found->second;
        });
    EXPECT_EQ(config.BucketUrl(), row.bucketUrl);
    EXPECT_EQ(config.Region, row.region);
    EXPECT_EQ(config.AccessKey, row.accessKey);
    EXPECT_EQ(config.SessionToken, row.token);
}

// An empty endpoint or profile counts as not given. The last row sets a profile in the login, and
// its WORKKEY beats the ENVKEY of the variables, while in the second row, without a profile,
// ENVKEY beats the files. The session token comes from the same source as the key.
const ConfigRow kConfigRows[] = {
    {"aws_by_default",
     {},
     "",
     "",
     "https://my-bucket.s3.eu-central-1.amazonaws.com/",
     "eu-central-1",
     "DEFAULTKEY",
     ""},
    {"variables_before_files",
     {{"AWS_ACCESS_KEY_ID", "ENVKEY"},
      {"AWS_SECRET_ACCESS_KEY", "e"},
      {"AWS_SESSION_TOKEN", "ENVTOKEN"},
      {"AWS_DEFAULT_REGION", "us-west-2"},
      {"AWS_ENDPOINT_URL", "https://s3.example.org/"}},
     "",
     "",
     "https://s3.example.org/my-bucket/",
     "us-west-2",
     "ENVKEY",
     "ENVTOKEN"},
    {"s3_endpoint_first_and_login_endpoint_over_all",
     {{"AWS_ENDPOINT_URL_S3", "http://a.example"}, {"AWS_ENDPOINT_URL", "http://b.example"}},
     "http://c.example:8000",
     "",
     "http://c.example:8000/my-bucket/",
     "eu-central-1",
     "DEFAULTKEY",
     ""},
    {"s3_endpoint_before_the_general_one",
     {{"AWS_ENDPOINT_URL_S3", "http://a.example"},
      {"AWS_ENDPOINT_URL", "http://b.example"},
      {"AWS_REGION", "ap-south-1"},
      {"AWS_DEFAULT_REGION", "us-west-2"}},
     "",
     "",
     "http://a.example/my-bucket/",
     "ap-south-1",
     "DEFAULTKEY",
     ""},
    {"profile_of_the_variable",
     {{"AWS_PROFILE", "minio"}},
     "",
     "",
     "http://127.0.0.1:9000/my-bucket/",
     "us-east-1",
     "FROMCONFIG",
     ""},
    {"credentials_file_before_config_file",
     {{"AWS_PROFILE", "work"}},
     "",
     "",
     "https://my-bucket.s3.us-east-1.amazonaws.com/",
     "us-east-1",
     "WORKKEY",
     "WORKTOKEN"},
    {"named_profile_before_the_variables",
     {{"AWS_ACCESS_KEY_ID", "ENVKEY"}},
     "",
     "work",
     "https://my-bucket.s3.us-east-1.amazonaws.com/",
     "us-east-1",
     "WORKKEY",
     "WORKTOKEN"},
};

INSTANTIATE_TEST_SUITE_P(Sources, S3ConfigTest, testing::ValuesIn(kConfigRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(S3Config, LoginKeysWinAndDottedBucketsGoInThePath)
{
    TLogin login;
    // A wildcard certificate covers one label only, so a bucket name with dots in front of the AWS
    // host would not match it over HTTPS.
    login.Host = "www.example.org";
    login.User = "TYPED";
    login.Password = "secret";
    const TS3Config config = S3ConfigFor(login, [](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "AWS_ACCESS_KEY_ID") return "ENVKEY";
        return std::nullopt;
    });
    EXPECT_EQ(config.AccessKey, "TYPED");
    EXPECT_EQ(config.SecretKey, "secret");
    EXPECT_EQ(config.BucketUrl(), "https://s3.us-east-1.amazonaws.com/www.example.org/");
    login.Password.clear(); // a name alone, as the dialog keeps one, is no key
    EXPECT_EQ(S3ConfigFor(login,
                          [](const char* name) -> std::optional<std::string> {
                              if (std::string(name) == "AWS_ACCESS_KEY_ID") return "ENVKEY";
                              return std::nullopt;
                          })
                  .AccessKey,
              "ENVKEY");
    // The rows above use http and https; another scheme is refused while the config is built.
    login.Endpoint = "ftp://example.org";
    EXPECT_THROW(
        S3ConfigFor(login, [](const char*) -> std::optional<std::string> { return std::nullopt; }),
        ES3Error);
}

bool Read(const std::string& xml, TS3Page& page, std::string& fault)
{
    TS3PageReader reader;
    // In pieces of three bytes, as a network may cut it.
    for (size_t i = 0; i < xml.size(); i += 3)
        if (!reader.Feed(xml.data() + i, std::min<size_t>(3, xml.size() - i))) break;
    // Finish is called even after Feed has stopped the loop, as its result is what tells success.
    // For an empty answer the loop never runs, and Finish alone must find the fault.
    const bool read = reader.Finish(page);
    fault = reader.Fault();
    return read;
}

TEST(S3PageReader, ReadsAPageInPieces)
{
    TS3Page page;
    std::string fault;
    ASSERT_TRUE(Read(R"(<?xml version="1.0" encoding="UTF-8"?>
<ListBucketResult xmlns="http://s3.amazonaws.com/doc/2006-03-01/"><Name>b</Name>
<Prefix></Prefix><KeyCount>2</KeyCount><EncodingType>url</EncodingType>
<IsTruncated>true</IsTruncated><NextContinuationToken>1a+b/c=</NextContinuationToken>
<Contents><Key>big+one%2Bplus%C3%9C</Key><LastModified>2019-03-15T12:34:56.000Z</LastModified>
<ETag>"x"</ETag><Size>5368709127</Size><StorageClass>STANDARD</StorageClass></Contents>
<Contents><Key>a%26b/</Key><Size>0</Size></Contents>
<CommonPrefixes><Prefix>dir%20x/</Prefix></CommonPrefixes></ListBucketResult>)",
                     page, fault))
        << fault;
    ASSERT_EQ(page.Objects.size(), 2u);
    // The answer says its keys are URL-encoded: "+" turns into a blank, "%2B" into a plus and
    // "%C3%9C" into the UTF-8 bytes of "Ü".
    EXPECT_EQ(page.Objects[0].Key, "big one+plusÜ");
    // 5 GiB and 7 bytes, more than 32 bits can hold.
    EXPECT_EQ(page.Objects[0].Size, 5368709127);
    EXPECT_TRUE(page.Objects[0].HasTime);
    EXPECT_EQ(page.Objects[0].Time, 1552653296);
    EXPECT_EQ(page.Objects[1].Key, "a&b/");
    EXPECT_FALSE(page.Objects[1].HasTime);
    // The empty Prefix at the top of the answer repeats the request and must not appear here.
    EXPECT_EQ(page.Prefixes, std::vector<std::string>{"dir x/"});
    EXPECT_TRUE(page.Truncated);
    // The token is not URL-decoded, unlike the keys: its plus stays a plus.
    EXPECT_EQ(page.NextToken, "1a+b/c=");
}

TEST(S3PageReader, TellsErrorsAndRefusesWhatIsNoListing)
{
    TS3Page page;
    std::string fault;
    // A well-formed error document counts as read; the caller has to look at ErrorCode to tell it
    // from a listing.
    ASSERT_TRUE(
        Read("<Error><Code>NoSuchBucket</Code><Message>gone</Message></Error>", page, fault));
    EXPECT_EQ(page.ErrorCode, "NoSuchBucket");
    EXPECT_EQ(page.ErrorMessage, "gone");
    const struct {
        const char* xml;
        const char* fault;
    } broken[] = {
        {"<ListBucketResult><Contents><Key>a</Key>", "no element found"},
        {"", "no element found"},
        {"<html><body>proxy</body></html>", "the answer is no listing but <html>"},
        {"<html/>", "the answer is no listing but <html>"},
        {"<ListBucketResult><Contents><Key>a</Key><Size>-1</Size></Contents></ListBucketResult>",
         "the size \"-1\" is not a number of bytes"},
        {"<ListBucketResult><Contents><Size>1</Size></Contents></ListBucketResult>",
         "an object without a key"},
        {"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ListBucketResult>"
         "<Contents><Key>&e;</Key></Contents></ListBucketResult>",
         "the answer declares a document type"},
    };
    for (const auto& row : broken) {
        SCOPED_TRACE(row.xml);
        EXPECT_FALSE(Read(row.xml, page, fault));
        // Only the start is compared, because the XML parser's message goes on with the position.
        EXPECT_EQ(fault.substr(0, std::string(row.fault).size()), row.fault);
    }
}

std::string TreeOf(const std::vector<std::pair<std::string, int64_t>>& keys)
{
    TS3KeyTree tree;
    for (const auto& [key, size] : keys)
        tree.Add(key, size, false, 0);
    std::string text;
    // Writes each folder as its path in brackets, followed by its entries: "a/" for a folder,
    // "f=3" for a file of 3 bytes, "(unread)" for a key that cannot be an entry.
    tree.Emit("top/", {[&](const std::string& folder) { text += "[" + folder + "]"; },
                       [&](const TEntry& entry) {
                           text +=
                               " " + std::string(entry.Name) +
                               (entry.Kind == TEntryKind::Folder ? "/" : "=") +
                               (entry.Kind == TEntryKind::Folder ? "" : std::to_string(entry.Size));
                       },
                       [&] { text += " (unread)"; }});
    return text;
}

TEST(S3KeyTree, MakesFoldersOfSlashesAndMarkers)
{
    // A folder's entries come out complete before the next folder starts, and a subfolder's
    // section comes before its parent's next sibling: top/a/b/ precedes top/e/. The empty marker
    // "e/" makes a folder without entries.
    EXPECT_EQ(TreeOf({{"a/b/c", 1}, {"a/d", 2}, {"e/", 0}, {"f", 3}}),
              "[top/] a/ e/ f=3[top/a/] b/ d=2[top/a/b/] c=1[top/e/]");
    // A marker holding bytes, and names that would be empty, are counted where they would be.
    EXPECT_EQ(TreeOf({{"", 0}, {"g/", 4}, {"/h", 1}, {"i//j", 1}}),
              "[top/] g/ i/ (unread)[top/g/] (unread)[top/i/] (unread)");
}

} // namespace
