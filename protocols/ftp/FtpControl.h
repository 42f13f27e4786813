// The logged-in control connection: sends a batch of commands and reads the replies to it,
// each wait held to the reply or stall bound and cut short by the abort flag.
#pragma once

#include "FtpListingLines.h"
#include "FtpLogin.h"
#include "FtpReplies.h"
#include "FtpSocket.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

// The connection went away while it sat idle between two listings: the client logs in again.
struct TDropped {};

// A reply that no answer to its command could be: the server sent one unasked, and every
// later reply would answer the wrong command. The connection is dropped.
struct TOutOfStep {
    std::string Line;
};

// Reads and writes a socket that it does not own (TFtpSession's curl handle does), keeping the
// replies that have arrived and the peer's address, where data connections go. Over TLS, the
// bytes go through the session's TLS connection.
class TFtpControl {
public:
    TFtpControl(TScanTimeouts Bounds, const std::atomic<bool>* AbortFlag)
        : Bounds(Bounds), AbortFlag(AbortFlag)
    {
    }

    // Takes over a connected socket, and its TLS once that is up; throws EFtpError when its
    // peer cannot be named.
    void Attach(int connectedSocket);
    void UseTls(SSL* Connection) { Tls = Connection; }
    // Shuts the socket down in both directions and lets go of it.
    void Shutdown();
    bool IsOpen() const { return Fd >= 0; }
    int Socket() const { return Fd; }
    const TScanTimeouts& Timeouts() const { return Bounds; }
    const std::atomic<bool>* Abort() const { return AbortFlag; }
    bool IsAborted() const { return AbortFlag && AbortFlag->load(); }
    // A passive-mode data connection to the control connection's peer at Port.
    TDataConnection OpenData(int port) const
    {
        return TDataConnection(Peer, PeerLength, port, Tls);
    }

    void StartBatch();
    void Send(const std::string& commands);
    // The next reply, waiting at most the reply bound for it. A 421 before any other reply of
    // the batch throws TDropped.
    TFtpReply ReadReply(const char* command);
    // The next line of a reply that is read line by line, as fast as Pace asks. It stays valid
    // until the next read.
    std::string_view ReadLine(TListingPace& Pace);
    // For the login, whose waits have a bound of their own: the next reply, or the next line
    // (of a greeting that may be no FTP reply), once it has arrived by Deadline; nothing when
    // it has not. Throws TDropped when the server closes the connection.
    std::optional<TFtpReply> ReplyBy(TClock::time_point Deadline);
    std::optional<std::string> LineBy(TClock::time_point Deadline);
    // The next complete reply that has already arrived.
    std::optional<TFtpReply> NextReply() { return Replies.Next(); }
    // Reads what has arrived; false when the server has closed the connection.
    bool Receive();
    // Waits until something of the next reply has arrived; false when nothing came by Deadline.
    bool AnswerArrives(TClock::time_point Deadline);
    // True when read bytes wait that a poll of the socket would not show (TLS keeps them).
    bool Pending() const { return TlsPending(Tls); }
    // Sends QUIT and waits for its answer until Deadline, on a connection that is in step.
    void SayGoodbye(TClock::time_point Deadline);
    [[noreturn]] void ConnectionLost() const;

private:
    bool ReceiveMore(TClock::time_point deadline); // false when nothing came by then
    bool Write(std::string_view text, TClock::time_point deadline); // false when gone
    bool WriteRecord(std::string_view text, TClock::time_point deadline);
    ssize_t ReadSome(char* buffer, size_t size); // as TDataConnection::Read

    TScanTimeouts Bounds;
    const std::atomic<bool>* AbortFlag;
    int Fd = -1;
    SSL* Tls = nullptr;
    sockaddr_storage Peer{};
    socklen_t PeerLength = 0;
    TFtpReplyReader Replies;
    bool AnyReplyThisBatch = false;
};
