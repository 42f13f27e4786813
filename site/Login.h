// The login to a site, whatever its protocol: built once from what a front end has (the site
// text, the user, password, key file and proxy it was given) with the rules both front ends
// share, and turned into the protocol's own login only when the listers are made.
#pragma once

#include "NetrcFile.h"
#include "SiteUrl.h"

#include <optional>
#include <string>

struct TLogin {
    TSiteProtocol Protocol = TSiteProtocol::Ftp;
    std::string Host;         // as the user wrote it, without brackets
    int Port = 21;            // the port written, else the protocol's own
    bool PortWritten = false; // the site text named the port
    std::string User;
    std::string Password;
    // A password came with the login (an empty one too): the front end's, the URL's, the one
    // ~/.netrc keeps for the user, or the anonymous login's.
    bool HasPassword = false;
    std::string KeyFile; // SFTP: the private key to log in with; empty for the agent and ~/.ssh
    // The SSH host key or TLS certificate taken on trust, "SHA256:<base64>"; empty for none.
    std::string TrustedFingerprint;
    std::string ProxyHost; // plain FTP only: a gateway that takes "USER user@site"
    int ProxyPort = 21;
    // S3: the service's URL and the profile of ~/.aws to take; empty for the AWS tools' own
    // rules (the environment, then the files). User and Password are then the access key and
    // its secret, where the front end was given them.
    std::string Endpoint;
    std::string Profile;
};

// What a front end has for a login.
struct TLoginRequest {
    std::string Site; // "host[:port]" or a URL (see ParseSiteUrl)
    // The user the front end names; without one, the URL's (with its password, if it names
    // one), else the one ~/.netrc keeps.
    std::optional<std::string> User;
    // Goes with the user named. Without one, a named user takes the password ~/.netrc keeps
    // for that user at the host, if any.
    std::optional<std::string> Password;
    std::string KeyFile; // taken for SFTP sites only
    std::string TrustedFingerprint;
    std::string ProxyHost;
    int ProxyPort = 21;
    std::string Endpoint; // taken for S3 sites only
    std::string Profile;  // taken for S3 sites only
    // Where no user is named and ~/.netrc keeps none, an FTP site is logged in to anonymously
    // (the command line); otherwise the user stays empty (the window's dialog said so).
    bool AnonymousFtp = false;
    // A Password also goes with a user ~/.netrc gives, ahead of the file's own: the command
    // line's ORVANTA_PASSWORD is for whoever logs in. The dialog's password is its user's.
    bool PasswordForNetrcUser = false;
};

// The login Request asks for, ~/.netrc's taken from NetrcPath. Throws ESiteError when the site
// does not read, and EProxyNotForProtocol for a proxy with a site of another protocol than
// plain FTP.
TLogin LoginFor(const TLoginRequest& Request, const std::string& NetrcPath = DefaultNetrcPath());

// "host" or "host:port" (an IPv6 host in brackets) as the site text wrote it: what a gateway
// proxy is told to reach.
std::string WrittenAddress(const TLogin& Login);

// "host:port" (an IPv6 host in brackets), the port always named.
std::string HostAndPort(const TLogin& Login);
