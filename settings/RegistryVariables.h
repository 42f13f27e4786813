// Settings variables: each is bound to one named value under the program's settings key, loads
// it when constructed (or keeps its default) and writes it back when destroyed. In between,
// Value is a plain field that nothing else ties to the store.
#pragma once

#include "SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

// The base of the three kinds. Every load and every save opens the current user's store on its
// own. A value that cannot be loaded keeps its default; the first save of a run that fails
// says so on standard error, and the others fail in silence.
class TRegistryVariable {
public:
    virtual ~TRegistryVariable() = default;
    TRegistryVariable(const TRegistryVariable&) = delete;
    TRegistryVariable& operator=(const TRegistryVariable&) = delete;

    const std::string KeyPath;   // "Software/Keldor/" + the executable's base name
    const std::string ValueName; // the value under that key

protected:
    explicit TRegistryVariable(std::string ValueName);

    // A 32-bit integer value, else nothing.
    std::optional<int32_t> LoadInteger() const noexcept;
    // A text value up to its first zero character, the empty text for a value without data,
    // else nothing.
    std::optional<std::string> LoadText() const noexcept;
    void Save(const TSettingValue& Value) const noexcept;

private:
    void ReportFailedSave(const std::string& Where) const noexcept;
};

// Stored as the integer 0 or 1; any integer other than 0 loads as true.
class TRegistryBoolean : public TRegistryVariable {
public:
    TRegistryBoolean(std::string ValueName, bool Default);
    ~TRegistryBoolean() override;

    bool Value;
};

class TRegistryInteger : public TRegistryVariable {
public:
    TRegistryInteger(std::string ValueName, int32_t Default);
    ~TRegistryInteger() override;

    int32_t Value;
};

// Texts are UTF-8.
class TRegistryString : public TRegistryVariable {
public:
    TRegistryString(std::string ValueName, std::string Default);
    ~TRegistryString() override;

    std::string Value;
};
