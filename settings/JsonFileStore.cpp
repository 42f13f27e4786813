// The JSON file backend of the settings store.
#include "JsonFileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Long enough for another copy of the program to save all its values; a lock left by a copy
// that died is taken over at once.
constexpr int kLockWaitMs = 10000;

// A key exists only where it could also be written, as with a key that must open with full access.
bool IsUsableFile(const QString& File)
{
    const QFileInfo info(File);
    return info.isFile() && info.isReadable() && info.isWritable();
}

std::optional<QJsonObject> ReadObject(const QString& File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    return document.object();
}

TStoredValue FromJson(const QJsonValue& Value)
{
    if (Value.isNull()) return TNoData{};
    if (Value.isString()) return Value.toString().toStdString();
    if (Value.isDouble()) {
        const double number = Value.toDouble();
        if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(number);
    }
    return TOtherData{};
}

QJsonValue ToJson(const TSettingValue& Value)
{
    if (const auto* number = std::get_if<int32_t>(&Value)) return *number;
    const std::string& text = std::get<std::string>(Value);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TJsonFileStore::TJsonFileStore(QString Root) : Root(std::move(Root)) {}

QString TJsonFileStore::FileForKey(const std::string& KeyPath) const
{
    QStringList parts = QString::fromStdString(KeyPath).split('/', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front() == QLatin1String("Software")) parts.removeFirst();
    if (Root.isEmpty() || parts.isEmpty()) return {};
    return Root + '/' + parts.join('/') + QLatin1String(".json");
}

std::optional<TStoredValue> TJsonFileStore::ReadValue(const std::string& KeyPath,
                                                      const std::string& ValueName)
{
    const QString file = FileForKey(KeyPath);
    if (file.isEmpty() || !IsUsableFile(file)) return std::nullopt;
    const std::optional<QJsonObject> values = ReadObject(file);
    if (!values) return std::nullopt;
    const auto found = values->constFind(QString::fromStdString(ValueName));
    if (found == values->constEnd()) return std::nullopt;
    return FromJson(*found);
}

bool TJsonFileStore::WriteValue(const std::string& KeyPath, const std::string& ValueName,
                                const TSettingValue& Value)
{
    const QString file = FileForKey(KeyPath);
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path())) return false;

    QLockFile lock(file + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs)) return false;

    // A file that is there but cannot be used is left alone; one that no longer parses has
    // nothing left to keep and is started afresh.
    const bool exists = QFileInfo::exists(file);
    if (exists && !IsUsableFile(file)) return false;
    QJsonObject values = exists ? ReadObject(file).value_or(QJsonObject()) : QJsonObject();
    values.insert(QString::fromStdString(ValueName), ToJson(Value));

    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) return false;
    // A new file may come to hold a saved password, so only its owner may read it.
    if (!exists) output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write (a full disk, a file size limit) reports no error of its own; the file
    // must then stay as it was, which an uncommitted QSaveFile ensures.
    const QByteArray content = QJsonDocument(values).toJson(QJsonDocument::Indented);
    if (output.write(content) != content.size()) return false;
    return output.commit();
}
