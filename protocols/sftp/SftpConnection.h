// One SSH connection to a site, its host key checked, logged in, with its SFTP channel open.
// Owns the libssh session, the channel and the watch that cuts their waits short; the
// destructor logs out. Used by one thread at a time.
//
// SFTP is spoken here, not through libssh's SFTP calls: those wait for each reply before the
// next request goes out, so that a folder would cost four round trips (open, read, read to
// the end, close) where requests in flight together need two.
#pragma once

#include "ScanTimeouts.h"
#include "SftpLogin.h"
#include "SftpPackets.h"
#include "SftpWatch.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct ssh_session_struct;
struct ssh_channel_struct;

// A reply on the SFTP channel: its type and what follows the request id.
struct TSftpReply {
    uint8_t Type = 0;
    std::string Body;
};

class TSftpConnection {
public:
    // Connects and logs in; throws EHostKeyError for a key that may not be trusted and
    // ESftpError for every other failure (kScanAbortedText once Stop is set).
    TSftpConnection(const TSftpLogin& Login, const TScanTimeouts& Timeouts,
                    const std::atomic<bool>* Stop);
    ~TSftpConnection();
    TSftpConnection(const TSftpConnection&) = delete;
    TSftpConnection& operator=(const TSftpConnection&) = delete;

    ssh_session_struct* Ssh() const { return Session.get(); }
    TSftpWatch& Watch() const { return *Watcher; }

    // Sends a request on the SFTP channel at once and returns its id.
    uint32_t Send(TSftpType Type, std::string_view Payload);
    // Waits for the reply to request Id. Replies to requests nobody waits for (closing a
    // folder) are passed over; one that comes before its turn is kept until asked for.
    TSftpReply Receive(uint32_t Id);
    // Whether a failed call was the server's answer, which leaves the connection as it was,
    // rather than the connection's end (a stop, a bound, a lost connection).
    bool ServerAnswered() const;
    // Whether the server named the SFTP extension Name when the channel opened.
    bool Offers(std::string_view Name) const;
    // Ends the connection over replies that are not what SFTP answers.
    [[noreturn]] void NotSftp();
    // Throws the error that ended the connection while doing What; the connection is of no
    // further use.
    [[noreturn]] void Fail(const std::string& What);
    bool Failed() const { return Broken; }

private:
    void CheckHostKey(const TSftpLogin& Login);
    void LogIn(const TSftpLogin& Login);
    void OpenSftp();
    // The next whole packet from the channel: its type and the rest.
    TSftpReply ReadPacket();

    struct TFreeSession {
        void operator()(ssh_session_struct* Session) const;
    };
    struct TFreeChannel {
        void operator()(ssh_channel_struct* Channel) const;
    };
    // The connection's socket, closed after the session is freed: libssh leaves a socket it
    // was handed open (some versions close it), so it is closed here if it is still ours.
    struct TSocket {
        explicit TSocket(int Fd);
        ~TSocket();
        TSocket(const TSocket&) = delete;
        TSocket& operator=(const TSocket&) = delete;
        const int Fd;
        unsigned long Inode = 0; // tells it from a later socket given the same number
    };
    const TScanTimeouts Bounds;
    bool Broken = false;
    std::unique_ptr<TSocket> Socket;
    std::unique_ptr<ssh_session_struct, TFreeSession> Session;
    std::unique_ptr<TSftpWatch> Watcher;
    std::unique_ptr<ssh_channel_struct, TFreeChannel> Channel;
    uint32_t NextId = 0;
    std::string Input;                           // read from the channel, not yet a whole packet
    std::map<uint32_t, TSftpReply> EarlyReplies; // by request id
    size_t EarlyBytes = 0;                       // what EarlyReplies hold
    std::vector<std::string> Extensions;         // those the server offers
};
