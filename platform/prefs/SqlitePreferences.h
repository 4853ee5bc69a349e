#pragma once
// The player's preferences in one SQLite file.
//
// Every value is read into memory when the file opens; writes change memory at once and are
// remembered as pending. Flush stores all pending writes (a DeleteAll included) in one
// transaction in write-ahead-log mode with full sync, so a crash or a kill at any moment leaves
// the file holding exactly what the last completed flush stored.
//
// A file that cannot be read as a preferences database (not a database, corrupt, of another
// shape, or empty: 0 bytes) is logged and moved aside under a timestamped name
// ("prefs.sqlite.damaged-20261226-041500"), never overwritten; the store then starts empty in a
// fresh file. A file that is fine but cannot be used - no permission to read it, locked by
// another program, a read-only folder - is never moved or written:
// - readable but not writable: its values are read (Access ReadOnly) and every flush tries to
//   open it for writing again, storing everything pending once it can;
// - not readable at all: the store is empty (Access None) and never writes, so nothing the
//   player has on disk is replaced by a fresh profile.
// A flush never waits for another program's lock (unless SetFlushWait says so): it fails at
// once, keeps its writes pending, and the next flush stores them all together.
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
    StoreAccess Access() const override { return access_; }
    std::string Problem() const override { return problem_; }
    int FailedFlushes() const override { return failedFlushes_; }

    // How long a flush may wait for another program's write lock: 0 (the default) during play,
    // so a save never stalls a frame; the executable's last flush at exit may wait longer.
    void SetFlushWait(int milliseconds);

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
    // Opens for writing without reading the values again (a store that was read-only).
    bool OpenForWriting(std::string& error);
    // Reads the values from a file that cannot be written; false when even that fails.
    bool ReadOnlyLoad(std::string& error);
    bool LoadValues(std::string& error, int* code = nullptr);
    OpenResult Configure(std::string& error);
    void Close();
    bool MoveAside();
    void MarkPending(std::string_view key, std::optional<PrefValue> value);

    std::filesystem::path path_;
    std::filesystem::path damagedCopy_;
    PrefMap values_;
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool clearAll_ = false;
    bool failing_ = false;
    StoreAccess access_ = StoreAccess::ReadWrite;
    std::string problem_;
    int failedFlushes_ = 0;
    int flushWaitMs_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

}  // namespace runemarch::platform::prefs
