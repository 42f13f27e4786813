// The main window's settings variables; see MainSettings.h.
#include "MainSettings.h"

#include "TextRules.h"

#include <limits>

// Members would go in reverse; each reset saves one value, in the order they were made.
TMainSettings::~TMainSettings()
{
    for (std::unique_ptr<TRegistryVariable>& Variable : Made)
        Variable.reset();
}

TRegistryByteCount::TRegistryByteCount(std::string ValueName, int64_t Default)
    : TRegistryVariable(std::move(ValueName)), Value(Default)
{
    if (const std::optional<int32_t> stored = LoadInteger()) {
        Value = *stored;
        return;
    }
    int64_t digits = 0;
    if (const std::optional<std::string> stored = LoadText();
        stored && TryStrToInt64(*stored, digits))
        Value = digits;
}

TRegistryByteCount::~TRegistryByteCount()
{
    if (Value >= std::numeric_limits<int32_t>::min() &&
        Value <= std::numeric_limits<int32_t>::max())
        Save(static_cast<int32_t>(Value));
    else
        Save(std::to_string(Value));
}
