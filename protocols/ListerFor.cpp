// From the neutral login to the FTP, SFTP, WebDAV or S3 listers; see ListerFor.h.
#include "ListerFor.h"

#include "DavLister.h"
#include "FtpClient.h"
#include "S3Lister.h"
#include "SftpLister.h"

TListerFactory ListerFor(const TLogin& Login, const TScanOptions& Options,
                         const std::atomic<bool>& Stop)
{
    if (Login.Protocol == TSiteProtocol::S3) return S3ListerFactory(Login, Options.Timeouts, Stop);
    if (Login.Protocol == TSiteProtocol::Sftp) {
        const TSftpLogin login{Login.Host,
                               Login.Port,
                               Login.User,
                               Login.Password,
                               Login.KeyFile,
                               std::string(),
                               Login.TrustedFingerprint};
        return SftpListerFactory(login, Options.Timeouts, Stop, Options.OnQuota);
    }
    if (IsDav(Login.Protocol)) {
        const TDavLogin login{Login.Host, Login.Port,     Login.Protocol == TSiteProtocol::Davs,
                              Login.User, Login.Password, Login.TrustedFingerprint};
        return DavListerFactory(login, Options.Timeouts, Stop, Options.OnQuota);
    }
    // A gateway proxy is told the site as the user wrote it; the FTP client reads the port from
    // the address, so a site of the other FTP protocols names it always (FTPS's own is 990).
    const bool plainFtp = Login.Protocol == TSiteProtocol::Ftp;
    TFtpLogin login{plainFtp ? WrittenAddress(Login) : HostAndPort(Login),
                    Login.User,
                    Login.Password,
                    Login.ProxyHost,
                    Login.ProxyPort,
                    Login.Protocol,
                    Login.TrustedFingerprint};
    return FtpListerFactory(std::move(login), Options.Timeouts, Options.StatListing, Stop,
                            Options.OnQuota);
}
