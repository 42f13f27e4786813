// Reading and changing a JSON object file; see JsonObjectFile.h.
#include "JsonObjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

namespace {

// Long enough for another copy of the program to save all its values.
constexpr int kLockWaitMs = 10000;

} // namespace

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

    QLockFile lock(File + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs)) return false;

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
