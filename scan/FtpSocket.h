// The plain-socket side of the listing exchange: waiting on sockets with bounds and an abort
// flag, and the passive data connection.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string_view>

using TClock = std::chrono::steady_clock;

// Waits until one of fds is ready or Deadline passes (then false). Throws EFtpError
// "The scan was aborted" as soon as Abort is set.
bool WaitReady(pollfd* Fds, size_t Count, TClock::time_point Deadline,
               const std::atomic<bool>* Abort);

// Sends all of Text on a socket. False when the connection is gone.
bool SendAll(int Socket, std::string_view Text, TClock::time_point Deadline,
             const std::atomic<bool>* Abort);

// A passive-mode data connection to the control connection's peer at another port.
class TDataConnection {
public:
    TDataConnection(const sockaddr_storage& Peer, socklen_t PeerLength, int Port);
    ~TDataConnection();
    TDataConnection(const TDataConnection&) = delete;
    TDataConnection& operator=(const TDataConnection&) = delete;

    int Socket() const { return Fd; }
    bool Connected() const { return IsConnected; }
    // Call when the socket is writable while connecting; throws when the connect failed.
    void FinishConnect();
    // Reads what has arrived: bytes read, 0 at the end of the listing, -1 when nothing yet.
    ssize_t Read(char* Buffer, size_t Size);
    void Close();

private:
    int Fd = -1;
    bool IsConnected = false;
};
