// TFtpSession: curl's connection, the login's conversation on it, and the texts the scan
// reports for what fails there.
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

// The folder a 257 reply names: from its first quote to the next one standing alone, a doubled
// quote standing for one. "" when it names none.
std::string QuotedFolder(const std::string& line)
{
    const size_t open = line.find('"');
    if (open == std::string::npos) return "";
    std::string folder;
    for (size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            folder += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            folder += '"';
            ++i;
        } else {
            return folder;
        }
    }
    return "";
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
    SentUser = Login.User;
    std::string host = UrlHost(site.Host);
    long port = site.Port;
    // A gateway proxy would hold the TLS session, not the site: what it passes on goes in the
    // clear.
    if (UsesTls() && !Login.Proxy.empty())
        throw EFtpError("The FTP proxy is for plain FTP sites; FTPS goes to the site directly");
    if (!Login.Proxy.empty()) {
        SentUser += "@" + Login.Host;
        host = UrlHost(Login.Proxy);
        port = Login.ProxyPort;
        if (port < 1 || port > 65535)
            throw EFtpError("Invalid proxy port: " + std::to_string(port));
    }
    BaseUrl = "telnet://" + host + ":" + std::to_string(port);
    ConnectHost = Login.Proxy.empty() ? site.Host : Login.Proxy;
    ConnectPort = port;
}

// Called by curl during every wait, so an abort takes effect within a fraction of a second.
int TFtpSession::OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const TFtpSession*>(self)->ControlConnection.IsAborted() ? 1 : 0;
}

void TFtpSession::Connect()
{
    const auto deadline = TClock::now() + std::chrono::seconds(ConnectTimeout);
    Greeted = false;
    ConnectSocket();
    try {
        LogInOn(deadline);
    } catch (const TDropped&) {
        Disconnect();
        if (!Greeted) throw EFtpError(PeerName() + " closed the connection before it greeted");
        if (!Login.Proxy.empty()) FailLogin("it closed the connection without an answer");
        throw EFtpError(PeerName() + " closed the connection during the login");
    } catch (...) {
        Disconnect();
        throw;
    }
}

// curl's plain connection (a telnet URL is nothing more) brings its name lookup, its choice
// among the host's addresses and its texts for what fails there.
void TFtpSession::ConnectSocket()
{
    InitCurlOnce();
    Curl.reset(curl_easy_init());
    if (!Curl) throw EFtpError("Could not start the FTP client");
    CURL* c = Curl.get();
    curl_easy_setopt(c, CURLOPT_URL, BaseUrl.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "telnet");
    // The environment's proxy (ALL_PROXY) is not used: the login would go through it while
    // the data connections went straight to the server.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeout);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, ErrorBuffer);
    if (ControlConnection.Abort()) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFtpSession::OnTransferInfo);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    ErrorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) FailConnect(code);
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket);
    if (socket == CURL_SOCKET_BAD) throw EFtpError(kConnectionFailedText);
    ControlConnection.Attach(socket);
}

// After the greeting (and TLS) the user name and the password go out together, and once the
// password is taken the rest of the login. Nothing goes out behind the password before its
// answer: a server may hold back a refusal of it (pyftpdlib, for seconds) while it answers the
// commands behind it, whose replies would then read as the password's. A server that takes the
// user without a password answers the password it was not asked for, and that answer is
// passed over.
void TFtpSession::LogInOn(TClock::time_point deadline)
{
    if (Login.Protocol == TSiteProtocol::Ftps) StartTls(deadline);
    ReadGreeting(deadline);
    if (Login.Protocol == TSiteProtocol::Ftpes) {
        ControlConnection.Send("AUTH TLS\r\n");
        const TFtpReply auth = Await(deadline);
        if (auth.Code != 234) throw EFtpError("The server does not offer TLS: " + auth.Line);
        StartTls(deadline);
    }
    ControlConnection.Send("USER " + SentUser + "\r\nPASS " + Login.Password + "\r\n");
    const TFtpReply user = Await(deadline);
    if (user.Code == 230) {
        Await(deadline); // to the password
    } else if (user.Code == 331) {
        const TFtpReply password = Await(deadline);
        if (password.Code / 100 != 2) FailLogin(password.Line);
    } else if (user.Code >= 400 || user.Code == 332) {
        FailLogin(user.Line); // 332: an account, which no login here names
    } else {
        FailLogin("The server's replies do not answer the commands sent: " + user.Line);
    }
    LoggedIn = true;
    ControlConnection.Send(UsesTls() ? "PBSZ 0\r\nPROT P\r\nPWD\r\n" : "PWD\r\n");
    if (UsesTls()) {
        Await(deadline); // to PBSZ, which only says that TLS frames the data
        const TFtpReply protection = Await(deadline);
        if (protection.Code / 100 != 2)
            throw EFtpError("The server does not offer TLS: " + protection.Line);
    }
    const TFtpReply folder = Await(deadline);
    EntryFolder = folder.Code == 257 ? QuotedFolder(folder.Line) : "";
    if (!IsSendableName(EntryFolder))
        EntryFolder.clear(); // never sent: a relative path then needs a fresh login (TFtpClient)
}

void TFtpSession::ReadGreeting(TClock::time_point deadline)
{
    const std::optional<std::string> first = ControlConnection.LineBy(deadline);
    if (!first) FailTimedOut();
    bool continues = false;
    const std::optional<int> code = ReplyCode(*first, continues);
    // A first line without a reply code is no FTP greeting (an SSH or web server's banner):
    // it says so at once instead of waiting for the login bound.
    if (!code) throw EFtpError("The server did not answer as an FTP server: " + *first);
    TFtpReply greeting{*code, *first};
    if (continues) greeting = Await(deadline);
    while (greeting.Code / 100 == 1) // "ready in a moment": the greeting follows
        greeting = Await(deadline);
    Greeted = true;
    if (greeting.Code == 421) throw EServerBusy(greeting.Line);
    if (greeting.Code / 100 != 2) FailLogin(greeting.Line);
}

TFtpReply TFtpSession::Await(TClock::time_point deadline)
{
    std::optional<TFtpReply> reply = ControlConnection.ReplyBy(deadline);
    if (!reply) FailTimedOut();
    return *reply;
}

void TFtpSession::StartTls(TClock::time_point deadline)
{
    Tls = std::make_unique<TControlTls>(ControlConnection.Socket(), Certificate);
    while (true) {
        short wants = 0;
        try {
            wants = Tls->Handshake();
        } catch (const EFtpError& failure) {
            FailHandshake(failure.what());
        }
        if (!wants) break;
        pollfd ready{ControlConnection.Socket(), wants, 0};
        if (!WaitReady(&ready, 1, deadline, ControlConnection.Abort())) FailTimedOut();
    }
    ControlConnection.UseTls(Tls->Connection());
}

void TFtpSession::Disconnect()
{
    ControlConnection.Shutdown();
    Tls.reset();
    Curl.reset();
}

void TFtpSession::FailHandshake(const std::string& reason) const
{
    if (!Certificate.Refusal().empty())
        throw ECertificateError("The server's TLS certificate is not trusted (" +
                                    Certificate.Refusal() + "); its fingerprint is " +
                                    Certificate.Fingerprint(),
                                Certificate.Fingerprint());
    throw EFtpError(std::string("The TLS handshake with the server failed") +
                    (Login.Protocol == TSiteProtocol::Ftps
                         ? " (a server that starts in plain text and offers TLS is named ftpes://)"
                         : "") +
                    ": " + reason);
}

// A proxy that failed before its greeting is named by the failure itself; after it, the
// login is where the proxy reaches the site: say which step.
void TFtpSession::FailLogin(const std::string& text) const
{
    if (Login.Proxy.empty() || !Greeted) throw EFtpError(text);
    throw EFtpError("The proxy " + Login.Proxy + " could not log in to " + Login.Host + ": " +
                    text);
}

void TFtpSession::FailTimedOut() const
{
    if (!Login.Proxy.empty() && !Greeted)
        throw EFtpError(PeerName() + " did not answer" + SecondsText(ConnectTimeout));
    FailLogin("Timed out connecting to the server and logging in" + SecondsText(ConnectTimeout));
}

std::string TFtpSession::PeerName() const
{
    return (Login.Proxy.empty() ? "The server " : "The proxy ") + ConnectHost + " port " +
           std::to_string(ConnectPort);
}

void TFtpSession::FailConnect(CURLcode code) const
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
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
    case CURLE_OPERATION_TIMEDOUT:
        FailTimedOut();
    default:
        throw EFtpError(ErrorBuffer[0] ? std::string(ErrorBuffer) : curl_easy_strerror(code));
    }
}
