// The JSON file backend of the settings store.
#include "JsonFileStore.h"

#include "JsonObjectFile.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Sorts a JSON value into what the settings can hold. 5 and 5.0 both load as the integer 5, while
// 2.5, 3000000000, true, arrays and objects count as other data.
TStoredValue FromJson(const QJsonValue& Value)
{
    if (Value.isNull()) return TNoData{};
    if (Value.isString()) return Value.toString().toStdString();
    if (Value.isDouble()) {
        const double number = Value.toDouble();
        // The range is checked before the cast, because converting a double that does not fit an
        // int32_t is undefined.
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

// Empty parts are skipped, so "a//b" and "a/b" share a file. Only one leading "Software" is
// dropped, and a path of nothing else names no file. An empty root must also give an empty name,
// or the path would start at the file system's root.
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
    // A file that cannot be written still holds the user's choices: a read-only settings
    // folder loads them, and only the save at exit fails.
    const QString file = FileForKey(KeyPath);
    if (file.isEmpty()) return std::nullopt;
    const std::optional<QJsonObject> values = ReadJsonObject(file);
    // A missing file, one that is not a JSON object and an absent name all read as no value; a
    // stored null is different and comes back as TNoData.
    if (!values) return std::nullopt;
    const auto found = values->constFind(QString::fromStdString(ValueName));
    if (found == values->constEnd()) return std::nullopt;
    return FromJson(*found);
}

// Every call is a full round of lock, read, change and replace. The change is applied to the
// object just read under the lock, so values saved meanwhile by another copy survive. A key that
// names no file gives an empty path, for which ChangeJsonObject returns false.
bool TJsonFileStore::WriteValue(const std::string& KeyPath, const std::string& ValueName,
                                const TSettingValue& Value)
{
    // A settings file that no longer parses has nothing left to keep.
    return ChangeJsonObject(FileForKey(KeyPath), TUnreadableObject::StartAfresh,
                            [&](QJsonObject& values) {
                                values.insert(QString::fromStdString(ValueName), ToJson(Value));
                            });
}

std::string TJsonFileStore::Where(const std::string& KeyPath) const
{
    const QString file = FileForKey(KeyPath);
    return file.isEmpty() ? "no configuration folder" : file.toStdString();
}
