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

    if (Request.User) {
        login.User = *Request.User;
        login.Password = Request.Password;
    } else if (site.User) {
        login.User = *site.User;
        login.Password = site.Password.value_or(Request.Password);
    } else if (const std::optional<TNetrcLogin> netrc = NetrcLoginFor(site.Host, NetrcPath)) {
        login.User = netrc->User;
        const bool ownPassword = Request.PasswordForNetrcUser && !Request.Password.empty();
        login.Password = ownPassword ? Request.Password : netrc->Password;
    } else if (Request.AnonymousFtp && site.Protocol != TSiteProtocol::Sftp) {
        login.User = kAnonymousUser;
        login.Password = kAnonymousPassword;
    } else {
        login.Password = Request.Password;
    }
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
