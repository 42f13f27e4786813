// TCertificateCheck, TControlTls and TTlsData: the TLS of FTPS, with OpenSSL.
#include "FtpTls.h"

#include "FtpError.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <poll.h>

#include <mutex>
#include <vector>

namespace {

// The reason OpenSSL gives for the last failure of this thread, or what failed.
std::string TlsErrorText(const char* fallback)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// Goes on with a handshake: 0 once it is done, else the poll event it waits for. Throws
// EFtpError with what, then the reason, when it fails.
short HandshakeStep(SSL* tls, const char* what, const char* fallback)
{
    ERR_clear_error();
    const int done = SSL_do_handshake(tls);
    if (done == 1) return 0;
    switch (SSL_get_error(tls, done)) {
    case SSL_ERROR_WANT_READ:
        return POLLIN;
    case SSL_ERROR_WANT_WRITE:
        return POLLOUT;
    default:
        throw EFtpError(what + TlsErrorText(fallback));
    }
}

bool IsAddress(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Data connections trust no store: their peer is known by the resumed session or by the
// control connection's certificate. An end without close_notify is an end: the closing reply
// on the control connection says whether the listing was whole.
SSL_CTX* DataContext()
{
    static SSL_CTX* context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        if (!made) return made;
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_options(made, SSL_OP_IGNORE_UNEXPECTED_EOF);
        return made;
    }();
    if (!context) throw EFtpError("Could not start TLS: " + TlsErrorText("no TLS context"));
    return context;
}

// The system's trusted authorities, read once for every login of the process: reading and
// decoding the whole bundle again for each connection was the larger part of a TLS login's work.
X509_STORE* SystemTrustStore()
{
    static X509_STORE* store = [] {
        X509_STORE* made = X509_STORE_new();
        if (made && !X509_STORE_set_default_paths(made)) {
            X509_STORE_free(made);
            made = nullptr;
        }
        return made;
    }();
    return store;
}

} // namespace

std::string CertificateFingerprint(X509* Certificate)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!X509_digest(Certificate, EVP_sha256(), digest, &size)) return "";
    std::vector<unsigned char> text(4 * ((size + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(text.data(), digest, static_cast<int>(size));
    std::string base64(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(length));
    while (!base64.empty() && base64.back() == '=')
        base64.pop_back();
    return "SHA256:" + base64;
}

void TCertificateCheck::ApplyTo(CURL* Curl)
{
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The name is checked by OpenSSL in OnVerify, where a trusted certificate may stand in.
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(Curl, CURLOPT_CAINFO, nullptr); // SystemTrustStore() stands in
    curl_easy_setopt(Curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(Curl, CURLOPT_SSL_CTX_FUNCTION, &TCertificateCheck::OnContext);
    curl_easy_setopt(Curl, CURLOPT_SSL_CTX_DATA, this);
}

CURLcode TCertificateCheck::OnContext(CURL*, void* Context, void* Self)
{
    return static_cast<TCertificateCheck*>(Self)->ApplyTo(static_cast<SSL_CTX*>(Context))
               ? CURLE_OK
               : CURLE_SSL_CERTPROBLEM;
}

bool TCertificateCheck::ApplyTo(SSL_CTX* Context)
{
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(Context);
    const bool named = IsAddress(Name) ? X509_VERIFY_PARAM_set1_ip_asc(param, Name.c_str())
                                       : X509_VERIFY_PARAM_set1_host(param, Name.c_str(), 0);
    if (!named) return false;
    SSL_CTX_set_verify(Context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(Context, &TCertificateCheck::OnVerify, this);
    return true;
}

// The trusted certificate is taken before the trust store is asked, so that a scan that trusts
// one never reads the store (about 10 ms of a TLS login).
int TCertificateCheck::OnVerify(X509_STORE_CTX* Store, void* Self)
{
    auto* check = static_cast<TCertificateCheck*>(Self);
    X509* shown = X509_STORE_CTX_get0_cert(Store);
    check->Seen = shown ? CertificateFingerprint(shown) : "";
    check->Problem.clear();
    if (!check->Trusted.empty() && check->Seen == check->Trusted) {
        X509_STORE_CTX_set_error(Store, X509_V_OK);
        return 1;
    }
    X509_STORE* trusted = SystemTrustStore();
    X509_STORE_CTX* verify = X509_STORE_CTX_new();
    int error = X509_V_ERR_UNSPECIFIED;
    if (trusted && verify &&
        X509_STORE_CTX_init(verify, trusted, shown, X509_STORE_CTX_get0_untrusted(Store)) &&
        X509_VERIFY_PARAM_set1(X509_STORE_CTX_get0_param(verify), X509_STORE_CTX_get0_param(Store)))
        error = X509_verify_cert(verify) > 0 ? X509_V_OK : X509_STORE_CTX_get_error(verify);
    X509_STORE_CTX_free(verify);
    X509_STORE_CTX_set_error(Store, error);
    if (error == X509_V_OK) return 1;
    check->Problem = X509_verify_cert_error_string(error);
    return 0;
}

TControlTls::TControlTls(int Socket, TCertificateCheck& Check)
    : Context(SSL_CTX_new(TLS_client_method()))
{
    // The first key share is P-256's, which FTP servers' TLS takes where it does not take
    // X25519 (OpenSSL's first): no handshake then starts over with a HelloRetryRequest.
    const bool set =
        Context && Check.ApplyTo(Context) &&
        SSL_CTX_set_min_proto_version(Context, TLS1_2_VERSION) &&
        SSL_CTX_set1_groups_list(Context, "P-256:X25519:P-384") && (Tls = SSL_new(Context)) &&
        SSL_set_fd(Tls, Socket) &&
        (IsAddress(Check.Host()) || SSL_set_tlsext_host_name(Tls, Check.Host().c_str()));
    if (!set) {
        SSL_free(Tls);
        SSL_CTX_free(Context);
        throw EFtpError("Could not start TLS: " + TlsErrorText("no TLS connection"));
    }
    SSL_set_connect_state(Tls);
}

TControlTls::~TControlTls()
{
    SSL_free(Tls);
    SSL_CTX_free(Context);
}

short TControlTls::Handshake()
{
    return HandshakeStep(Tls, "", "the server closed the connection");
}

ssize_t TlsReceive(SSL* Tls, char* Buffer, size_t Size)
{
    ERR_clear_error();
    const int got = SSL_read(Tls, Buffer, static_cast<int>(std::min<size_t>(Size, INT32_MAX)));
    if (got > 0) return got;
    const int error = SSL_get_error(Tls, got);
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? -1 : 0;
}

ssize_t TlsSend(SSL* Tls, const char* Text, size_t Size, short& Wants)
{
    ERR_clear_error();
    const int sent = SSL_write(Tls, Text, static_cast<int>(std::min<size_t>(Size, INT32_MAX)));
    if (sent > 0) return sent;
    switch (SSL_get_error(Tls, sent)) {
    case SSL_ERROR_WANT_READ:
        Wants = POLLIN;
        return -1;
    case SSL_ERROR_WANT_WRITE:
        Wants = POLLOUT;
        return -1;
    default:
        return 0;
    }
}

TTlsData::TTlsData(int Socket, SSL* Control) : Tls(SSL_new(DataContext())), Control(Control)
{
    if (!Tls || !SSL_set_fd(Tls, Socket)) {
        SSL_free(Tls);
        throw EFtpError("Could not start TLS on the data connection: " +
                        TlsErrorText("no TLS connection"));
    }
    if (const char* name = SSL_get_servername(Control, TLSEXT_NAMETYPE_host_name))
        SSL_set_tlsext_host_name(Tls, name);
    if (SSL_SESSION* session = SSL_get1_session(Control)) {
        SSL_set_session(Tls, session);
        SSL_SESSION_free(session);
    }
    // The key share offered first is of the group the control connection agreed on, which the
    // server takes without asking for another.
    if (const int agreed = SSL_get_negotiated_group(Control); agreed > 0) {
        std::vector<int> groups = {agreed};
        for (const int other : {NID_X9_62_prime256v1, NID_X25519, NID_secp384r1})
            if (other != agreed) groups.push_back(other);
        SSL_set1_groups(Tls, groups.data(), groups.size());
    }
    SSL_set_connect_state(Tls);
}

TTlsData::~TTlsData() { SSL_free(Tls); }

short TTlsData::Handshake()
{
    const short wants =
        HandshakeStep(Tls, "The data connection's TLS handshake failed: ", "the server closed it");
    if (wants) return wants;
    if (!SSL_session_reused(Tls)) {
        X509* shown = SSL_get0_peer_certificate(Tls);
        X509* expected = SSL_get0_peer_certificate(Control);
        if (!shown || !expected || X509_cmp(shown, expected) != 0)
            throw EFtpError("The data connection showed another TLS certificate than the "
                            "control connection");
    }
    // A listing is only read: our close_notify goes at once, so that the server's shutdown at
    // the end of the listing finds it waiting instead of asking for it, a round trip before its
    // closing reply, and another for its own close_notify held back behind the listing's last
    // segment. Only TLS 1.3 lets the other side go on sending after it.
    if (SSL_version(Tls) == TLS1_3_VERSION) SSL_shutdown(Tls);
    return 0;
}

ssize_t TTlsData::Read(char* Buffer, size_t Size)
{
    ERR_clear_error();
    const int got = SSL_read(Tls, Buffer, static_cast<int>(std::min<size_t>(Size, INT32_MAX)));
    if (got > 0) return got;
    switch (SSL_get_error(Tls, got)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
        return -1;
    case SSL_ERROR_ZERO_RETURN:
        SSL_shutdown(Tls); // our close_notify, for servers that wait for it
        return 0;
    default:
        throw EConnectionLost(DataConnectionLostText(TlsErrorText("TLS read error")));
    }
}

bool TTlsData::Pending() const { return SSL_pending(Tls) > 0; }

bool TlsPending(SSL* Tls) { return Tls && SSL_pending(Tls) > 0; }
