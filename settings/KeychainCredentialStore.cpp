// QtKeychain's asynchronous jobs, waited for one at a time.
#include "KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

// Saves, loads and removes secrets through QtKeychain, making each asynchronous job look like a
// plain call. The public methods create a job, set its key and pass it to RunJob, which starts it
// and runs a local event loop until the job finishes or the timeout ends the wait. A callback
// turns the job's error into a status while the method's locals still exist. The methods share
// TimedOut: once a wait has run out, later calls answer Unreachable without starting a job.
TCredentialStatus StatusOf(QKeychain::Error Error)
{
    switch (Error) {
    case QKeychain::NoError:
        return TCredentialStatus::Done;
    case QKeychain::EntryNotFound:
        return TCredentialStatus::NotFound;
    default:
        return TCredentialStatus::Unreachable;
    }
}

// Starts Job and waits for it. The job deletes itself once it finishes, even after we gave up
// waiting: deleting it earlier would pull it from under the backend's pending callback.
// OnFinished runs only while we still wait, and reads the job's results there.
template <typename TJob, typename TOnFinished>
bool RunJob(TJob* Job, std::chrono::milliseconds Timeout, TOnFinished OnFinished)
{
    Job->setAutoDelete(true);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context of this connection, so leaving the function destroys it and cuts the
    // connection. A job that finishes late then cannot reach the captured locals, which are gone.
    QObject::connect(Job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        OnFinished(*Job);
        loop.quit();
    });
    QTimer::singleShot(Timeout, &loop, &QEventLoop::quit);
    Job->start();
    // A job that finished inside start() has already called quit(), which has no effect on a loop
    // not yet running; exec() would then wait out the whole timeout.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

} // namespace

TKeychainCredentialStore::TKeychainCredentialStore(QString Service,
                                                   std::chrono::milliseconds Timeout)
    : Service(std::move(Service)), Timeout(Timeout)
{
}

TCredentialStatus TKeychainCredentialStore::Save(const std::string& Key, const std::string& Secret)
{
    if (TimedOut) return TCredentialStatus::Unreachable;
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setKey(QString::fromStdString(Key));
    // Stored as bytes and read back with binaryData() in Load, so no text conversion comes
    // between.
    job->setBinaryData(QByteArray::fromStdString(Secret));
    // Stays the answer when the callback never runs because the wait ran out.
    TCredentialStatus status = TCredentialStatus::Unreachable;
    TimedOut = !RunJob(job, Timeout, [&](QKeychain::WritePasswordJob& done) {
        status = done.error() == QKeychain::NoError ? TCredentialStatus::Done
                                                    : TCredentialStatus::Unreachable;
    });
    return status;
}

TLoadedCredential TKeychainCredentialStore::Load(const std::string& Key)
{
    if (TimedOut) return {TCredentialStatus::Unreachable, {}};
    auto* job = new QKeychain::ReadPasswordJob(Service);
    job->setKey(QString::fromStdString(Key));
    TLoadedCredential result{TCredentialStatus::Unreachable, {}};
    TimedOut = !RunJob(job, Timeout, [&](QKeychain::ReadPasswordJob& done) {
        result.Status = StatusOf(done.error());
        if (result.Status == TCredentialStatus::Done)
            result.Secret = done.binaryData().toStdString();
    });
    return result;
}

TCredentialStatus TKeychainCredentialStore::Forget(const std::string& Key)
{
    if (TimedOut) return TCredentialStatus::Unreachable;
    auto* job = new QKeychain::DeletePasswordJob(Service);
    job->setKey(QString::fromStdString(Key));
    TCredentialStatus status = TCredentialStatus::Unreachable;
    TimedOut = !RunJob(job, Timeout, [&](QKeychain::DeletePasswordJob& done) {
        status = StatusOf(done.error());
        if (status == TCredentialStatus::NotFound) status = TCredentialStatus::Done;
    });
    return status;
}
