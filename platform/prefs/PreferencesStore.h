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

// What a store can do with the player's file.
enum class StoreAccess {
    ReadWrite,  // read at open, flushes store
    ReadOnly,   // read at open, but nothing can be stored (a read-only folder or file)
    None,       // nothing could be read (no permission, locked by another program): values are empty
};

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

    virtual StoreAccess Access() const { return StoreAccess::ReadWrite; }
    // Why the file cannot be read or written, or why the last flush failed, naming the file;
    // empty while everything is stored.
    virtual std::string Problem() const { return {}; }
    // Flushes in a row that stored nothing (0 once one succeeds).
    virtual int FailedFlushes() const { return 0; }
};

}  // namespace runemarch::platform::prefs
