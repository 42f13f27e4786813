// Reading FTP control-connection replies: cutting the byte stream into complete replies
// (single or multi-line) and reading the port out of a passive-mode reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TFtpReply {
    int Code = 0;
    std::string Line; // the reply's last line, without its line end
};

// Collects bytes as they arrive and hands out one complete reply at a time.
class TFtpReplyReader {
public:
    void Feed(std::string_view Bytes);
    // The next complete reply, or nothing while its last line has not arrived yet. A line
    // that does not start with a reply code outside a multi-line reply is skipped.
    std::optional<TFtpReply> Next();
    // The next complete line as it stands, without its line end: for a reply whose lines are
    // read one by one as they arrive. It stays valid until the next Feed.
    std::optional<std::string_view> NextLine();
    // Bytes that have arrived and not been handed out yet.
    size_t Unread() const { return Pending.size() - Start; }
    void Clear();

private:
    std::string Pending;
    size_t Start = 0; // what lies before has been handed out
};

// Whether a reply code refuses what was asked (3xx to 5xx): the command did not do its work.
inline bool IsRefusal(long Code) { return Code >= 301 && Code <= 599; }

// The code at the start of a reply line ("ddd " or "ddd-"), and whether more lines follow.
std::optional<int> ReplyCode(std::string_view Line, bool& Continues);

// The data port of a "229 ... (|||port|)" or "227 ... (h1,h2,h3,h4,p1,p2)" reply. The address
// a 227 reply names is ignored: data connections go to the host of the control connection,
// so that a server cannot point the client at another machine.
std::optional<int> PassivePort(const TFtpReply& Reply);
