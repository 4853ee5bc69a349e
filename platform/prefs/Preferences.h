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
    static void SetInt(std::string_view key, int32_t value) {
        if (!WritesLatched()) Current().SetInt(key, value);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) {
        if (!WritesLatched()) Current().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) {
        if (!WritesLatched()) Current().DeleteKey(key);
    }
    // Wipes the store; allowed while latched (that is what the latch is for).
    static void DeleteAll() { Current().DeleteAll(); }
    // From now until the store is replaced, every set and delete of a key is ignored: a wipe that
    // ends the process latches first, so no save still on its way writes old progress back.
    static void LatchWrites();
    static bool WritesLatched();
    // Inside a Transaction the flush is held for its end (true at once); otherwise as the store's.
    static bool Flush();

    // Makes every write done while it is alive land in one flush: flushes asked for inside it are
    // held, and the outermost one's end flushes once if any was asked for (or if `flushAtEnd`).
    // A grant and the state change that caused it (a crafted item and the queue it left, a
    // reward and the rank that paid it) are written inside one, so a kill keeps both or neither.
    // Nests; a store replaced inside one gets the held flush.
    class Transaction {
    public:
        explicit Transaction(bool flushAtEnd = false);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Flushes held so far by the open transactions (tests).
        static bool FlushHeld();
        static int Depth();

    private:
        bool flushAtEnd_;
    };
};

}  // namespace runemarch::platform::prefs
