// TFtpControl: our own reading and writing of the control connection once curl has connected,
// so that the commands of the login and of a listing can go out together instead of one round
// trip each.
#include "FtpControl.h"

#include "FtpError.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>

namespace {

// The most a reply to a command, or one line of a STAT listing, may take up.
constexpr size_t kMaxReplyBytes = size_t(1) << 20;

} // namespace

void TFtpControl::Attach(int connectedSocket)
{
    PeerLength = sizeof Peer;
    if (getpeername(connectedSocket, reinterpret_cast<sockaddr*>(&Peer), &PeerLength) != 0)
        throw EFtpError(kConnectionFailedText);
    Tls = nullptr;
    Fd = connectedSocket;
    Replies.Clear();
    AnyReplyThisBatch = false;
}

void TFtpControl::Shutdown()
{
    if (Fd >= 0) shutdown(Fd, SHUT_RDWR);
    Fd = -1;
    Tls = nullptr;
}

// Whatever the server sent while the connection sat idle answers none of the commands about
// to go out: it is dropped, so that every reply read next belongs to them.
void TFtpControl::StartBatch()
{
    AnyReplyThisBatch = false;
    while (true) {
        const size_t before = Replies.Unread();
        if (!Receive()) ConnectionLost();
        if (Replies.Unread() == before) break;
    }
    Replies.Clear();
}

void TFtpControl::Send(const std::string& commands)
{
    const auto deadline = TClock::now() + std::chrono::seconds(Bounds.Reply);
    if (!Write(commands, deadline)) ConnectionLost();
}

void TFtpControl::SayGoodbye(TClock::time_point Deadline)
{
    if (!Write("QUIT\r\n", Deadline)) return;
    pollfd ready{Fd, POLLIN, 0};
    while (!NextReply() && (Pending() || WaitReady(&ready, 1, Deadline, AbortFlag)) && Receive()) {
    }
}

TFtpReply TFtpControl::ReadReply(const char* command)
{
    const auto deadline = TClock::now() + std::chrono::seconds(Bounds.Reply);
    while (true) {
        if (std::optional<TFtpReply> reply = Replies.Next()) {
            // A server that dropped an idle connection may say so with 421 first.
            if (reply->Code == 421 && !AnyReplyThisBatch) throw TDropped{};
            AnyReplyThisBatch = true;
            return *reply;
        }
        if (!ReceiveMore(deadline))
            throw EFtpError(std::string("Timed out waiting for the server's reply to ") + command +
                            SecondsText(Bounds.Reply));
    }
}

std::optional<TFtpReply> TFtpControl::ReplyBy(TClock::time_point Deadline)
{
    std::optional<TFtpReply> reply;
    while (!(reply = Replies.Next()))
        if (!ReceiveMore(Deadline)) break;
    return reply;
}

std::optional<std::string> TFtpControl::LineBy(TClock::time_point Deadline)
{
    std::optional<std::string_view> line;
    while (!(line = Replies.NextLine()))
        if (!ReceiveMore(Deadline)) return std::nullopt;
    return std::string(*line);
}

std::string_view TFtpControl::ReadLine(TListingPace& Pace)
{
    while (true) {
        if (std::optional<std::string_view> line = Replies.NextLine()) {
            Pace.Count(line->size() + 2); // and its line end
            return *line;
        }
        if (!ReceiveMore(Pace.Deadline())) Pace.PeriodEnded();
    }
}

bool TFtpControl::Receive()
{
    char buffer[65536];
    const ssize_t got = ReadSome(buffer, sizeof buffer);
    if (got == 0) return false;
    if (got < 0) return true;
    Replies.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    // Lines are handed on as they end, so only one line or one reply collects here.
    if (Replies.Unread() > kMaxReplyBytes)
        throw EFtpError("The server's reply is longer than 1 MiB");
    return true;
}

ssize_t TFtpControl::ReadSome(char* buffer, size_t size)
{
    if (Tls) {
        // A read takes one TLS record: what has arrived is taken in one go rather than a poll a
        // record.
        size_t total = 0;
        while (total < size) {
            const ssize_t got = TlsReceive(Tls, buffer + total, size - total);
            if (got < 0) break;
            if (got == 0) return total ? static_cast<ssize_t>(total) : 0;
            total += static_cast<size_t>(got);
        }
        return total ? static_cast<ssize_t>(total) : -1;
    }
    while (true) {
        const ssize_t got = recv(Fd, buffer, size, MSG_DONTWAIT);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
        return 0;
    }
}

// Over TLS each command goes in a record of its own: servers that read a record at a time and
// then wait on the socket for the next command (pure-ftpd, vsftpd) would otherwise leave the
// commands after the first unread in their TLS buffer until they time out. The records are
// corked together into as few packets as the commands take.
bool TFtpControl::Write(std::string_view text, TClock::time_point deadline)
{
    if (!Tls) return SendAll(Fd, text, deadline, AbortFlag);
    const int cork = 1, uncork = 0;
    setsockopt(Fd, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
    bool sent = true;
    while (sent && !text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        sent = WriteRecord(text.substr(0, length), deadline);
        text.remove_prefix(length);
    }
    setsockopt(Fd, IPPROTO_TCP, TCP_CORK, &uncork, sizeof uncork);
    return sent;
}

bool TFtpControl::WriteRecord(std::string_view text, TClock::time_point deadline)
{
    while (!text.empty()) {
        short wants = 0;
        const ssize_t sent = TlsSend(Tls, text.data(), text.size(), wants);
        if (sent == 0) return false;
        if (sent > 0) {
            text.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        pollfd ready{Fd, wants, 0};
        if (!WaitReady(&ready, 1, deadline, AbortFlag)) return false;
    }
    return true;
}

bool TFtpControl::AnswerArrives(TClock::time_point Deadline)
{
    while (Replies.Unread() == 0)
        if (!ReceiveMore(Deadline)) return false;
    return true;
}

// The connection is gone: dropped while idle if nothing of this batch has been answered yet,
// else lost in the middle of an exchange; the client logs in again after either.
void TFtpControl::ConnectionLost() const
{
    if (!AnyReplyThisBatch) throw TDropped{};
    throw EConnectionLost(kConnectionClosedText);
}

bool TFtpControl::ReceiveMore(TClock::time_point deadline)
{
    pollfd ready{Fd, POLLIN, 0};
    if (!Pending() && !WaitReady(&ready, 1, deadline, AbortFlag)) return false;
    if (!Receive()) ConnectionLost();
    return true;
}
