// TSftpConnection: the TCP connection made here, so that a stop cuts it short like every
// other wait, then libssh's key exchange, host key check, login and SFTP channel over it.
#include "SftpConnection.h"

#include "NetrcFile.h"
#include "ScanError.h"
#include "SftpError.h"
#include "SftpHostTrust.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLookIntervalMs = 50; // how often a connect under way looks at the stop flag
constexpr uint32_t kSftpVersion3 = 3;
// The most answers held that came before the one waited for, and the most bytes they may hold:
// a listing sends at most kMaxRequestsAtOnce requests at once, each answered by one packet.
constexpr size_t kMaxEarlyReplies = kMaxRequestsAtOnce;
constexpr size_t kMaxEarlyReplyBytes = kMaxRequestsAtOnce * size_t(kMaxSftpPacket);

[[noreturn]] void ThrowAborted() { throw ESftpError(kScanAbortedText); }

// A non-blocking connect to one address, waited for in short steps; -1 when it fails.
int ConnectTo(const addrinfo& address, std::chrono::steady_clock::time_point deadline,
              const std::atomic<bool>* stop)
{
    const int socket =
        ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (socket < 0) return -1;
    const int flags = fcntl(socket, F_GETFL);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(socket, address.ai_addr, address.ai_addrlen);
    while (result != 0 && errno == EINPROGRESS) {
        if (stop && stop->load()) {
            close(socket);
            ThrowAborted();
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        pollfd waiting{socket, POLLOUT, 0};
        if (poll(&waiting, 1, kLookIntervalMs) <= 0) continue;
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
        result = error == 0 ? 0 : -1;
        errno = error;
    }
    if (result != 0) {
        const int failure = errno == EINPROGRESS ? ETIMEDOUT : errno; // the bound, not a refusal
        close(socket);
        errno = failure;
        return -1;
    }
    fcntl(socket, F_SETFL, flags); // libssh expects a blocking socket
    // Requests sent together must leave together: Nagle's algorithm would hold each one back
    // until the one before it is acknowledged, a round trip apiece.
    const int noDelay = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    return socket;
}

int ConnectSocket(const std::string& host, int port, long seconds, const std::atomic<bool>* stop)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        throw ESftpError(std::string(kHostLookupFailedText) + ": " + host);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int socket = -1;
    int failure = 0;
    char tried[INET6_ADDRSTRLEN] = "";
    for (const addrinfo* address = found; address && socket < 0; address = address->ai_next) {
        try {
            socket = ConnectTo(*address, deadline, stop);
        } catch (...) {
            freeaddrinfo(found);
            throw;
        }
        failure = errno;
        getnameinfo(address->ai_addr, address->ai_addrlen, tried, sizeof tried, nullptr, 0,
                    NI_NUMERICHOST);
    }
    freeaddrinfo(found);
    if (socket < 0)
        throw ESftpError(
            ConnectionFailedText(host, port, tried, failure ? std::strerror(failure) : ""));
    return socket;
}

// The server as known_hosts names it.
std::string KnownHostsName(const TSftpLogin& login)
{
    if (login.Port == 22) return login.Host;
    return "[" + login.Host + "]:" + std::to_string(login.Port);
}

std::string Fingerprint(ssh_key key)
{
    unsigned char* hash = nullptr;
    size_t size = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &size) != 0)
        throw ESftpError("The server's host key could not be read");
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, size);
    ssh_clean_pubkey_hash(&hash);
    std::string fingerprint = text ? text : "";
    ssh_string_free_char(text);
    return fingerprint;
}

THostKeyStatus KnownHostsStatus(ssh_session session)
{
    switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
        return THostKeyStatus::Known;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER: // a key of another type: as ssh does, not one to trust
        return THostKeyStatus::Changed;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        return THostKeyStatus::Unknown;
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    throw ESftpError(std::string("known_hosts could not be read: ") + ssh_get_error(session));
}

// Answers every question of a keyboard-interactive login (the form PAM logins take) with the
// password; true once the server lets the user in.
int PasswordByKeyboard(ssh_session session, const std::string& password)
{
    int result = ssh_userauth_kbdint(session, nullptr, nullptr);
    while (result == SSH_AUTH_INFO) {
        const int questions = ssh_userauth_kbdint_getnprompts(session);
        for (int i = 0; i < questions; ++i)
            ssh_userauth_kbdint_setanswer(session, static_cast<unsigned>(i), password.c_str());
        result = ssh_userauth_kbdint(session, nullptr, nullptr);
    }
    return result;
}

} // namespace

void TSftpConnection::TFreeSession::operator()(ssh_session_struct* Session) const
{
    ssh_disconnect(Session);
    ssh_free(Session);
}

void TSftpConnection::TFreeChannel::operator()(ssh_channel_struct* Channel) const
{
    ssh_channel_close(Channel);
    ssh_channel_free(Channel);
}

TSftpConnection::TSftpConnection(const TSftpLogin& Login, const TScanTimeouts& Timeouts,
                                 const std::atomic<bool>* Stop)
    : Bounds(Timeouts)
{
    Socket = std::make_unique<TSocket>(ConnectSocket(Login.Host, Login.Port, Bounds.Connect, Stop));
    Session.reset(ssh_new());
    if (!Session) throw ESftpError("Out of memory for an SSH session");
    ssh_session session = Session.get();
    socket_t fd = Socket->Fd;
    ssh_options_set(session, SSH_OPTIONS_FD, &fd);
    ssh_options_set(session, SSH_OPTIONS_HOST, Login.Host.c_str());
    ssh_options_set(session, SSH_OPTIONS_PORT, &Login.Port);
    if (!Login.User.empty()) ssh_options_set(session, SSH_OPTIONS_USER, Login.User.c_str());
    // The ssh files of the home folder the environment names, where ~/.netrc is read: left to
    // itself, libssh looks for known_hosts and the id_* keys in the password file's home.
    const std::string sshFolder = FileInHome(".ssh");
    if (!sshFolder.empty()) ssh_options_set(session, SSH_OPTIONS_SSH_DIR, sshFolder.c_str());
    const std::string knownHosts =
        Login.KnownHostsFile.empty() ? FileInHome(".ssh/known_hosts") : Login.KnownHostsFile;
    if (!knownHosts.empty()) ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts.c_str());
    // ~/.ssh/config is not read: the scan goes where its own settings say, and nowhere else.
    const bool readConfig = false;
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &readConfig);
    // The watch bounds the login; libssh's own bound (10 s unless set) must not come first.
    const long libsshBound = Bounds.Connect + 1;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &libsshBound);
    Watcher = std::make_unique<TSftpWatch>(Socket->Fd, Stop);
    const TSftpBound bound(*Watcher, Bounds.Connect);
    if (ssh_connect(session) != SSH_OK) Fail("The SSH connection failed");
    CheckHostKey(Login);
    LogIn(Login);
    OpenSftp();
}

TSftpConnection::~TSftpConnection()
{
    // Logging out may wait on the server, so the watch stays until the SFTP channel is closed.
    if (Watcher) Watcher->Arm(Bounds.Reply);
    Channel.reset();
    Watcher.reset();
}

TSftpConnection::TSocket::TSocket(int Fd) : Fd(Fd)
{
    struct stat made {};
    fstat(Fd, &made);
    Inode = made.st_ino;
}

TSftpConnection::TSocket::~TSocket()
{
    struct stat now {};
    if (fstat(Fd, &now) == 0 && S_ISSOCK(now.st_mode) && now.st_ino == Inode) close(Fd);
}

void TSftpConnection::CheckHostKey(const TSftpLogin& Login)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(Session.get(), &key) != SSH_OK)
        Fail("The server showed no host key");
    std::string fingerprint;
    try {
        fingerprint = Fingerprint(key);
    } catch (...) {
        ssh_key_free(key);
        throw;
    }
    ssh_key_free(key);
    const auto refusal = HostKeyRefusal(KnownHostsName(Login), KnownHostsStatus(Session.get()),
                                        fingerprint, Login.TrustedKey);
    if (refusal) throw *refusal;
}

void TSftpConnection::LogIn(const TSftpLogin& Login)
{
    ssh_session session = Session.get();
    int result = ssh_userauth_none(session, nullptr);
    if (result == SSH_AUTH_ERROR) Fail("The login failed");
    if (result == SSH_AUTH_SUCCESS) return;
    const int methods = ssh_userauth_list(session, nullptr);
    if (!Login.KeyFile.empty()) {
        ssh_key key = nullptr;
        const char* passphrase = Login.Password.empty() ? nullptr : Login.Password.c_str();
        if (ssh_pki_import_privkey_file(Login.KeyFile.c_str(), passphrase, nullptr, nullptr,
                                        &key) != SSH_OK)
            throw ESftpError("The key file " + Login.KeyFile +
                             " could not be read (or its passphrase is not the password)");
        result = ssh_userauth_publickey(session, nullptr, key);
        ssh_key_free(key);
    } else {
        result = SSH_AUTH_DENIED;
        if (methods & SSH_AUTH_METHOD_PUBLICKEY)
            result = ssh_userauth_publickey_auto(session, nullptr, nullptr);
        if (result == SSH_AUTH_DENIED && !Login.Password.empty()) {
            if (methods & SSH_AUTH_METHOD_PASSWORD)
                result = ssh_userauth_password(session, nullptr, Login.Password.c_str());
            else if (methods & SSH_AUTH_METHOD_INTERACTIVE)
                result = PasswordByKeyboard(session, Login.Password);
        }
    }
    if (result == SSH_AUTH_ERROR) Fail("The login failed");
    if (result != SSH_AUTH_SUCCESS)
        throw ESftpError("The server refused the login" +
                         (Login.KeyFile.empty()
                              ? std::string(": no key of the ssh agent or ~/.ssh, "
                                            "nor the password, was accepted")
                              : " with the key " + Login.KeyFile));
}

bool TSftpConnection::ServerAnswered() const
{
    return !Broken && Watcher->Cut() == TSftpWatch::TCut::None && ssh_is_connected(Session.get());
}

void TSftpConnection::OpenSftp()
{
    Channel.reset(ssh_channel_new(Session.get()));
    if (!Channel || ssh_channel_open_session(Channel.get()) != SSH_OK ||
        ssh_channel_request_subsystem(Channel.get(), "sftp") != SSH_OK)
        Fail("The server refused SFTP");
    // INIT carries the version where every later request carries its id.
    const std::string init = SftpRequest(kSftpInit, kSftpVersion3, "");
    if (ssh_channel_write(Channel.get(), init.data(), static_cast<uint32_t>(init.size())) !=
        static_cast<int>(init.size()))
        Fail("Starting SFTP");
    const TSftpReply version = ReadPacket();
    if (version.Type != kSftpVersion) NotSftp();
    Extensions = ReadExtensions(version.Body);
}

bool TSftpConnection::Offers(std::string_view Name) const
{
    return std::find(Extensions.begin(), Extensions.end(), Name) != Extensions.end();
}

uint32_t TSftpConnection::Send(TSftpType Type, std::string_view Payload)
{
    const uint32_t id = NextId++;
    const std::string packet = SftpRequest(Type, id, Payload);
    if (ssh_channel_write(Channel.get(), packet.data(), static_cast<uint32_t>(packet.size())) !=
        static_cast<int>(packet.size()))
        Fail("Sending an SFTP request");
    return id;
}

TSftpReply TSftpConnection::Receive(uint32_t Id)
{
    if (const auto early = EarlyReplies.find(Id); early != EarlyReplies.end()) {
        TSftpReply reply = std::move(early->second);
        EarlyReplies.erase(early);
        EarlyBytes -= reply.Body.size();
        return reply;
    }
    for (;;) {
        TSftpReply reply = ReadPacket();
        if (reply.Body.size() < 4) NotSftp();
        uint32_t id = 0;
        for (int i = 0; i < 4; ++i)
            id = (id << 8) | static_cast<unsigned char>(reply.Body[static_cast<size_t>(i)]);
        reply.Body.erase(0, 4);
        if (id == Id) return reply;
        // An answer to nothing asked, or more early answers than requests ever wait at once.
        if (id >= NextId || EarlyReplies.size() >= kMaxEarlyReplies ||
            EarlyBytes + reply.Body.size() > kMaxEarlyReplyBytes)
            NotSftp();
        if (id > Id) {
            EarlyBytes += reply.Body.size();
            EarlyReplies.emplace(id, std::move(reply));
        }
    }
}

TSftpReply TSftpConnection::ReadPacket()
{
    for (;;) {
        if (Input.size() >= 4) {
            uint32_t size = 0;
            for (int i = 0; i < 4; ++i)
                size = (size << 8) | static_cast<unsigned char>(Input[static_cast<size_t>(i)]);
            if (size == 0 || size > kMaxSftpPacket) NotSftp();
            if (Input.size() >= 4 + size) {
                TSftpReply packet{static_cast<uint8_t>(Input[4]), Input.substr(5, size - 1)};
                Input.erase(0, 4 + size);
                return packet;
            }
        }
        char buffer[64 * 1024];
        // No bound of libssh's own: the watch ends a wait that goes on too long.
        const int got = ssh_channel_read_timeout(Channel.get(), buffer, sizeof buffer, 0, -1);
        if (got == SSH_ERROR) Fail("Reading the SFTP channel");
        if (got == 0 && ssh_channel_is_eof(Channel.get())) {
            Broken = true;
            throw ESftpError(kConnectionClosedText);
        }
        Input.append(buffer, static_cast<size_t>(got));
    }
}

void TSftpConnection::NotSftp()
{
    Broken = true;
    throw ESftpError("The server's answers on the SFTP channel are not SFTP");
}

void TSftpConnection::Fail(const std::string& What)
{
    Broken = true;
    switch (Watcher ? Watcher->Cut() : TSftpWatch::TCut::None) {
    case TSftpWatch::TCut::Stopped:
        ThrowAborted();
    case TSftpWatch::TCut::TimedOut:
        throw ESftpError(What + ": the server did not answer" + SecondsText(Watcher->Bound()));
    case TSftpWatch::TCut::None:
        break;
    }
    throw ESftpError(What + ": " + ssh_get_error(Session.get()));
}
