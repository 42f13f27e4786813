// From what a front end has to the login; see Login.h.
#include "Login.h"

#include "AnonymousLogin.h"
#include "SiteError.h"

TLogin LoginFor(const TLoginRequest& Request, const std::string& NetrcPath)
{
    const TSiteUrl site = ParseSiteUrl(Request.Site);
    if (site.Protocol != TSiteProtocol::Ftp && !Request.ProxyHost.empty())
        throw EProxyNotForProtocol(site.Protocol);
    TLogin login;
    login.Protocol = site.Protocol;
    login.Host = site.Host;
    login.Port = site.Port;
    login.PortWritten = site.HasPort;
    if (site.Protocol == TSiteProtocol::Sftp) login.KeyFile = Request.KeyFile;
    login.TrustedFingerprint = Request.TrustedFingerprint;
    login.ProxyHost = Request.ProxyHost;
    login.ProxyPort = Request.ProxyPort;
    if (site.Protocol == TSiteProtocol::S3) {
        // Keys come with the request or from the AWS tools' own places, never from ~/.netrc.
        login.Endpoint = Request.Endpoint;
        login.Profile = Request.Profile;
        login.User = Request.User.value_or(site.User.value_or(""));
        login.Password = Request.Password.value_or("");
        login.HasPassword = Request.Password.has_value();
        return login;
    }

    const std::optional<TNetrcLogin> netrc = NetrcLoginFor(site.Host, NetrcPath);
    // An entry without a password gives none, so that the front end may still ask for one.
    const std::optional<std::string> netrcPassword =
        netrc && !netrc->Password.empty() ? std::optional(netrc->Password) : std::nullopt;
    std::optional<std::string> password;
    if (Request.User || site.User) {
        login.User = Request.User ? *Request.User : *site.User;
        password = Request.User || !site.Password ? Request.Password : site.Password;
        if (!password && netrc && netrc->User == login.User) password = netrcPassword;
    } else if (netrc) {
        login.User = netrc->User;
        const bool ownPassword = Request.PasswordForNetrcUser && Request.Password;
        password = ownPassword ? Request.Password : netrcPassword;
    } else if (Request.AnonymousFtp && IsFtp(site.Protocol)) {
        login.User = kAnonymousUser;
        password = kAnonymousPassword;
    } else {
        password = Request.Password;
    }
    login.Password = password.value_or("");
    login.HasPassword = password.has_value();
    return login;
}

std::string WrittenAddress(const TLogin& Login)
{
    return Login.PortWritten ? HostAndPort(Login) : BracketedHost(Login.Host);
}

std::string HostAndPort(const TLogin& Login)
{
    return BracketedHost(Login.Host) + ":" + std::to_string(Login.Port);
}
