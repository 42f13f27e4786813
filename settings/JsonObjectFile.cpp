// Reading and changing a JSON object file; see JsonObjectFile.h.
#include "JsonObjectFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

// Long enough for another copy of the program to save all its values.
constexpr std::chrono::milliseconds kLockWait{10000};
// A copy of the program holds the lock for one change of one file, a matter of milliseconds: a
// lock this old was left behind, whoever's process id it names.
constexpr std::chrono::milliseconds kLockHeldAtMost{5000};
// Qt writes who holds a lock in the same call that makes its file: a lock file still empty
// after this long was left by a copy that died in between (or ran out of disk).
constexpr std::chrono::milliseconds kLockEmptyAtMost{1000};

} // namespace

std::unique_ptr<QLockFile> LockForChange(const QString& File, std::chrono::milliseconds Wait)
{
    const QString lockFile = File + QLatin1String(".lock");
    auto lock = std::make_unique<QLockFile>(lockFile);
    // Qt takes over at once a lock whose process no longer runs on this host, and one older
    // than this.
    lock->setStaleLockTime(kLockHeldAtMost);
    if (lock->tryLock(std::chrono::milliseconds(0))) return lock;
    // An empty lock left behind is taken over at once, where Qt would wait for it to age. One
    // just made is a live copy's (a busy machine may keep it empty for a while): taking it over
    // would let both save at once and lose the other's values, so it is waited for.
    qint64 holder = 0;
    QString host, program;
    const QDateTime made = QFileInfo(lockFile).lastModified();
    if (!lock->getLockInfo(&holder, &host, &program) && made.isValid() &&
        made.msecsTo(QDateTime::currentDateTime()) > kLockEmptyAtMost.count())
        lock->removeStaleLockFile();
    if (lock->tryLock(Wait)) return lock;
    return nullptr;
}

std::optional<QJsonObject> ReadJsonObject(const QString& File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    return document.object();
}

bool IsUsableFile(const QString& File)
{
    const QFileInfo info(File);
    return info.isFile() && info.isReadable() && info.isWritable();
}

bool ChangeJsonObject(const QString& File, TUnreadableObject Unreadable,
                      const std::function<void(QJsonObject&)>& Change)
{
    if (File.isEmpty() || !QDir().mkpath(QFileInfo(File).path())) return false;

    const std::unique_ptr<QLockFile> lock = LockForChange(File, kLockWait);
    if (!lock) return false;

    const bool exists = QFileInfo::exists(File);
    if (exists && !IsUsableFile(File)) return false;
    std::optional<QJsonObject> object = exists ? ReadJsonObject(File) : QJsonObject();
    if (!object && Unreadable == TUnreadableObject::LeaveAlone) return false;
    if (!object) object.emplace();
    Change(*object);

    QSaveFile output(File);
    if (!output.open(QIODevice::WriteOnly)) return false;
    // A new settings file may come to hold a saved password, so only its owner may read it.
    if (!exists) output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write (a full disk, a file size limit) reports no error of its own; the file
    // must then stay as it was, which an uncommitted QSaveFile ensures.
    const QByteArray content = QJsonDocument(*object).toJson(QJsonDocument::Indented);
    if (output.write(content) != content.size()) return false;
    return output.commit();
}
