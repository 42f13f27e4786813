// Ends an SSH connection's waits that must not go on: libssh blocks on its socket without a
// way to be told to stop, so a watcher thread shuts the socket down when the scan is stopped
// or an exchange outlasts its bound, and the call waiting on it returns with an error.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// One per connection; owned by it, and ended (joined) before its socket is closed.
class TSftpWatch {
public:
    enum class TCut { None, Stopped, TimedOut };

    // Watches Socket for Stop (which may be null) every 50 ms, as the listing pool's waits do.
    TSftpWatch(int Socket, const std::atomic<bool>* Stop);
    ~TSftpWatch();
    TSftpWatch(const TSftpWatch&) = delete;
    TSftpWatch& operator=(const TSftpWatch&) = delete;

    // The exchange now under way may wait Seconds more; cheap enough to call per entry.
    void Arm(long Seconds);
    void Disarm();
    // Why the socket was shut down, if it was, and the bound last set, in seconds.
    TCut Cut() const { return Outcome.load(); }
    long Bound() const { return LastBound.load(); }

private:
    void Run();

    const int Socket;
    const std::atomic<bool>* const Stop;
    std::atomic<int64_t> Deadline; // steady clock, milliseconds; INT64_MAX when disarmed
    std::atomic<long> LastBound{0};
    std::atomic<TCut> Outcome{TCut::None};
    std::mutex Lock;
    std::condition_variable Ending;
    bool Ended = false;
    std::thread Watcher;
};

// Bounds one exchange: the watch is armed while it lives, however the exchange ends.
class TSftpBound {
public:
    TSftpBound(TSftpWatch& Watch, long Seconds) : Watch(Watch) { Watch.Arm(Seconds); }
    ~TSftpBound() { Watch.Disarm(); }
    TSftpBound(const TSftpBound&) = delete;
    TSftpBound& operator=(const TSftpBound&) = delete;
    // Something arrived: the exchange may wait Seconds more from now.
    void Renew(long Seconds) { Watch.Arm(Seconds); }

private:
    TSftpWatch& Watch;
};
