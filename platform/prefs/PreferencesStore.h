#pragma once
// The player's persistent key-value store: integers and texts by key. The profile, the settings
// and the tutorial keep all their state here.
//
// Writes are visible to reads at once; only Flush makes them durable, all of them together or
// none. A key holds one kind of value: reading an integer key as text (or the reverse) gives the
// default, as if the key held nothing of that kind.
#include <cstdint>
#include <string>
#include <string_view>

namespace runemarch::platform::prefs {

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write since the last flush durable at once. Returns false (and logs) when the
    // writes could not be stored; they stay pending and the next flush tries again.
    virtual bool Flush() = 0;
};

}  // namespace runemarch::platform::prefs
