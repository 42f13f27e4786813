// The per-user settings store as the settings variables see it: keys named by a path such as
// "Software/Keldor/orvanta", each holding named 32-bit integers and texts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// A stored value that exists but holds no data at all.
struct TNoData {};
// A stored value of a type the settings never write (or an integer that needs more than 32 bits).
struct TOtherData {};

// What a store hands back for one value; a text comes exactly as stored, zero characters included.
using TStoredValue = std::variant<TNoData, int32_t, std::string, TOtherData>;
// What the settings variables write: a Boolean goes in as the integer 0 or 1.
using TSettingValue = std::variant<int32_t, std::string>;

// One backend of the store. Each settings variable opens its own instance for its one read or
// its one write, so an instance holds no state that outlives the call.
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    // Nothing when the key is missing, cannot be read, or lacks the value. Never creates
    // anything.
    virtual std::optional<TStoredValue> ReadValue(const std::string& KeyPath,
                                                  const std::string& ValueName) = 0;

    // Writes the value, creating the key (and any key above it) when it is missing. Returns
    // false when nothing could be written.
    virtual bool WriteValue(const std::string& KeyPath, const std::string& ValueName,
                            const TSettingValue& Value) = 0;

    // Where the key is kept, as the user would look for it (a file, a registry key).
    virtual std::string Where(const std::string& KeyPath) const = 0;
};

// The current user's store on this platform, rooted where the platform keeps per-user settings.
std::unique_ptr<TSettingsStore> OpenCurrentUserStore();
