// TFtpSession: curl's set-up for a login that stops once logged in (CONNECT_ONLY), and the
// mapping of its failures to the texts the scan reports.
#include "FtpSession.h"

#include "FtpAddress.h"
#include "FtpError.h"
#include "FtpReplies.h"
#include "SiteUrl.h"

#include <cstring>
#include <mutex>

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

TFtpSession::TFtpSession(TFtpLogin loginIn, TScanTimeouts timeouts, const std::atomic<bool>* abort)
    : Login(std::move(loginIn)), ConnectTimeout(timeouts.Connect),
      Certificate(ParseSiteAddress(Login.Host).Host, Login.TrustedCertificate),
      ControlConnection(timeouts, abort)
{
    if (Login.Protocol == TSiteProtocol::Sftp)
        throw EFtpError("An SFTP site is not scanned by the FTP client");
    CheckCommandText("The host", Login.Host);
    CheckCommandText("The user name", Login.User);
    CheckCommandText("The password", Login.Password);
    CheckCommandText("The proxy", Login.Proxy);

    const TSiteAddress site = ParseSiteAddress(Login.Host);
    CurlUser = Login.User;
    std::string host = UrlHost(site.Host);
    long port = site.Port;
    // A gateway proxy would hold the TLS session, not the site: what it passes on goes in the
    // clear.
    if (UsesTls() && !Login.Proxy.empty())
        throw EFtpError("The FTP proxy is for plain FTP sites; FTPS goes to the site directly");
    if (!Login.Proxy.empty()) {
        CurlUser += "@" + Login.Host;
        host = UrlHost(Login.Proxy);
        port = Login.ProxyPort;
        if (port < 1 || port > 65535)
            throw EFtpError("Invalid proxy port: " + std::to_string(port));
    }
    BaseUrl = (Login.Protocol == TSiteProtocol::Ftps ? "ftps://" : "ftp://") + host + ":" +
              std::to_string(port) + "/";
    ConnectHost = Login.Proxy.empty() ? site.Host : Login.Proxy;
    ConnectPort = port;
}

size_t TFtpSession::OnReply(char* data, size_t size, size_t count, void* self)
{
    auto* session = static_cast<TFtpSession*>(self);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty()) {
        bool continues = false;
        const std::optional<int> code = ReplyCode(line, continues);
        // A first line without a reply code is no FTP greeting (an SSH or web server's banner):
        // ending the transfer here says so at once instead of waiting for the login bound.
        if (session->LastReply.empty() && !code) {
            session->NotFtpGreeting = line;
            return 0;
        }
        if (!session->GreetingCode && code && !continues) session->GreetingCode = *code;
        session->LastReply = line;
        // Only while curl is at work does it name its TLS connection.
        if (session->UsesTls()) session->ControlTls = CurlTls(session->Curl.get());
        if (line.rfind("230", 0) == 0) session->LoggedIn = true;
    }
    return size * count;
}

// Called by curl during every wait, so an abort takes effect within a fraction of a second.
int TFtpSession::OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const TFtpSession*>(self)->ControlConnection.IsAborted() ? 1 : 0;
}

void TFtpSession::Connect()
{
    InitCurlOnce();
    Curl.reset(curl_easy_init());
    if (!Curl) throw EFtpError("Could not start the FTP client");
    CURL* c = Curl.get();
    curl_easy_setopt(c, CURLOPT_URL, BaseUrl.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, UsesTls() ? "ftp,ftps" : "ftp");
    if (UsesTls()) {
        // TLS before USER, and on every data connection; a server that refuses it fails the
        // login rather than have it go on in the clear.
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        // The first key share is P-256's, which FTP servers' TLS takes where it does not take
        // X25519 (OpenSSL's first): no handshake then starts over with a HelloRetryRequest.
        curl_easy_setopt(c, CURLOPT_SSL_EC_CURVES, "P-256:X25519:P-384");
        Certificate.ApplyTo(c);
    }
    // The environment's proxy (ALL_PROXY, ftp_proxy) is not used: curl would take the login
    // through it while the data connections, which are ours, went straight to the server.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, CurlUser.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, Login.Password.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeout);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, ControlConnection.Timeouts().Reply);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TFtpSession::OnReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    if (ControlConnection.Abort()) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFtpSession::OnTransferInfo);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    ErrorBuffer[0] = '\0';
    ControlTls = nullptr;
    LastReply.clear();
    NotFtpGreeting.clear();
    GreetingCode = 0;
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        long response = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
        Fail(code, response);
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    const char* entry = nullptr;
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket);
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    if (socket == CURL_SOCKET_BAD) throw EFtpError(kConnectionFailedText);
    if (UsesTls())
        ControlConnection.Attach(socket, c, ControlTls);
    else
        ControlConnection.Attach(socket);
    EntryFolder = entry ? entry : "";
    if (!IsSendableName(EntryFolder))
        EntryFolder.clear(); // never sent: a relative path then needs a fresh login (TFtpClient)
}

void TFtpSession::Disconnect()
{
    ControlConnection.Shutdown(); // curl's QUIT then fails at once
    Curl.reset();
}

void TFtpSession::Fail(CURLcode code, long response) const
{
    if (!NotFtpGreeting.empty())
        throw EFtpError("The server did not answer as an FTP server: " + NotFtpGreeting);
    if (GreetingCode == 421) throw EServerBusy(LastReply);
    if (!Certificate.Refusal().empty())
        throw ECertificateError("The server's TLS certificate is not trusted (" +
                                    Certificate.Refusal() + "); its fingerprint is " +
                                    Certificate.Fingerprint(),
                                Certificate.Fingerprint());
    if (code == CURLE_USE_SSL_FAILED)
        throw EFtpError("The server does not offer TLS" +
                        (LastReply.empty() ? std::string() : ": " + LastReply));
    if (code == CURLE_SSL_CONNECT_ERROR)
        throw EFtpError(
            std::string("The TLS handshake with the server failed") +
            (Login.Protocol == TSiteProtocol::Ftps
                 ? " (a server that starts in plain text and offers TLS is named ftpes://)"
                 : "") +
            ": " + (ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(code)));
    // A proxy that failed before its greeting is named by the failure itself; after it, the
    // login is where the proxy reaches the site: say which step.
    if (Login.Proxy.empty() || code == CURLE_ABORTED_BY_CALLBACK || !GreetingCode)
        FailDirect(code, response);
    const std::string step = "The proxy " + Login.Proxy + " could not log in to " + Login.Host;
    if (code == CURLE_RECV_ERROR)
        throw EFtpError(step + ": it closed the connection without an answer");
    try {
        FailDirect(code, response);
    } catch (const EFtpError& error) {
        throw EFtpError(step + ": " + error.what());
    }
}

std::string TFtpSession::PeerName() const
{
    return (Login.Proxy.empty() ? "The server " : "The proxy ") + ConnectHost + " port " +
           std::to_string(ConnectPort);
}

void TFtpSession::FailDirect(CURLcode code, long response) const
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw EFtpError(kHostLookupFailedText);
    case CURLE_ABORTED_BY_CALLBACK:
        throw EFtpError(kScanAbortedText);
    case CURLE_COULDNT_CONNECT: {
        char* address = nullptr;
        long failure = 0;
        curl_easy_getinfo(Curl.get(), CURLINFO_PRIMARY_IP, &address);
        curl_easy_getinfo(Curl.get(), CURLINFO_OS_ERRNO, &failure);
        const std::string host = Login.Proxy.empty() ? ConnectHost : "the proxy " + ConnectHost;
        const std::string shown = address && address != ConnectHost ? address : "";
        throw EFtpError(ConnectionFailedText(host, ConnectPort, shown,
                                             failure ? std::strerror(int(failure)) : ""));
    }
    case CURLE_RECV_ERROR:
        // The peer hung up: curl's own text gives a left-over errno ("errno: 115") instead.
        throw EFtpError(PeerName() + " closed the connection " +
                        (GreetingCode ? "during the login" : "before it greeted"));
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        if (!LastReply.empty()) throw EFtpError(LastReply);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        if (IsRefusal(response) && !LastReply.empty()) throw EFtpError(LastReply);
        if (!Login.Proxy.empty() && !GreetingCode)
            throw EFtpError(PeerName() + " did not answer" + SecondsText(ConnectTimeout));
        throw EFtpError("Timed out connecting to the server and logging in" +
                        SecondsText(ConnectTimeout));
    default:
        break;
    }
    if (IsRefusal(response) && !LastReply.empty()) throw EFtpError(LastReply);
    throw EFtpError(ErrorBuffer[0] ? std::string(ErrorBuffer) : curl_easy_strerror(code));
}
