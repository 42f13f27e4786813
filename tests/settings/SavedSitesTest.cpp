// The saved sites and the recent sites as the settings texts keep them.
#include "SavedSites.h"

#include <gtest/gtest.h>

namespace {

// Fields other than these three keep the defaults of TSavedSite.
TSavedSite Named(const std::string& Name, const std::string& Host = {},
                 const std::string& User = {})
{
    TSavedSite site;
    site.Name = Name;
    site.Host = Host;
    site.User = User;
    return site;
}

TEST(SavedSites, EveryFieldComesBackAndTheOrderStays)
{
    // The values go by position, so they must follow the order of the fields in TSavedSite. The
    // line break in the last one has to survive the JSON text too.
    TSavedSite web{"Web host",
                   "ftp.web.example:2121",
                   "me",
                   "/htdocs",
                   "",
                   "https://s3.web.example",
                   "work",
                   "gate",
                   8021,
                   4,
                   false,
                   false,
                   true,
                   "scrambled",
                   true,
                   "https://panel.web.example:2083",
                   "*.log\ncache/"};
    TSavedSite box = Named("Storage box", "sftp://[::1]");
    box.KeyFile = "/home/me/.ssh/id_box";
    const std::vector<TSavedSite> sites{web, box};
    EXPECT_EQ(ReadSavedSites(WriteSavedSites(sites)), sites);
    EXPECT_EQ(ReadSavedSites(WriteSavedSites({})), std::vector<TSavedSite>{});
}

// What a person may have left in the settings file: nothing of it stops the rest loading.
TEST(SavedSites, ANamelessRepeatedOrMistypedEntryLeavesTheRestAlone)
{
    // A value of the wrong type counts as absent: the port given as text falls back to 80 and the
    // number for SavePW to false. The entry without a name, the second "a" and the bare 7 are
    // dropped, which leaves two sites, and the first "a" wins.
    const std::vector<TSavedSite> sites = ReadSavedSites(
        R"([{"Name": "a", "Host": "h1", "ProxyPort": "8080", "SavePW": 1},
            {"Host": "no name"}, {"Name": "a", "Host": "h2"}, 7,
            {"Name": "b", "Connections": 8, "StatListing": false}])");
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].Host, "h1");
    EXPECT_EQ(sites[0].ProxyPort, 80);
    EXPECT_FALSE(sites[0].SavePassword);
    EXPECT_EQ(sites[1].Name, "b");
    EXPECT_EQ(sites[1].Connections, 8);
    EXPECT_FALSE(sites[1].StatListing);
    // Text that is no JSON array gives an empty list and no error.
    for (const char* text : {"", "{}", "not json", "[1, 2"})
        EXPECT_TRUE(ReadSavedSites(text).empty()) << text;
}

TEST(RecentSites, TheLastOpenedComesFirstOnceAndTenAreKept)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        MarkRecent(names, "site " + std::to_string(i));
    // Twelve marks leave 12 down to 3. Marking 5 again moves it to the front and pushes nothing
    // out: 5, 12, 11 and so on, with 3 still last. Were it added a second time, 3 would drop off.
    MarkRecent(names, "site 5");
    ASSERT_EQ(names.size(), kMostRecentSites);
    EXPECT_EQ(names.front(), "site 5");
    EXPECT_EQ(names[1], "site 12");
    EXPECT_EQ(names.back(), "site 3");
    EXPECT_EQ(std::count(names.begin(), names.end(), "site 5"), 1);
    EXPECT_EQ(ReadRecentSites(WriteRecentSites(names)), names);
    // An element that is not a string is skipped and the others keep their order.
    EXPECT_EQ(ReadRecentSites(R"(["a", 1, "b"])"), (std::vector<std::string>{"a", "b"}));
}

TEST(SavedSites, APasswordIsKeyedByTheLoginNotTheName)
{
    TSavedSite site = Named("Web host", "sftp://web.example", "me");
    // The key is the path, the user and the host, so renaming a site keeps its saved password
    // within reach, while another user gets a key of their own.
    const std::string key = PasswordKey("Software/Keldor/orvanta", site);
    EXPECT_EQ(key, "Software/Keldor/orvanta/me@sftp://web.example");
    site.Name = "Renamed";
    EXPECT_EQ(PasswordKey("Software/Keldor/orvanta", site), key);
    site.User = "you";
    EXPECT_NE(PasswordKey("Software/Keldor/orvanta", site), key);
}

TEST(SavedSites, ANewNameTakesTheFirstFreeNumber)
{
    std::vector<TSavedSite> sites;
    EXPECT_EQ(UniqueSiteName(sites, "New site"), "New site");
    // The caller adds the name itself; UniqueSiteName only proposes one.
    sites.push_back(Named("New site"));
    sites.push_back(Named("New site (3)"));
    // Numbers start at 2 and gaps are filled: with the plain name and (3) taken, (2) is free. Once
    // that is taken as well, the search passes 3 and ends at 4.
    EXPECT_EQ(UniqueSiteName(sites, "New site"), "New site (2)");
    sites.push_back(Named("New site (2)"));
    EXPECT_EQ(UniqueSiteName(sites, "New site"), "New site (4)");
}

} // namespace
