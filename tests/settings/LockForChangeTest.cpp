// The lock that guards a change of a JSON object file: a lock left behind by a copy of the
// program that died is taken over without waiting, a lock a live copy holds is not.
#include "JsonObjectFile.h"
#include "TempSettingsHome.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

void WriteLock(const QString& Lock, const QByteArray& Content)
{
    QFile file(Lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Content), Content.size());
}

// Leaves Lock as a copy that died a few seconds ago, having made the lock file but written
// Content in it.
void WriteOldLock(const QString& Lock, const QByteArray& Content)
{
    WriteLock(Lock, Content);
    QFile file(Lock);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3),
                                 QFileDevice::FileModificationTime));
}

// Leaves Lock as a process that takes it and dies at once leaves it.
void LockInADeadProcess(const QString& Lock)
{
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(Lock);
        _exit(lock.tryLock(0ms) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct TLeftBehindCase {
    const char* Name;
    std::function<void(const QString& Lock)> Leave;
};

class LeftBehindLock : public TempSettingsHome,
                       public ::testing::WithParamInterface<TLeftBehindCase> {};

// With no wait at all, a lock that had to be waited for would fail: taking it proves it was
// taken over on the spot.
TEST_P(LeftBehindLock, IsTakenOverWithoutWaitingAndTheChangeIsSaved)
{
    const QString file = Home.path() + "/Keldor/values.json";
    WriteFile(file, R"({"Kept": 1})");
    GetParam().Leave(file + ".lock");
    ASSERT_TRUE(QFileInfo::exists(file + ".lock"));

    EXPECT_NE(LockForChange(file, 0ms), nullptr);
    EXPECT_TRUE(ChangeJsonObject(file, TUnreadableObject::LeaveAlone,
                                 [](QJsonObject& values) { values.insert("Added", 2); }));
    EXPECT_EQ(ReadValues(file), QJsonObject({{"Kept", 1}, {"Added", 2}}));
    EXPECT_FALSE(QFileInfo::exists(file + ".lock")) << "the lock is let go after the change";
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftBehindLock,
    ::testing::Values(
        // Killed between creating the lock file and writing it, or out of disk.
        TLeftBehindCase{"Empty", [](const QString& lock) { WriteOldLock(lock, ""); }},
        TLeftBehindCase{"NamesNoProcess", [](const QString& lock) { WriteOldLock(lock, "x\n"); }},
        TLeftBehindCase{"DeadProcess", LockInADeadProcess}),
    [](const auto& info) { return std::string(info.param.Name); });

using LiveLock = TempSettingsHome;

TEST_F(LiveLock, IsNotTakenFromACopyThatStillHoldsIt)
{
    const QString file = Home.path() + "/values.json";
    QLockFile holder(file + ".lock");
    ASSERT_TRUE(holder.tryLock(0ms));

    EXPECT_EQ(LockForChange(file, 0ms), nullptr);
    holder.unlock();
    EXPECT_NE(LockForChange(file, 0ms), nullptr);
}

// A copy has made the lock file and not yet written itself in: on a busy machine, for a while.
// Taking the lock over then would let both save at once, and one lose the other's values.
TEST_F(LiveLock, IsNotTakenWhileItsCopyHasYetToWriteItsName)
{
    const QString file = Home.path() + "/values.json";
    WriteLock(file + ".lock", "");

    EXPECT_EQ(LockForChange(file, 0ms), nullptr);
    EXPECT_TRUE(QFileInfo::exists(file + ".lock"));
}

} // namespace
