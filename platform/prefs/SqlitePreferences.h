#pragma once
// The player's preferences in one SQLite file.
//
// Every value is read into memory when the file opens; writes change memory at once and are
// remembered as pending. Flush stores all pending writes (a DeleteAll included) in one
// transaction in write-ahead-log mode with full sync, so a crash or a kill at any moment leaves
// the file holding exactly what the last completed flush stored.
//
// A file that cannot be read as a preferences database is logged and moved aside under a
// timestamped name ("prefs.sqlite.damaged-20261226-041500"), never overwritten; the store then
// starts empty in a fresh file. When no file can be used at all the store still works, in
// memory only, and every flush reports failure.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace runemarch::platform::prefs {

class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(std::filesystem::path file);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::filesystem::path& path() const { return path_; }
    // Whether the store is backed by its file (false: memory only, flushes fail).
    bool persistent() const { return db_ != nullptr; }
    // Where a damaged file was moved at open, or empty.
    const std::filesystem::path& damagedCopy() const { return damagedCopy_; }
    // Writes not yet flushed (a pending DeleteAll counts as one).
    size_t PendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }

private:
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult TryOpen(std::string& error);
    void Close();
    bool MoveAside();
    void MarkPending(std::string_view key, std::optional<PrefValue> value);

    std::filesystem::path path_;
    std::filesystem::path damagedCopy_;
    PrefMap values_;
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool clearAll_ = false;
    bool failing_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

}  // namespace runemarch::platform::prefs
