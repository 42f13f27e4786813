// The names of a site's scans; see ScanSiteName.h.
#include "ScanSiteName.h"

std::string SiteAddress(const TLogin& Login)
{
    if (Login.Protocol != TSiteProtocol::Ftp) return HostAndPort(Login);
    TSiteUrl site;
    site.Host = Login.Host;
    site.Port = Login.Port;
    return SiteText(site);
}

// A plain FTP site keeps the name its scans have always had; the others name their protocol,
// so that the scans of one host over two protocols are never compared with each other.
std::string KeptScanSite(const TLogin& Login, const TFolderList& Root)
{
    const std::string scheme =
        Login.Protocol == TSiteProtocol::Ftp ? "" : std::string(SchemeName(Login.Protocol)) + "://";
    return scheme + Login.User + "@" + SiteAddress(Login) + Root.Path();
}
