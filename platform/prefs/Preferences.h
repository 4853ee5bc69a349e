#pragma once
// The process-wide preferences store the game code reads and writes, like a static facade:
// `Preferences::SetInt("Rank", 2); Preferences::Flush();`. The executable installs the SQLite file
// store at start; until then (and in tests) it is an in-memory store.
#include <memory>

#include "platform/prefs/PreferencesStore.h"

namespace runemarch::platform::prefs {

class Preferences {
public:
    static PreferencesStore& Current();
    // Replaces the current store (nullptr installs a fresh in-memory store).
    static void SetCurrent(std::unique_ptr<PreferencesStore> store);
    static void Reset() { SetCurrent(nullptr); }

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Current().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Flush() { return Current().Flush(); }
};

}  // namespace runemarch::platform::prefs
