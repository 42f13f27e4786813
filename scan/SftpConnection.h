// One SSH connection to a site, its host key checked, logged in, with its SFTP channel open.
// Owns the libssh session, the SFTP session and the watch that cuts their waits short; the
// destructor logs out. Used by one thread at a time.
#pragma once

#include "FtpLogin.h"
#include "SftpLogin.h"
#include "SftpWatch.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct ssh_session_struct;
struct sftp_session_struct;

class TSftpConnection {
public:
    // Connects and logs in; throws EHostKeyError for a key that may not be trusted and
    // ESftpError for every other failure (kScanAbortedText once Stop is set).
    TSftpConnection(const TSftpLogin& Login, const TFtpTimeouts& Timeouts,
                    const std::atomic<bool>* Stop);
    ~TSftpConnection();
    TSftpConnection(const TSftpConnection&) = delete;
    TSftpConnection& operator=(const TSftpConnection&) = delete;

    ssh_session_struct* Ssh() const { return Session.get(); }
    sftp_session_struct* Sftp() const { return Channel.get(); }
    TSftpWatch& Watch() const { return *Watcher; }
    const TFtpTimeouts& Timeouts() const { return Bounds; }

    // Whether a failed call was the server's answer, which leaves the connection as it was,
    // rather than the connection's end (a stop, a bound, a lost connection).
    bool ServerAnswered() const;
    // The server's reason for what it refused last, as it gave it.
    std::string ServerReason() const;
    // Throws the error that ended the connection while doing What; the connection is of no
    // further use.
    [[noreturn]] void Fail(const std::string& What);
    bool Failed() const { return Broken; }

private:
    void CheckHostKey(const TSftpLogin& Login);
    void LogIn(const TSftpLogin& Login);

    struct TFreeSession {
        void operator()(ssh_session_struct* Session) const;
    };
    struct TFreeSftp {
        void operator()(sftp_session_struct* Sftp) const;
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
    const TFtpTimeouts Bounds;
    bool Broken = false;
    std::unique_ptr<TSocket> Socket;
    std::unique_ptr<ssh_session_struct, TFreeSession> Session;
    std::unique_ptr<TSftpWatch> Watcher;
    std::unique_ptr<sftp_session_struct, TFreeSftp> Channel;
};
