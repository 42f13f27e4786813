// The login, done by libcurl (connect, greeting, with TLS: AUTH TLS or the implicit handshake;
// USER, PASS, with TLS: PBSZ and PROT; PWD), and the control connection it then hands over;
// curl's failures become EFtpError texts here.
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

    // Lets curl connect and log in, then takes over its connection. A 421 greeting throws
    // EServerBusy.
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

    static size_t OnReply(char* data, size_t size, size_t count, void* self);
    static int OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    [[noreturn]] void Fail(CURLcode code, long response) const;
    [[noreturn]] void FailDirect(CURLcode code, long response) const;
    // Where the connection goes, for the failure texts: "The proxy HOST port N", or the server.
    std::string PeerName() const;
    bool UsesTls() const { return Login.Protocol != TSiteProtocol::Ftp; }

    TFtpLogin Login;
    long ConnectTimeout;
    std::string BaseUrl;
    std::string ConnectHost; // where the connection goes, the proxy or the site, as written
    long ConnectPort = 0;
    std::string CurlUser;
    TCertificateCheck Certificate;
    SSL* ControlTls = nullptr; // curl's, found while it logs in
    TFtpControl ControlConnection;
    std::string EntryFolder;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    std::string LastReply;
    std::string NotFtpGreeting; // the first line, when it was no FTP reply
    int GreetingCode = 0;       // once the greeting's last line has come
    bool LoggedIn = false;
    // Last, so that it is freed while the buffers its callbacks write to are still there.
    TCurlHandle Curl{nullptr, curl_easy_cleanup};
};
