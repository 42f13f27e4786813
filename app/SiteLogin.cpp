// From the site dialog to the login; see SiteLogin.h.
#include "SiteLogin.h"

#include "OpenForm.h"
#include "SiteError.h"

#include <QCoreApplication>

// Carries the dialog's texts into a login request and lets LoginFor make the login of it.
// TrustedSiteName then builds the name for trust from that login, and ProxyRefusalText words the
// proxy exception for the user.
TLogin SiteLoginFrom(const TFormOpenFTP& Dialog)
{
    TLoginRequest request;
    request.Site = Dialog.Site.toStdString();
    // An empty user name leaves request.User at its default; the other texts are passed on even
    // when empty.
    if (!Dialog.UserName.isEmpty()) request.User = Dialog.UserName.toStdString();
    request.Password = Dialog.Password.toStdString();
    request.KeyFile = Dialog.KeyFile.toStdString();
    request.Endpoint = Dialog.Endpoint.toStdString();
    request.Profile = Dialog.Profile.toStdString();
    request.ProxyHost = Dialog.ProxyHost.toStdString();
    request.ProxyPort = Dialog.ProxyPortNumber;
    return LoginFor(request);
}

std::string ProxyRefusalText(const EProxyNotForProtocol& Refusal)
{
    // The translation is looked up by this context and the exact English text, so both have to
    // match the catalogue.
    return QCoreApplication::translate("TFormMain",
                                       "The proxy is an FTP gateway for plain FTP sites only: "
                                       "clear the proxy field to scan a %1:// site")
        .arg(SchemeName(Refusal.Protocol))
        .toStdString();
}

std::string TrustedSiteName(const TLogin& Login)
{
    return std::string(SchemeName(Login.Protocol)) + "://" + HostAndPort(Login);
}
