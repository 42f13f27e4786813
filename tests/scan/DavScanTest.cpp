// WebDAV: the reader of PROPFIND answers on its own, then scans over Apache's mod_dav (Basic,
// Digest, TLS), rclone, and a scripted server for the answers real ones seldom give.
#include "DavError.h"
#include "DavFixture.h"
#include "DavLister.h"
#include "DavMultistatus.h"
#include "DavRequests.h"
#include "FtpError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr TScanTimeouts kTimeouts{5, 5, 5};

// One resource as text: "href|readable or status|kind|length|time".
std::string ResourceText(const TDavResource& r)
{
    return PathOfHref(r.Href) + "|" + (r.Readable ? "ok" : r.Status) + "|" +
           (r.Collection ? "dir" : "file") + "|" + (r.Length ? std::to_string(*r.Length) : "-") +
           "|" + (r.Modified ? std::to_string(*r.Modified) : "-");
}

std::string Response(const std::string& href, const std::string& props,
                     const std::string& status = "HTTP/1.1 200 OK")
{
    return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props +
           "</D:prop><D:status>" + status + "</D:status></D:propstat></D:response>";
}

std::string Multistatus(const std::string& responses)
{
    return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">" + responses +
           "</D:multistatus>";
}

struct ReaderCase {
    const char* name;
    std::string answer;
    std::string resources; // each resource's text and "\n", then "error: ..." where it fails
};

const ReaderCase kReaderCases[] = {
    // A collection has no getcontentlength (Apache names it in a 404 propstat); a file's time
    // is RFC 1123's; hrefs are decoded, whole URLs and another prefix for DAV: included.
    {"CollectionAndFileWithTheirProperties",
     Multistatus(Response("/d/", "<D:resourcetype><D:collection/></D:resourcetype>") +
                 Response("/d/", "<D:getcontentlength/>", "HTTP/1.1 404 Not Found") +
                 Response("http://h:1/d/a%20b%25%23%C3%9C",
                          "<D:resourcetype/><D:getcontentlength>5368709127</D:getcontentlength>"
                          "<D:getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</D:getlastmodified>")),
     "/d/|ok|dir|-|-\n/d/|The server gave none of the resource's properties|file|-|-\n"
     "/d/a b%#\xC3\x9C|ok|file|5368709127|784111777\n"},
    {"OtherNamespacePrefix",
     "<m:multistatus xmlns:m=\"DAV:\"><m:response><m:href>/x</m:href><m:propstat><m:prop>"
     "<m:getcontentlength> 7 </m:getcontentlength></m:prop><m:status>HTTP/1.1 200 OK</m:status>"
     "</m:propstat></m:response></m:multistatus>",
     "/x|ok|file|7|-\n"},
    // A refusal in the response's own status wins over any propstat.
    {"RefusedInTheResponseStatus",
     Multistatus("<D:response><D:href>/s/</D:href><D:status>HTTP/1.1 403 Forbidden</D:status>"
                 "</D:response>"),
     "/s/|HTTP/1.1 403 Forbidden|file|-|-\n"},
    {"RefusedInThePropstat",
     Multistatus(Response("/s/", "<D:resourcetype/>", "HTTP/1.1 403 Forbidden")),
     "/s/|HTTP/1.1 403 Forbidden|file|-|-\n"},
    {"NotXml", "<D:multistatus xmlns:D=\"DAV:\"><D:response></D:wrong>",
     "error: mismatched tag at line 1"},
    {"NotAMultistatus", "<html><body>Hello</body></html>",
     "error: the answer is not a WebDAV multistatus"},
    // Entities could grow a few bytes into gigabytes, or read a local file: never expanded.
    {"EntitiesDeclared",
     "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
         Multistatus(Response("/&e;", "")),
     "error: the answer declares a document type"},
    {"CutShort", Multistatus(Response("/a", "")).substr(0, 80), "error: unclosed token at line 1"},
    {"OverlongName", Multistatus(Response("/" + std::string(70000, 'n'), "")),
     "error: a name or property is longer than 64 KiB"},
};

class DavReader : public testing::TestWithParam<ReaderCase> {};

// The answer in pieces of 7 bytes, as a network may deliver it.
TEST_P(DavReader, ReadsTheAnswerInPieces)
{
    const ReaderCase& row = GetParam();
    std::string seen;
    TMultistatusReader reader([&](const TDavResource& r) { seen += ResourceText(r) + "\n"; });
    bool read = true;
    for (size_t i = 0; i < row.answer.size() && read; i += 7)
        read = reader.Feed(std::string_view(row.answer).substr(i, 7));
    if (read) read = reader.Finish();
    if (!read) seen += "error: " + reader.Error();
    EXPECT_EQ(seen, row.resources);
}

INSTANTIATE_TEST_SUITE_P(Dav, DavReader, testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tree every server here is given: names with a blank, beyond ASCII, with "%" and "#", a
// file above 4 GiB (sparse), an empty folder, and a folder Apache refuses.
struct DavSite {
    DavSite()
    {
        dir.Add("name with blanks.txt", 11);
        dir.Add("Übung", 2);
        dir.Add("50% #1", 3);
        dir.Add("big.bin", (5LL << 30) + 7);
        dir.Add("empty/");
        dir.Add("my folder/inner.txt", 42);
        dir.Add("refused/secret", 9);
    }
    TempDir dir;
};

const char kSiteTree[] = "50% #1=3/1 big.bin=5.36871e+09/1 /empty=0/0[..=0/0] "
                         "/my folder=42/1[..=0/0 inner.txt=42/1] name with blanks.txt=11/1 "
                         "/refused=0/0<403 Forbidden>[..=0/0] Übung=2/1, 5368709185 bytes";

std::string Scanned(const TDavLogin& login, const std::string& start, int connections = 4,
                    bool recursive = true)
{
    std::atomic<bool> stop{false};
    TScanOptions options;
    options.Timeouts = kTimeouts;
    options.Connections = connections;
    options.RecursiveListing = recursive;
    options.Lister = DavListerFactory(login, kTimeouts, stop);
    TFolderList root(nullptr, "");
    root.SetRoot(start);
    root.Scan(stop, options);
    EXPECT_EQ(InvariantViolation(root), "");
    return TreeText(root) + ", " + std::to_string(static_cast<int64_t>(root.Total)) + " bytes";
}

size_t Lines(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    size_t count = 0;
    while (std::getline(in, line))
        ++count;
    return count;
}

class ApacheDav : public testing::TestWithParam<const char*> {};

TEST_P(ApacheDav, ListsTheTreeAndKeepsTheRefusedFolder)
{
    const DavSite site;
    const TempDir logs;
    ApacheDavOptions options;
    options.auth = GetParam();
    options.refused = {"refused"};
    options.requestLog = logs.Path() + "/requests";
    const auto server = StartApacheDav(site.dir.Path(), options);
    if (!server) GTEST_SKIP() << "Apache (apache2-bin) is not installed";
    const TDavLogin login = DavLoginFor(*server, options);
    EXPECT_EQ(Scanned(login, "/dav/"), kSiteTree);
    // One listing a folder of the four; Depth: infinity asked once and refused;
    // and no more than one challenge for each of the four connections.
    EXPECT_LE(Lines(options.requestLog), 4u + 1u + 4u) << ReadWholeFile(options.requestLog);

    TDavLogin wrong = login;
    wrong.Password = "not it";
    try {
        Scanned(wrong, "/dav/", 1);
        ADD_FAILURE() << "a wrong password was let in";
    } catch (const EDavLoginRefused& refused) {
        EXPECT_STREQ(refused.what(), "The server refused the login: 401 Unauthorized");
    }
}

INSTANTIATE_TEST_SUITE_P(Dav, ApacheDav, testing::Values("basic", "digest"));

// A certificate nothing vouches for stops the scan with its fingerprint, before the login is
// sent; the same certificate trusted by that fingerprint lets the scan through.
TEST(DavTls, TrustsACertificateOnlyByItsFingerprint)
{
    const DavSite site;
    const TestCertificate certificate;
    ApacheDavOptions options;
    options.certificate = &certificate;
    options.refused = {"refused"};
    const auto server = StartApacheDav(site.dir.Path(), options);
    if (!server) GTEST_SKIP() << "Apache (apache2-bin) is not installed";
    TDavLogin login = DavLoginFor(*server, options);
    login.TrustedCertificate.clear();
    try {
        Scanned(login, "/dav/", 1);
        ADD_FAILURE() << "an unknown certificate was taken";
    } catch (const ECertificateError& refused) {
        EXPECT_EQ(refused.Fingerprint, certificate.Fingerprint());
    }
    login.TrustedCertificate = certificate.Fingerprint();
    EXPECT_EQ(Scanned(login, "/dav/"), kSiteTree);
}

// rclone answers Depth: infinity with the whole tree; Apache refuses it, as it does by default.
TEST(DavDepthInfinity, IsTakenWhereAnsweredAndRefusedWhereNot)
{
    const DavSite site;
    const auto rclone = StartRcloneDav(site.dir.Path());
    const auto apache = StartApacheDav(site.dir.Path());
    if (!rclone || !apache) GTEST_SKIP() << "rclone or Apache is not installed";
    const auto tree = [](const TDavLogin& login, const std::string& start) {
        std::atomic<bool> stop{false};
        TDavLister lister(login, kTimeouts, &stop, std::make_shared<TDavSiteTraits>());
        std::string text;
        const TListResult result = lister.ListRecursive(
            start, {[&](const std::string& below) { text += "[" + below + "]"; },
                    [&](const TEntry& entry) { text += " " + std::string(entry.Name); }, [] {}});
        return result.Listed() ? text : result.Refusal;
    };
    EXPECT_EQ(tree(DavLoginFor(*rclone, {.auth = "none"}), "/"),
              "[] 50% #1 big.bin empty my folder name with blanks.txt refused Übung[empty/]"
              "[my folder/] inner.txt[refused/] secret");
    EXPECT_EQ(tree(DavLoginFor(*apache), "/dav/"), "403 Forbidden");
}

// lighttpd with Depth: infinity allowed: the whole tree in one answer, checked against the start
// folder's own listing and one sample folder's, and nothing listed folder by folder.
TEST(DavDepthInfinity, ServesTheScanOnLighttpd)
{
    const DavSite site;
    const TempDir logs;
    const std::string log = logs.Path() + "/requests";
    std::ofstream{log};
    // Written by the server's own unprivileged user.
    std::filesystem::permissions(logs.Path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(log, std::filesystem::perms::all);
    auto server = StartLighttpdDav(site.dir.Path(), log);
    if (!server) GTEST_SKIP() << "lighttpd is not unpacked by scripts/install-deps.sh";
    EXPECT_EQ(Scanned(DavLoginFor(*server, {.auth = "none"}), "/"),
              "50% #1=3/1 big.bin=5.36871e+09/1 /empty=0/0[..=0/0] "
              "/my folder=42/1[..=0/0 inner.txt=42/1] name with blanks.txt=11/1 "
              "/refused=9/1[..=0/0 secret=9/1] Übung=2/1, 5368709194 bytes");
    server->Stop(); // its log is whole once it has ended
    // The start folder, the tree and a sample: no folder listed on its own.
    EXPECT_EQ(Lines(log), 3u) << ReadWholeFile(log);
}

// What no real server sends on demand: each folder below /site/ answers in one of the ways a
// listing fails, and the scan keeps it as unreadable with the reason and goes on.
TEST(DavFaults, EachBrokenAnswerEndsOnlyItsFolder)
{
    const ServerProcess server({SystemPython(), SupportScript("scripted_dav.py")});
    TDavLogin login;
    login.Host = "127.0.0.1";
    login.Port = server.Port();
    std::atomic<bool> stop{false};
    std::optional<TSiteQuota> quota;
    TScanOptions options;
    options.Timeouts = kTimeouts;
    options.Connections = 4;
    options.RecursiveListing = true; // refused with 412: listed folder by folder
    options.Lister =
        DavListerFactory(login, kTimeouts, stop, [&](const TSiteQuota& told) { quota = told; });
    TFolderList root(nullptr, "");
    root.SetRoot("/site/");
    root.Scan(stop, options);
    EXPECT_EQ(TreeText(root),
              "/away=0/0<301 Moved Permanently, a redirect not followed: to another site, or one "
              "too many>[..=0/0] "
              "/bad=0/0<The server's answer could not be read: mismatched tag at line 2>[..=0/0] "
              "/endless=0/0<The folder listing is larger than 256 MiB>[..=0/0] "
              "/entity=0/0<The server's answer could not be read: the answer declares a "
              "document type>[..=0/0] /gone=0/0<404 Not Found>[..=0/0] "
              "/hidden=0/0<403 Forbidden>[..=0/0] /moved=7/1[..=0/0 kept=7/1] ok file.txt=5/1");
    ASSERT_TRUE(quota);
    EXPECT_EQ(quota->Used, 3000);
    EXPECT_EQ(quota->Free, 7000);
    EXPECT_EQ(quota->Limit, 10000);
    EXPECT_EQ(quota->Source, "webdav");
}

// Cancel cuts a listing short however much of it is still to come: the endless answer ends at
// the stop flag, set as its thousandth entry comes in, not at the listing bound.
TEST(DavFaults, StopEndsAListingUnderWay)
{
    const ServerProcess server({SystemPython(), SupportScript("scripted_dav.py")});
    TDavLogin login;
    login.Host = "127.0.0.1";
    login.Port = server.Port();
    std::atomic<bool> stop{false};
    TDavLister lister(login, kTimeouts, &stop, std::make_shared<TDavSiteTraits>());
    size_t entries = 0;
    try {
        lister.List("/site/endless/", [&](const TEntry&) { stop = ++entries >= 1000; });
        ADD_FAILURE() << "the listing ran to its end";
    } catch (const EDavError& stopped) {
        EXPECT_STREQ(stopped.what(), kScanAbortedText);
    }
}

} // namespace
