// TFtpControl: our own reading and writing of the control connection once curl has logged in,
// so that the commands of a listing can go out together instead of one round trip each.
#include "FtpControl.h"

#include "FtpError.h"

#include <cerrno>

namespace {

// The most a reply to a command, or one line of a STAT listing, may take up.
constexpr size_t kMaxReplyBytes = size_t(1) << 20;

} // namespace

void TFtpControl::Attach(int loggedInSocket)
{
    peerLength = sizeof peer;
    if (getpeername(loggedInSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        throw EFtpError(kConnectionFailedText);
    fd = loggedInSocket;
    replies.Clear();
}

void TFtpControl::Shutdown()
{
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    fd = -1;
}

// Whatever the server sent while the connection sat idle answers none of the commands about
// to go out: it is dropped, so that every reply read next belongs to them.
void TFtpControl::StartBatch()
{
    anyReplyThisBatch = false;
    while (true) {
        const size_t before = replies.Unread();
        if (!Receive()) ConnectionLost();
        if (replies.Unread() == before) break;
    }
    replies.Clear();
}

void TFtpControl::Send(const std::string& commands)
{
    const auto deadline = TClock::now() + std::chrono::seconds(timeouts.Reply);
    if (!SendAll(fd, commands, deadline, abort)) ConnectionLost();
}

TFtpReply TFtpControl::ReadReply(const char* command)
{
    const auto deadline = TClock::now() + std::chrono::seconds(timeouts.Reply);
    while (true) {
        if (std::optional<TFtpReply> reply = replies.Next()) {
            // A server that dropped an idle connection may say so with 421 first.
            if (reply->Code == 421 && !anyReplyThisBatch) throw TDropped{};
            anyReplyThisBatch = true;
            return *reply;
        }
        if (!ReceiveMore(deadline))
            throw EFtpError(std::string("Timed out waiting for the server's reply to ") + command +
                            SecondsText(timeouts.Reply));
    }
}

std::string_view TFtpControl::ReadLine()
{
    while (true) {
        if (std::optional<std::string_view> line = replies.NextLine()) return *line;
        if (!ReceiveMore(TClock::now() + std::chrono::seconds(timeouts.Stall)))
            throw EFtpError(ListingStalledText(timeouts.Stall));
    }
}

bool TFtpControl::Receive()
{
    char buffer[65536];
    while (true) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            replies.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            // Lines are handed on as they end, so only one line or one reply collects here.
            if (replies.Unread() > kMaxReplyBytes)
                throw EFtpError("The server's reply is longer than 1 MiB");
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

// The connection is gone: dropped while idle if nothing of this batch has been answered yet
// (the client then logs in again), else an error.
void TFtpControl::ConnectionLost() const
{
    if (!anyReplyThisBatch) throw TDropped{};
    throw EFtpError(kConnectionClosedText);
}

bool TFtpControl::ReceiveMore(TClock::time_point deadline)
{
    pollfd ready{fd, POLLIN, 0};
    if (!WaitReady(&ready, 1, deadline, abort)) return false;
    if (!Receive()) ConnectionLost();
    return true;
}
