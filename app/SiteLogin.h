// A site as the window scans it, from the confirmed site dialog to the names its trust and its
// kept scans go under.
#pragma once

#include "Login.h"
#include "ScanSiteName.h"
#include "SiteError.h"

#include <string>

class TFormOpenFTP;

// The dialog's site as the scan logs in to it (LoginFor with the dialog's fields). Throws
// ESiteError when the site does not read, and EProxyNotForProtocol for a proxy with a site of
// another protocol than plain FTP.
TLogin SiteLoginFrom(const TFormOpenFTP& Dialog);

// The text the proxy refusal is shown with, in the user's language.
std::string ProxyRefusalText(const EProxyNotForProtocol& Refusal);

// "scheme://host:port": the name under which a key or certificate is trusted for a site.
std::string TrustedSiteName(const TLogin& Login);
