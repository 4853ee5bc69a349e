#pragma once
// A store that lives only in memory (tests and the default before the game picks its file).
// Flush succeeds unless a test makes it fail (`FailFlushes`, `SetAccess`); `FlushCount` and
// `Flushed` let tests see what a real flush would store.
#include <functional>

#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsValues.h"

namespace runemarch::platform::prefs {

class MemoryPreferences final : public PreferencesStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override { return ReadInt(values_, key, defaultValue); }
    void SetInt(std::string_view key, int32_t value) override { Write(values_, key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return ReadString(values_, key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { Write(values_, key, std::string(value)); }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    void DeleteAll() override { values_.clear(); }
    bool Flush() override {
        ++flushCount_;
        if (failFlushes_ || access_ != StoreAccess::ReadWrite) {
            ++failedFlushes_;
            return false;
        }
        flushed_ = values_;
        failedFlushes_ = 0;
        if (onFlush) onFlush(flushed_);
        return true;
    }
    StoreAccess Access() const override { return access_; }
    std::string Problem() const override { return problem_; }
    int FailedFlushes() const override { return failedFlushes_; }

    // Every flush fails (stores nothing) while set, as on a full disk.
    void FailFlushes(bool fail, std::string problem = "the disk is full") {
        failFlushes_ = fail;
        problem_ = fail ? std::move(problem) : std::string();
    }
    void SetAccess(StoreAccess access, std::string problem) {
        access_ = access;
        problem_ = std::move(problem);
    }

    // Sees every stored state, as a kill right after that flush would leave it (tests).
    std::function<void(const PrefMap&)> onFlush;

    int FlushCount() const { return flushCount_; }
    // What the last flush stored (what a restart would read back).
    const PrefMap& Flushed() const { return flushed_; }
    const PrefMap& Values() const { return values_; }

private:
    PrefMap values_;
    PrefMap flushed_;
    int flushCount_ = 0;
    int failedFlushes_ = 0;
    bool failFlushes_ = false;
    StoreAccess access_ = StoreAccess::ReadWrite;
    std::string problem_;
};

}  // namespace runemarch::platform::prefs
