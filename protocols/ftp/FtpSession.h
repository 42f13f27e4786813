// The login: curl connects (name lookup, the connect bound and its failures), then the
// conversation is ours (greeting, with TLS: AUTH TLS or the implicit handshake; then USER,
// PASS, with TLS: PBSZ and PROT, and PWD sent together), on the control connection that the
// listings then use; every failure becomes an EFtpError text here.
#pragma once

#include "FtpControl.h"
#include "FtpLogin.h"
#include "FtpTls.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>

// One site's login, repeated whenever the connection is lost. Owns the curl handle, which owns
// the control connection's socket; Control() reads and writes that socket until Disconnect.
class TFtpSession {
public:
    // Checks the login's texts and works out where to connect; throws EFtpError when they are
    // not usable.
    TFtpSession(TFtpLogin Login, TScanTimeouts timeouts, const std::atomic<bool>* abort);
    TFtpSession(const TFtpSession&) = delete;
    TFtpSession& operator=(const TFtpSession&) = delete;

    // Connects and logs in. A 421 greeting throws EServerBusy.
    void Connect();
    // Closes the control connection without the goodbye, for a connection in an unknown state.
    void Disconnect();
    bool IsConnected() const { return ControlConnection.IsOpen(); }
    // True once a login has succeeded.
    bool HasLoggedIn() const { return LoggedIn; }
    TFtpControl& Control() { return ControlConnection; }
    // The login folder, where relative paths start. Empty when the server did not name it in a
    // form that can be sent back in a command.
    const std::string& EntryPath() const { return EntryFolder; }

private:
    using TCurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

    static int OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void ConnectSocket();
    void LogInOn(TClock::time_point deadline);
    void StartTls(TClock::time_point deadline);
    TFtpReply Await(TClock::time_point deadline);
    void ReadGreeting(TClock::time_point deadline);
    [[noreturn]] void FailHandshake(const std::string& reason) const;
    [[noreturn]] void FailConnect(CURLcode code) const;
    // A failure of the login after the greeting, named with the proxy's step where there is one.
    [[noreturn]] void FailLogin(const std::string& text) const;
    [[noreturn]] void FailTimedOut() const;
    // Where the connection goes, for the failure texts: "The proxy HOST port N", or the server.
    std::string PeerName() const;
    bool UsesTls() const { return Login.Protocol != TSiteProtocol::Ftp; }

    TFtpLogin Login;
    long ConnectTimeout;
    std::string BaseUrl;
    std::string ConnectHost; // where the connection goes, the proxy or the site, as written
    long ConnectPort = 0;
    std::string SentUser; // with a proxy, "user@site"
    TCertificateCheck Certificate;
    TFtpControl ControlConnection;
    std::string EntryFolder;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    bool Greeted = false;
    bool LoggedIn = false;
    TCurlHandle Curl{nullptr, curl_easy_cleanup}; // owns the socket
    // Last, so that it goes before the socket it runs on.
    std::unique_ptr<TControlTls> Tls;
};
