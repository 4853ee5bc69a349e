#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch::platform::prefs {
namespace fs = std::filesystem;
namespace sys = runemarch::platform::system;

namespace {
constexpr const char* kSchema =
    // `value` has no declared type, so SQLite keeps each value exactly as bound: integers as
    // INTEGER, texts as TEXT (a declared type could turn a text of digits into a number).
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

std::string ErrorText(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const char* m = sqlite3_errmsg(db);
        if (m && s != m) s += std::string(" (") + m + ")";
    }
    return s;
}

// Codes that say the file itself is not a usable preferences database (as opposed to a busy
// lock, a missing permission, a read-only folder or a full disk, where moving the file aside
// would throw good data away).
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

// Start-up may wait a little for a lock another program holds; a flush during play never does.
constexpr int kOpenWaitMs = 500;

int32_t Saturate(sqlite3_int64 v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

std::string Timestamp() {
    const auto t = sys::DeviceClock::Current().LocalNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}
}  // namespace

namespace {
// Why the file cannot even be read, in words for the log and the player; empty when it can.
std::string UnreadableReason(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int err = errno;
    if (err != EACCES && err != EPERM) return {};
    std::string why = std::strerror(err);
    struct stat st{};
    if (::stat(file.c_str(), &st) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        why += " (owner " + std::to_string(st.st_uid) + ", mode " + mode + ")";
    }
    return why;
}

// An empty file is damage unless its write-ahead log holds something (a first start killed
// before its first checkpoint): SQLite itself would read that as a fresh database.
bool IsEmptyFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != 0 || ec) return false;
    const fs::path wal = file.string() + "-wal";
    return !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
}
}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file) : path_(std::move(file)) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    const bool existed = fs::exists(path_, ec);
    if (existed) {
        if (std::string why = UnreadableReason(path_); !why.empty()) {
            // Not damage: the file is fine, this process may not read it. Leave it exactly as it is.
            access_ = StoreAccess::None;
            problem_ = "the preferences file " + path_.string() + " cannot be read: " + why;
            sys::LogError("Preferences file " + path_.string() + " cannot be read: " + why +
                          "; it is left untouched and nothing will be saved");
            return;
        }
    }
    std::string error;
    OpenResult r = OpenResult::Damaged;
    if (existed && IsEmptyFile(path_)) error = "the file is empty (0 bytes)";
    else r = TryOpen(error);
    if (r == OpenResult::Damaged && existed) {
        sys::LogError("Preferences file " + path_.string() + " is damaged or unreadable: " + error);
        if (MoveAside()) {
            sys::LogWarning("Preferences file moved aside to " + damagedCopy_.string() + "; starting with empty preferences");
            r = TryOpen(error);
        } else {
            access_ = StoreAccess::None;
            problem_ = "the preferences file " + path_.string() + " is damaged and could not be moved aside";
            sys::LogError("Preferences file " + path_.string() +
                          " could not be moved aside; keeping it untouched and preferences in memory only");
            return;
        }
    }
    if (r == OpenResult::Ok) {
        sqlite3_busy_timeout(db_, flushWaitMs_);
        return;
    }
    Close();
    values_.clear();
    const std::string openError = error;
    if (existed && ReadOnlyLoad(error)) {
        access_ = StoreAccess::ReadOnly;
        problem_ = "the preferences file " + path_.string() + " cannot be written (" + openError + ")";
        sys::LogError("Preferences file " + path_.string() + " cannot be written (" + openError +
                      "); it was read and is left untouched; saving is retried");
        return;
    }
    if (existed) {
        access_ = StoreAccess::None;
        problem_ = "the preferences file " + path_.string() + " cannot be opened (" + openError + ")";
        sys::LogError("Preferences file " + path_.string() + " cannot be opened (" + openError +
                      "); it is left untouched and nothing will be saved");
        return;
    }
    // Nothing on disk to keep: a fresh profile that cannot be stored yet.
    access_ = StoreAccess::ReadOnly;
    problem_ = "the preferences file " + path_.string() + " cannot be created (" + openError + ")";
    sys::LogError("Preferences file " + path_.string() + " cannot be used (" + openError +
                  "); preferences are kept in memory only");
}

SqlitePreferences::~SqlitePreferences() {
    if (PendingCount() > 0)
        sys::LogDebug("Preferences closed with " + std::to_string(PendingCount()) + " unflushed writes");
    Close();
}

void SqlitePreferences::SetFlushWait(int milliseconds) {
    flushWaitMs_ = milliseconds < 0 ? 0 : milliseconds;
    if (db_) sqlite3_busy_timeout(db_, flushWaitMs_);
}

void SqlitePreferences::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen(std::string& error) {
    Close();
    values_.clear();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(db_, rc);
        Close();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite falls back to reading a file it may not write: that is no store to save in.
        error = "the file is read-only";
        Close();
        return OpenResult::Failed;
    }
    OpenResult r = Configure(error);
    if (r != OpenResult::Ok) return r;
    int code = SQLITE_OK;
    if (LoadValues(error, &code)) return OpenResult::Ok;
    Close();
    values_.clear();
    return code == SQLITE_ERROR || IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
}

// Journal mode, integrity check, schema and the write statements of a file open for writing.
SqlitePreferences::OpenResult SqlitePreferences::Configure(std::string& error) {
    auto fail = [&](int code) {
        error = ErrorText(db_, code);
        Close();
        values_.clear();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenWaitMs);

    // Write-ahead log with a sync at every commit: a flush is durable once it returns, and a
    // crash mid-flush leaves the previous state intact.
    int rc;
    {
        Stmt st;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL;", -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(rc);
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    {
        Stmt st;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(rc);
        const unsigned char* verdict = sqlite3_column_text(st.s, 0);
        if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
            error = std::string("integrity check failed: ") + (verdict ? reinterpret_cast<const char*>(verdict) : "?");
            Close();
            return OpenResult::Damaged;
        }
    }
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc == SQLITE_ERROR ? SQLITE_SCHEMA : rc);  // a foreign "prefs" table
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1;", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
    if (rc != SQLITE_OK) return fail(rc == SQLITE_ERROR ? SQLITE_SCHEMA : rc);
    return OpenResult::Ok;
}

bool SqlitePreferences::LoadValues(std::string& error, int* code) {
    values_.clear();
    Stmt st;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs;", -1, &st.s, nullptr);
    if (code) *code = rc;
    if (rc != SQLITE_OK) {
        error = ErrorText(db_, rc);  // a foreign "prefs" table, or none
        return false;
    }
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        const int klen = sqlite3_column_bytes(st.s, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(klen));
        switch (sqlite3_column_type(st.s, 1)) {
            case SQLITE_INTEGER:
                values_[std::move(key)] = Saturate(sqlite3_column_int64(st.s, 1));
                break;
            case SQLITE_TEXT: {
                const unsigned char* v = sqlite3_column_text(st.s, 1);
                const int vlen = sqlite3_column_bytes(st.s, 1);
                values_[std::move(key)] = std::string(v ? reinterpret_cast<const char*>(v) : "", static_cast<size_t>(vlen));
                break;
            }
            default:
                sys::LogWarning("Preferences: key \"" + key + "\" holds neither an integer nor a text; ignored");
                break;
        }
    }
    if (code) *code = rc == SQLITE_DONE ? SQLITE_OK : rc;
    if (rc != SQLITE_DONE) {
        error = ErrorText(db_, rc);
        values_.clear();
        return false;
    }
    return true;
}

bool SqlitePreferences::ReadOnlyLoad(std::string& error) {
    // A write-ahead-log file in a read-only folder can be read only as it stands on disk, which
    // is the whole profile only when no log beside it holds later writes.
    std::error_code ec;
    const fs::path wal = path_.string() + "-wal";
    const bool walHolds = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    const std::string uri = "file:" + path_.string() + "?immutable=1";
    std::vector<std::pair<const char*, int>> attempts = {{path_.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX}};
    if (!walHolds) attempts.emplace_back(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
    for (const auto& [name, flags] : attempts) {
        Close();
        int rc = sqlite3_open_v2(name, &db_, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kOpenWaitMs);
            if (LoadValues(error)) {
                Close();  // every later flush opens the file for writing afresh
                return true;
            }
        } else {
            error = ErrorText(db_, rc);
        }
    }
    Close();
    return false;
}

bool SqlitePreferences::OpenForWriting(std::string& error) {
    Close();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(db_, rc);
        Close();
        return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file is read-only";
        Close();
        return false;
    }
    const PrefMap kept = values_;  // Configure reads nothing, but keep what the player has now
    if (Configure(error) != OpenResult::Ok) {
        values_ = kept;
        return false;
    }
    sqlite3_busy_timeout(db_, flushWaitMs_);
    return true;
}

bool SqlitePreferences::MoveAside() {
    Close();
    std::error_code ec;
    const std::string base = path_.string() + ".damaged-" + Timestamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
        if (n > 1000) return false;
    }
    fs::rename(path_, target, ec);
    if (ec) {
        sys::LogError("Preferences: cannot move " + path_.string() + " aside: " + ec.message());
        return false;
    }
    // Its journal files belong to the damaged copy, not to the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = path_.string() + suffix;
        if (fs::exists(side, ec)) {
            fs::rename(side, target.string() + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    damagedCopy_ = target;
    return true;
}

int32_t SqlitePreferences::GetInt(std::string_view key, int32_t defaultValue) const {
    return ReadInt(values_, key, defaultValue);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadString(values_, key, defaultValue);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqlitePreferences::MarkPending(std::string_view key, std::optional<PrefValue> value) {
    auto it = pending_.find(key);
    if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

void SqlitePreferences::SetInt(std::string_view key, int32_t value) {
    Write(values_, key, value);
    MarkPending(key, PrefValue(value));
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    Write(values_, key, std::string(value));
    MarkPending(key, PrefValue(std::string(value)));
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    MarkPending(key, std::nullopt);
}

void SqlitePreferences::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool SqlitePreferences::Flush() {
    if (PendingCount() == 0) return true;
    // The save hub flushes every second: a lasting fault is logged when it begins, not each time.
    auto report = [&](const std::string& why) {
        if (!failing_) sys::LogError("Preferences: flush failed, nothing stored: " + why);
        failing_ = true;
        ++failedFlushes_;
        if (access_ == StoreAccess::ReadWrite) problem_ = "the preferences file " + path_.string() + " cannot be written (" + why + ")";
        return false;
    };
    // Nothing was read: storing now would put a fresh profile over the player's file.
    if (access_ == StoreAccess::None) return report(problem_);
    if (!db_) {
        std::string error;
        if (!OpenForWriting(error)) return report(error + " (" + path_.string() + ")");
        sys::LogInfo("Preferences file " + path_.string() + " can be written again");
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    auto abort = [&](int code) {
        const std::string why = ErrorText(db_, code);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        return report(why);
    };
    if (rc != SQLITE_OK) return abort(rc);
    if (clearAll_) {
        rc = sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return abort(rc);
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            if (const int32_t* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(st, 2, *i);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text64(st, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) return abort(rc);
    }
    rc = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return abort(rc);
    pending_.clear();
    clearAll_ = false;
    if (failing_) sys::LogInfo("Preferences: flush succeeded again");
    failing_ = false;
    failedFlushes_ = 0;
    access_ = StoreAccess::ReadWrite;
    problem_.clear();
    return true;
}

}  // namespace runemarch::platform::prefs
