// FTP over TLS: the control connection's TLS with the check of the server's certificate, and
// the TLS of the data connections, which resume the control connection's session.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <sys/types.h>

using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;
using X509 = struct x509_st;

// "SHA256:<base64>" of a certificate's DER form, as ssh writes a key's fingerprint.
std::string CertificateFingerprint(X509* Certificate);

// Checks the certificate the server shows during a handshake, before any login is sent: the
// system's trust store and the host name decide, unless it is exactly the trusted one.
class TCertificateCheck {
public:
    TCertificateCheck(std::string Host, std::string Trusted)
        : Name(std::move(Host)), Trusted(std::move(Trusted))
    {
    }
    // Makes curl's handshake ask this check (curl's own host name check is left to it).
    void ApplyTo(CURL* Curl);
    // Makes the handshakes of Context ask this check; false when OpenSSL cannot.
    bool ApplyTo(SSL_CTX* Context);
    const std::string& Host() const { return Name; }
    // Why the last certificate was refused ("" when it was not), and its fingerprint.
    const std::string& Refusal() const { return Problem; }
    const std::string& Fingerprint() const { return Seen; }

private:
    static CURLcode OnContext(CURL*, void* Context, void* Self);
    static int OnVerify(struct x509_store_ctx_st* Store, void* Self);

    std::string Name;
    std::string Trusted;
    std::string Problem;
    std::string Seen;
};

// The TLS of the control connection, on a connected socket it does not own; Check, which
// decides on the certificate, outlives it.
class TControlTls {
public:
    TControlTls(int Socket, TCertificateCheck& Check);
    ~TControlTls();
    TControlTls(const TControlTls&) = delete;
    TControlTls& operator=(const TControlTls&) = delete;

    // Goes on with the handshake: 0 once it is done, else the poll event it waits for. Throws
    // EFtpError with OpenSSL's reason when it fails.
    short Handshake();
    SSL* Connection() const { return Tls; }

private:
    SSL_CTX* Context;
    SSL* Tls = nullptr;
};

// As recv on a TLS connection: bytes read, 0 once it is closed or has failed, -1 when nothing
// has arrived yet.
ssize_t TlsReceive(SSL* Tls, char* Buffer, size_t Size);
// As send on a TLS connection: bytes taken, 0 once it has failed, -1 when it waits for Wants.
ssize_t TlsSend(SSL* Tls, const char* Text, size_t Size, short& Wants);

// The TLS of one data connection, on a connected socket it does not own. The handshake resumes
// the control connection's session, which servers that insist on it check; one that is not
// resumed must show the control connection's certificate.
class TTlsData {
public:
    TTlsData(int Socket, SSL* Control);
    ~TTlsData();
    TTlsData(const TTlsData&) = delete;
    TTlsData& operator=(const TTlsData&) = delete;

    // Goes on with the handshake: 0 once it is done, else the poll event it waits for.
    short Handshake();
    // As recv: bytes read, 0 at the end of the listing, -1 when nothing has arrived yet.
    ssize_t Read(char* Buffer, size_t Size);
    // True when decrypted bytes wait that a poll of the socket would not show.
    bool Pending() const;

private:
    SSL* Tls;
    SSL* Control;
};

// True when the TLS connection holds bytes a poll of its socket would not show.
bool TlsPending(SSL* Tls);
