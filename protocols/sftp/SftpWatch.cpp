// TSftpWatch; see SftpWatch.h.
#include "SftpWatch.h"

#include <limits>
#include <sys/socket.h>

namespace {

// How often the watcher looks at Stop and the deadline, and so about how late a cut may come.
constexpr auto kLookInterval = std::chrono::milliseconds(50);
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TSftpWatch::TSftpWatch(int Socket, const std::atomic<bool>* Stop)
    : Socket(Socket), Stop(Stop), Deadline(kNever), Watcher([this] { Run(); })
{
}

TSftpWatch::~TSftpWatch()
{
    {
        // Held so that the change cannot slip in between Run's check of Ended and its wait, where
        // the notify would be missed.
        std::lock_guard<std::mutex> held(Lock);
        Ended = true;
    }
    Ending.notify_all();
    Watcher.join();
}

void TSftpWatch::Arm(long Seconds)
{
    // Stored before the deadline, so that a cut by the new deadline finds the bound that belongs
    // to it.
    LastBound.store(Seconds);
    Deadline.store(NowMs() + int64_t{Seconds} * 1000);
}

void TSftpWatch::Disarm() { Deadline.store(kNever); }

void TSftpWatch::Run()
{
    std::unique_lock<std::mutex> held(Lock);
    while (!Ending.wait_for(held, kLookInterval, [this] { return Ended; })) {
        TCut cut = TCut::None;
        if (Stop && Stop->load())
            cut = TCut::Stopped;
        else if (NowMs() > Deadline.load())
            cut = TCut::TimedOut;
        if (cut == TCut::None) continue;
        // The socket stays open (its owner closes it): only its waits end, now and later.
        Outcome.store(cut);
        // Comes after the store, so that the call this wakes already finds the reason in Cut.
        shutdown(Socket, SHUT_RDWR);
        return;
    }
}
