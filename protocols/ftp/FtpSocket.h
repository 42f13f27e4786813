// The socket side of the listing exchange: waiting on sockets with bounds and an abort flag,
// and the passive data connection, over TLS when the control connection is.
#pragma once

#include "FtpTls.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

using TClock = std::chrono::steady_clock;

// Waits until one of fds is ready or Deadline passes (then false). Throws EFtpError
// "The scan was aborted" as soon as Abort is set.
bool WaitReady(pollfd* Fds, size_t Count, TClock::time_point Deadline,
               const std::atomic<bool>* Abort);

// Sends all of Text on a socket. False when the connection is gone.
bool SendAll(int Socket, std::string_view Text, TClock::time_point Deadline,
             const std::atomic<bool>* Abort);

// A passive-mode data connection to the control connection's peer at another port. With
// ControlTls, it speaks TLS once connected, resuming that connection's session.
class TDataConnection {
public:
    TDataConnection(const sockaddr_storage& Peer, socklen_t PeerLength, int Port,
                    SSL* ControlTls = nullptr);
    ~TDataConnection();
    TDataConnection(const TDataConnection&) = delete;
    TDataConnection& operator=(const TDataConnection&) = delete;

    int Socket() const { return Fd; }
    // The poll events the connection waits for: POLLIN once it is ready to be read.
    short Events() const { return Wants ? Wants : short(POLLIN); }
    // True once connected (and the TLS handshake is done): it can be read.
    bool Ready() const { return Wants == 0; }
    // Call when the socket is ready for Events() before Ready(): goes on connecting, then with
    // the handshake. Throws when either fails.
    void Advance();
    // Reads what has arrived: bytes read, 0 at the end of the listing, -1 when nothing yet.
    ssize_t Read(char* Buffer, size_t Size);
    // True when read bytes wait that a poll of the socket would not show.
    bool Pending() const { return Tls && Tls->Pending(); }
    void Close();

private:
    void Connected();

    int Fd = -1;
    short Wants = POLLOUT; // connecting
    SSL* ControlTls;
    std::unique_ptr<TTlsData> Tls;
};
