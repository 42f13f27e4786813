// A self-signed certificate for the FTPS tests, made by the openssl command in a folder of its
// own, and its fingerprint as a scan reports it.
#pragma once

#include "ScanFixture.h"

#include <string>

// A certificate authority of the test's own: a scan trusts it as the system's own authorities
// with SSL_CERT_FILE=CertFile() in its environment.
class TestAuthority {
public:
    TestAuthority();
    std::string CertFile() const { return dir_.Path() + "/ca.pem"; }
    std::string KeyFile() const { return dir_.Path() + "/ca.key"; }

private:
    TempDir dir_;
};

class TestCertificate {
public:
    // Names is the certificate's subjectAltName ("IP:127.0.0.1,DNS:localhost"); Issuer signs
    // it, or with none it signs itself.
    explicit TestCertificate(const std::string& names = "IP:127.0.0.1",
                             const TestAuthority* Issuer = nullptr);
    // The key and the certificate in one PEM file, as the servers read them.
    std::string PemFile() const { return dir_.Path() + "/both.pem"; }
    // "SHA256:<base64>" of the certificate's DER form, worked out by openssl.
    const std::string& Fingerprint() const { return fingerprint_; }

private:
    TempDir dir_;
    std::string fingerprint_;
};

// pure-ftpd serving `root` to `user` over explicit TLS, which it requires on every connection
// (or, Optional, offers beside plain FTP); nothing where it cannot run here.
std::unique_ptr<ServerProcess> StartPureFtpdTls(const std::string& root, const std::string& user,
                                                const std::string& password,
                                                const TestCertificate& certificate,
                                                bool Optional = false);

// vsftpd serving `root` to anonymous users over TLS, explicit or implicit, required on every
// connection, with its stock refusal of data connections that do not resume the control
// connection's TLS session; nothing where it cannot run here.
std::unique_ptr<ServerProcess> StartVsftpdTls(const std::string& root,
                                              const TestCertificate& certificate, bool Implicit);

// The scripted cPanel (tests/support/cpanel_server.py) over TLS with Certificate: it answers
// UAPI's Quota::get_quota_info with Answer to the login web / right, and 401 to any other.
class ScriptedPanel {
public:
    ScriptedPanel(const TestCertificate& Certificate, const std::string& Answer);
    std::string Address() const; // "https://127.0.0.1:<port>"

private:
    TempDir dir_;
    std::unique_ptr<ServerProcess> process_;
};
