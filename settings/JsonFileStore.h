// The settings store as one JSON file per key, readable and editable by a person: the key
// "Software/Keldor/orvanta" is the file <root>/Keldor/orvanta.json.
#pragma once

#include "SettingsStore.h"

#include <QString>

// The root stands for the user's "Software" branch, so a leading "Software" in a key path is
// dropped. Integers are JSON numbers, texts JSON strings and a value without data is null.
// Saving locks the file against other copies of the program, reads it, changes the one value
// and replaces the whole file by an atomic rename, so the old file stays whole until the new
// one is complete.
class TJsonFileStore : public TSettingsStore {
public:
    // An empty Root gives a store that holds nothing and writes nothing.
    explicit TJsonFileStore(QString Root);

    std::optional<TStoredValue> ReadValue(const std::string& KeyPath,
                                          const std::string& ValueName) override;
    bool WriteValue(const std::string& KeyPath, const std::string& ValueName,
                    const TSettingValue& Value) override;
    std::string Where(const std::string& KeyPath) const override;

    // The file that holds KeyPath; empty when the path names no file.
    QString FileForKey(const std::string& KeyPath) const;

private:
    QString Root;
};

// The root of the current user's store: their configuration folder.
QString CurrentUserRoot();
