// The sites the user keeps by name, and the order they were last opened in: kept as two texts
// of the settings store beside the values of the last site opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One site as the site dialog opens it, with the options that belong to it. A password saved
// for it is in the credential store (PasswordKey), or scrambled in ScrambledPW where no
// credential store could be reached.
struct TSavedSite {
    std::string Name; // unique in the list; what the list and File > Recent sites show
    std::string Host; // "host[:port]" or a URL without login or folder
    std::string User;
    std::string Root = "/";
    std::string KeyFile;
    std::string Endpoint; // S3: the service's URL; empty for the AWS variables, ~/.aws or AWS
    std::string Profile;  // S3: the profile of ~/.aws; empty for AWS_PROFILE or "default"
    std::string Proxy;
    int32_t ProxyPort = 80;  // the site dialog's own default
    int32_t Connections = 0; // kAutomaticConnections
    bool RecursiveListing = true;
    bool StatListing = true;
    bool SavePassword = false;
    std::string ScrambledPW;
    bool AskCpanel = false;    // the host's cPanel is also asked for the account's quota
    std::string CpanelAddress; // empty for https://HOST:2083
    std::string Exclude;       // what its scans leave out: shell patterns, one a line

    bool operator==(const TSavedSite&) const = default;
};

// How many sites File > Recent sites lists.
inline constexpr size_t kMostRecentSites = 10;

// The sites kept in Text, a JSON array of objects as WriteSavedSites writes it. A text that is
// no such array gives none; a member of the wrong type keeps its default; an entry without a
// name, or with the name of one before it, is left out.
std::vector<TSavedSite> ReadSavedSites(const std::string& Text);
std::string WriteSavedSites(const std::vector<TSavedSite>& Sites);

// The names in Text, a JSON array of texts, most recent first; other members are left out.
std::vector<std::string> ReadRecentSites(const std::string& Text);
std::string WriteRecentSites(const std::vector<std::string>& Names);
// Puts Name first, once, and keeps at most kMostRecentSites names.
void MarkRecent(std::vector<std::string>& Names, const std::string& Name);

// The credential store key of a site's password below the program's KeyPath: by its login,
// so that renaming a site keeps its password with it.
std::string PasswordKey(const std::string& KeyPath, const TSavedSite& Site);

// Base, or Base with the first number from 2 on that makes it a name no site in Sites has.
std::string UniqueSiteName(const std::vector<TSavedSite>& Sites, const std::string& Base);
