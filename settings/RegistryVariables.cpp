// Loading and saving of the settings variables.
#include "RegistryVariables.h"

#include "SettingsKeyPath.h"

#include <atomic>
#include <cstdio>

// Binds variables to stored values: a derived constructor sets its default, replaces it if a load
// succeeds, and the derived destructor saves the value. The base fixes the key path and value name
// that each load and save passes to a freshly opened store. Saving has to happen in the derived
// destructors, since Value is gone by the time the base's runs.
TRegistryVariable::TRegistryVariable(std::string ValueName)
    : KeyPath(SettingsKeyPath()), ValueName(std::move(ValueName))
{
}

std::optional<int32_t> TRegistryVariable::LoadInteger() const noexcept
{
    try {
        const std::optional<TStoredValue> stored =
            OpenCurrentUserStore()->ReadValue(KeyPath, ValueName);
        if (stored && std::holds_alternative<int32_t>(*stored)) return std::get<int32_t>(*stored);
    } catch (...) {
    }
    // A missing value, one of another type and a thrown exception all end here, so the caller
    // keeps its default.
    return std::nullopt;
}

std::optional<std::string> TRegistryVariable::LoadText() const noexcept
{
    try {
        const std::optional<TStoredValue> stored =
            OpenCurrentUserStore()->ReadValue(KeyPath, ValueName);
        if (!stored) return std::nullopt;
        if (std::holds_alternative<TNoData>(*stored)) return std::string();
        // Without a zero character find() gives npos, and substr() then takes the whole text.
        if (const auto* text = std::get_if<std::string>(&*stored))
            return text->substr(0, text->find('\0'));
    } catch (...) {
    }
    return std::nullopt;
}

void TRegistryVariable::Save(const TSettingValue& Value) const noexcept
{
    try {
        const std::unique_ptr<TSettingsStore> store = OpenCurrentUserStore();
        if (!store->WriteValue(KeyPath, ValueName, Value)) ReportFailedSave(store->Where(KeyPath));
    } catch (...) {
        ReportFailedSave(KeyPath);
    }
}

void TRegistryVariable::ReportFailedSave(const std::string& Where) const noexcept
{
    // The values are saved one by one as the program exits; one line tells the user that
    // their choices are lost, one for each value would bury it.
    static std::atomic_flag reported;
    if (reported.test_and_set()) return;
    const std::string program = KeyPath.substr(KeyPath.rfind('/') + 1);
    std::fputs((program + ": the settings could not be saved (" + Where + ")\n").c_str(), stderr);
}

TRegistryBoolean::TRegistryBoolean(std::string ValueName, bool Default)
    : TRegistryVariable(std::move(ValueName)), Value(Default)
{
    if (const std::optional<int32_t> stored = LoadInteger()) Value = *stored != 0;
}

// A stored 5 loads as true and is written back as 1, even if Value was not touched.
TRegistryBoolean::~TRegistryBoolean() { Save(int32_t(Value ? 1 : 0)); }

TRegistryInteger::TRegistryInteger(std::string ValueName, int32_t Default)
    : TRegistryVariable(std::move(ValueName)), Value(Default)
{
    if (const std::optional<int32_t> stored = LoadInteger()) Value = *stored;
}

TRegistryInteger::~TRegistryInteger() { Save(Value); }

TRegistryString::TRegistryString(std::string ValueName, std::string Default)
    : TRegistryVariable(std::move(ValueName)), Value(std::move(Default))
{
    // A stored empty text replaces the default too; only a failed load keeps it.
    if (std::optional<std::string> stored = LoadText()) Value = std::move(*stored);
}

TRegistryString::~TRegistryString() { Save(Value); }
