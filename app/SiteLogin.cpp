// From the site dialog to the listers; see SiteLogin.h.
#include "SiteLogin.h"

#include "FtpAddress.h"
#include "FtpClient.h"
#include "FtpError.h"
#include "NetrcFile.h"
#include "OpenForm.h"
#include "SftpLister.h"

#include <QCoreApplication>

namespace {

// ListerFor calls this for SFTP sites. SiteLoginFrom has already written Host as "host:port", and
// the parse takes the two apart again.
TSftpLogin SftpLoginOf(const TSiteLogin& Site)
{
    const TSiteAddress address = ParseSiteAddress(Site.Login.Host);
    TSftpLogin login;
    login.Host = address.Host;
    login.Port = address.Port;
    login.User = Site.Login.User;
    login.Password = Site.Login.Password;
    login.KeyFile = Site.KeyFile;
    // The known_hosts of the home folder the environment names, as ~/.netrc is found; where
    // none is named, libssh's own choice.
    login.KnownHostsFile = FileInHome(".ssh/known_hosts");
    login.TrustedKey = Site.Trusted;
    return login;
}

} // namespace

TSiteLogin SiteLoginFrom(const TFormOpenFTP& Dialog)
{
    const TSiteUrl site = ParseSiteUrl(Dialog.Site.toStdString());
    const bool plainFtp = site.Protocol == TSiteProtocol::Ftp;
    if (!plainFtp && !Dialog.ProxyHost.isEmpty())
        throw EFtpError(QCoreApplication::translate(
                            "TFormMain", "The proxy is an FTP gateway for plain FTP sites only: "
                                         "clear the proxy field to scan a %1:// site")
                            .arg(SchemeName(site.Protocol))
                            .toStdString());
    TSiteLogin login;
    // The braces fill TFtpLogin's fields by position, so the values must keep the order in which
    // it declares them. Protocol is set separately below.
    login.Login = TFtpLogin{plainFtp ? SiteText(site) : HostAndPort(site),
                            Dialog.UserName.toStdString(), Dialog.Password.toStdString(),
                            Dialog.ProxyHost.toStdString(), Dialog.ProxyPortNumber};
    login.Login.Protocol = site.Protocol;
    // An entry replaces user and password together, so a password typed without a user name gives
    // way to the entry's. With no entry, both stay as the dialog had them.
    if (login.Login.User.empty()) {
        if (const std::optional<TNetrcLogin> netrc = NetrcLoginFor(site.Host, DefaultNetrcPath())) {
            login.Login.User = netrc->User;
            login.Login.Password = netrc->Password;
        }
    }
    // A key file entered for a site of another protocol is dropped here.
    if (site.Protocol == TSiteProtocol::Sftp) login.KeyFile = Dialog.KeyFile.toStdString();
    return login;
}

std::string TrustedSiteName(const TFtpLogin& Login)
{
    const TSiteAddress address = ParseSiteAddress(Login.Host);
    TSiteUrl site;
    site.Protocol = Login.Protocol;
    site.Host = address.Host;
    site.Port = address.HasPort ? address.Port : DefaultPort(Login.Protocol);
    return std::string(SchemeName(site.Protocol)) + "://" + HostAndPort(site);
}

// Site.Trusted goes two ways: SftpLoginOf hands it on as a host key, while the other protocols get
// it as a certificate, set on a copy because Site is const.
TListerFactory ListerFor(const TSiteLogin& Site, const TScanOptions& Options,
                         const std::atomic<bool>& Stop)
{
    if (Site.Login.Protocol == TSiteProtocol::Sftp)
        return SftpListerFactory(SftpLoginOf(Site), Options.Timeouts, Stop);
    TFtpLogin login = Site.Login;
    login.TrustedCertificate = Site.Trusted;
    return FtpListerFactory(std::move(login), Options.Timeouts, Options.StatListing, Stop);
}
