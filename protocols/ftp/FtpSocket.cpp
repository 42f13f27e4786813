#include "FtpSocket.h"

#include "FtpError.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// How often a wait looks at the abort flag.
constexpr auto kAbortCheck = std::chrono::milliseconds(100);

[[noreturn]] void DataConnectionFailed() { throw EFtpError("Data Connection Failed"); }

// Closes a socket that a constructor gives up on (its destructor will not run).
[[noreturn]] void DataConnectionFailed(int& fd)
{
    close(fd);
    fd = -1;
    DataConnectionFailed();
}

} // namespace

bool WaitReady(pollfd* Fds, size_t Count, TClock::time_point Deadline,
               const std::atomic<bool>* Abort)
{
    while (true) {
        if (Abort && Abort->load()) throw EFtpError(kScanAbortedText);
        const auto now = TClock::now();
        if (now >= Deadline) return false;
        const auto slice = std::min<TClock::duration>(Deadline - now, kAbortCheck);
        const int wait =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
        const int ready = poll(Fds, Count, wait);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) throw EFtpError(std::string("poll: ") + strerror(errno));
    }
}

bool SendAll(int Socket, std::string_view Text, TClock::time_point Deadline,
             const std::atomic<bool>* Abort)
{
    while (!Text.empty()) {
        const ssize_t sent = send(Socket, Text.data(), Text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            Text.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fd{Socket, POLLOUT, 0};
            if (!WaitReady(&fd, 1, Deadline, Abort)) return false;
            continue;
        }
        return false;
    }
    return true;
}

TDataConnection::TDataConnection(const sockaddr_storage& Peer, socklen_t PeerLength, int Port,
                                 SSL* ControlTls)
    : ControlTls(ControlTls)
{
    sockaddr_storage address = Peer;
    if (address.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in&>(address).sin_port = htons(static_cast<uint16_t>(Port));
    else if (address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(static_cast<uint16_t>(Port));
    else
        DataConnectionFailed();
    Fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0) DataConnectionFailed();
    // The TLS close_notify that follows the handshake's last message goes with it, not a round
    // trip later behind its acknowledgement.
    const int immediate = 1;
    setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &immediate, sizeof immediate);
    if (connect(Fd, reinterpret_cast<const sockaddr*>(&address), PeerLength) == 0) {
        try {
            Connected();
        } catch (...) {
            Close(); // the destructor will not run
            throw;
        }
    } else if (errno != EINPROGRESS) {
        DataConnectionFailed(Fd);
    }
}

TDataConnection::~TDataConnection() { Close(); }

void TDataConnection::Advance()
{
    if (Tls) {
        Wants = Tls->Handshake();
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) DataConnectionFailed();
    // Let in and then reset by the server: lost, as a reset later in the listing would be.
    if (error == ECONNRESET) throw EConnectionLost(DataConnectionLostText(strerror(error)));
    if (error != 0) DataConnectionFailed();
    Connected();
}

void TDataConnection::Connected()
{
    Wants = 0;
    if (!ControlTls) return;
    Tls = std::make_unique<TTlsData>(Fd, ControlTls);
    Wants = Tls->Handshake();
}

ssize_t TDataConnection::Read(char* Buffer, size_t Size)
{
    // Each read acknowledges at once: a server that sends its TLS close_notify as a small
    // record of its own would otherwise wait for the delayed acknowledgement of the listing's
    // last one (Nagle) before it goes, 40 ms a listing.
    const int quick = 1;
    setsockopt(Fd, IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
    if (Tls) return Tls->Read(Buffer, Size);
    while (true) {
        const ssize_t got = recv(Fd, Buffer, Size, 0);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
        throw EConnectionLost(DataConnectionLostText(strerror(errno)));
    }
}

void TDataConnection::Close()
{
    Tls.reset();
    if (Fd >= 0) close(Fd);
    Fd = -1;
}
