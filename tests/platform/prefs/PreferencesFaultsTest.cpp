// The preferences file under the faults a player's machine can have: no permission, a read-only
// folder, another program's lock, an emptied file. A file that is fine is never moved or written
// over; only a damaged one is moved aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/system/Log.h"
#include "PrefsTestUtil.h"

using namespace runemarch::platform::prefs;
namespace sys = runemarch::platform::system;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A profile with a rank and a deck, closed (its journal checkpointed away).
void WriteProfile(const fs::path& file) {
    SqlitePreferences p(file);
    p.SetInt("Rank", 7);
    p.SetString("SaveDeck_0", "Knight.1;Archer.1;");
    ASSERT_TRUE(p.Flush());
}

// Runs `check` where file permissions apply: here for an ordinary user, after chmod'ing with
// `mode`; as root (who reads any file) in a child switched to the "nobody" user, with the files
// left owned by root. The check's non-zero result names what failed.
int WithoutPermission(const fs::path& dir, const fs::path& file, mode_t mode, const std::function<int()>& check) {
    if (::geteuid() != 0) {
        ::chmod(file.c_str(), mode);
        if ((mode & 0200) == 0) ::chmod(dir.c_str(), 0555);
        const int r = check();
        ::chmod(dir.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        return r;
    }
    ::chmod(dir.c_str(), 0755);
    ::chmod(file.c_str(), mode | 0600);  // owner root: mode's group and other bits apply to nobody
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace

TEST(PreferencesFaultsTest, AFileThatMayNotBeReadIsReportedAndNeverMovedAside) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    WriteProfile(file);
    const std::string before = ReadAll(file);
    const int failed = WithoutPermission(dir.path, file, 0600, [&] {
        sys::LogCapture log;
        SqlitePreferences p(file);
        if (p.Access() != StoreAccess::None) return 1;
        if (!p.damagedCopy().empty()) return 2;
        if (!log.Contains(file.string()) || !log.Contains("cannot be read") || log.Contains("damaged")) return 3;
        if (p.Problem().find(file.string()) == std::string::npos) return 4;
        p.SetInt("Rank", 1);  // a fresh profile's first write must not reach the player's file
        if (p.Flush()) return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"prefs.sqlite"});
    SqlitePreferences again(file);
    EXPECT_EQ(again.GetInt("Rank"), 7);
}

TEST(PreferencesFaultsTest, AFileInAReadOnlyFolderIsReadButNeverWritten) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    WriteProfile(file);
    const std::string before = ReadAll(file);
    const int failed = WithoutPermission(dir.path, file, 0444, [&] {
        sys::LogCapture log;
        SqlitePreferences p(file);
        if (p.Access() != StoreAccess::ReadOnly) return 1;
        if (p.GetInt("Rank") != 7 || p.GetString("SaveDeck_0") != "Knight.1;Archer.1;") return 2;
        if (!log.Contains("cannot be written") || !log.Contains(file.string())) return 3;
        p.SetInt("Rank", 8);
        if (p.Flush() || p.Flush()) return 4;
        if (p.FailedFlushes() != 2 || p.PendingCount() != 1) return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"prefs.sqlite"});
}

// Another program keeps the file locked for itself while the game starts: nothing can be read,
// so the store is empty and writes nothing, even once the lock is gone.
TEST(PreferencesFaultsTest, AFileLockedByAnotherProgramAtStartIsNeitherReadNorWritten) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    WriteProfile(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "UPDATE prefs SET value = 9 WHERE key = 'Rank'; COMMIT; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        sys::LogCapture log;
        SqlitePreferences p(file);
        EXPECT_EQ(p.Access(), StoreAccess::None);
        EXPECT_FALSE(p.HasKey("Rank"));
        EXPECT_TRUE(p.damagedCopy().empty());
        EXPECT_TRUE(log.Contains("cannot be opened")) << (log.Lines().empty() ? "" : log.Lines().back().text);
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        p.SetInt("Rank", 1);
        EXPECT_FALSE(p.Flush());
    }
    EXPECT_EQ(SqlitePreferences(file).GetInt("Rank"), 9);
}

// A save while another program holds the write lock fails at once instead of stalling the
// frame, and stores everything at the next flush.
TEST(PreferencesFaultsTest, AFlushNeverWaitsForAnotherProgramsLock) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    SqlitePreferences p(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    p.SetInt("A", 1);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Flush());
    EXPECT_FALSE(p.Flush());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(waited, 1.0);  // it used to wait two seconds per save
    EXPECT_EQ(p.FailedFlushes(), 2);
    EXPECT_NE(p.Problem().find(file.string()), std::string::npos);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(p.FailedFlushes(), 0);
    EXPECT_TRUE(p.Problem().empty());
    EXPECT_EQ(SqlitePreferences(file).GetInt("A"), 1);
}

TEST(PreferencesFaultsTest, AFileTruncatedToNothingIsLoggedAndMovedAsideLikeAnyDamagedFile) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    { std::ofstream(file, std::ios::binary); }
    sys::LogCapture log;
    SqlitePreferences p(file);
    EXPECT_TRUE(log.Contains("damaged or unreadable")) << "no log line for an emptied profile";
    EXPECT_TRUE(log.Contains("empty"));
    EXPECT_FALSE(p.damagedCopy().empty());
    EXPECT_EQ(p.Access(), StoreAccess::ReadWrite);
    p.SetInt("Rank", 2);
    EXPECT_TRUE(p.Flush());
}

// Flushes asked for inside a transaction are one flush at its end: a grant and its cause land
// together or not at all.
TEST(PreferencesFaultsTest, ATransactionMakesItsWritesOneFlush) {
    auto owned = std::make_unique<MemoryPreferences>();
    MemoryPreferences* store = owned.get();
    Preferences::SetCurrent(std::move(owned));
    {
        Preferences::Transaction outer;
        Preferences::SetInt("Items", 3);
        EXPECT_TRUE(Preferences::Flush());
        {
            Preferences::Transaction inner;
            Preferences::SetInt("Queue", 0);
            Preferences::Flush();
        }
        EXPECT_EQ(store->FlushCount(), 0);
        EXPECT_TRUE(store->Flushed().empty());
    }
    EXPECT_EQ(store->FlushCount(), 1);
    EXPECT_EQ(store->Flushed().size(), 2u);
    { Preferences::Transaction nothingAsked; }
    EXPECT_EQ(store->FlushCount(), 1);
    Preferences::Reset();
}

TEST(PreferencesFaultsTest, ASecondHolderOfTheDataFolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string error;
    auto first = DataDirLock::Acquire(dir.path, &error);
    ASSERT_TRUE(first) << error;
    auto second = DataDirLock::Acquire(dir.path, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find(dir.path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(::getpid())), std::string::npos) << error;  // who holds it
    first.reset();
    EXPECT_TRUE(DataDirLock::Acquire(dir.path, &error)) << error;
}
