/*
 * Runs a preferences store backed by a SQLite file through writes, flushes, reopening, a killed
 * process, damaged files and a held write lock. Writes first wait in memory as pending changes
 * that reads already see; Flush puts them into the file as one unit, and closing the store without
 * it drops them. So most tests write in an inner scope, let the store close, and open the same
 * path again to see what was really stored. Some tests also open the file with SQLite directly, to
 * build an unexpected table or to hold a lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/prefs/SqlitePreferences.h"
#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"
#include "PrefsTestUtil.h"

using namespace runemarch::platform::prefs;
namespace sys = runemarch::platform::system;
namespace fs = std::filesystem;

namespace {
// A file that is missing or cannot be opened reads as an empty string, with no error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Appended rather than concatenated: GCC 12 at -O3 warns falsely about "K" + std::to_string(k).
std::string KeyName(int k) {
    std::string s("K");
    s += std::to_string(k);
    return s;
}
// Replaces the whole file. The stream closes on return, so the bytes are in place before the
// caller opens a store on the same path.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
}  // namespace

TEST(SqlitePreferencesTest, OnlyFlushedWritesSurviveAReopen) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        // The braces matter: the store has to be destroyed before the next one opens the path, or
        // the test would not show what the file alone holds.
        SqlitePreferences p(file);
        ASSERT_TRUE(p.persistent());
        p.SetInt("Rank", 2);
        p.SetString("Resources", "0,150,20");
        p.SetString("Doomed", "x");
        // Three different keys were set, so three changes wait. The flush must bring the count to
        // zero.
        EXPECT_EQ(p.PendingCount(), 3u);
        ASSERT_TRUE(p.Flush());
        EXPECT_EQ(p.PendingCount(), 0u);
        p.SetInt("Rank", 3);       // not flushed
        p.DeleteKey("Doomed");     // not flushed
        p.SetInt("Unflushed", 1);  // not flushed
    }
    {
        SqlitePreferences p(file);
        // Rank was 2 at the flush and 3 only in memory, so 2 shows that neither the later SetInt
        // nor the destructor wrote to the file.
        EXPECT_EQ(p.GetInt("Rank"), 2);
        EXPECT_EQ(p.GetString("Resources"), "0,150,20");
        EXPECT_TRUE(p.HasKey("Doomed"));
        EXPECT_FALSE(p.HasKey("Unflushed"));
        p.DeleteKey("Doomed");
        ASSERT_TRUE(p.Flush());
    }
    SqlitePreferences p(file);
    EXPECT_FALSE(p.HasKey("Doomed"));
    EXPECT_EQ(p.GetInt("Rank"), 2);
}

TEST(SqlitePreferencesTest, KeysAndValuesAreStoredVerbatim) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    const std::string hostile = "x'); DROP TABLE prefs; --";
    // The explicit length of 3 keeps the zero byte and the b. Built from the literal alone, the
    // string would end at the zero byte and be just "a".
    const std::string nul("a\0b", 3);
    {
        SqlitePreferences p(file);
        p.SetString(hostile, hostile);
        p.SetString("Quote\"s", "it's \"quoted\"");
        p.SetString("Digits", "007");  // stays a text: not read back as the number 7
        p.SetString("Unicode", "Драконы ✨");
        p.SetString(nul, nul);
        p.SetString("", "empty key");
        p.SetInt("Neg", -42);
        ASSERT_TRUE(p.Flush());
    }
    SqlitePreferences p(file);
    EXPECT_EQ(p.GetString(hostile), hostile);
    EXPECT_EQ(p.GetString("Quote\"s"), "it's \"quoted\"");
    EXPECT_EQ(p.GetString("Digits"), "007");
    // The stored type counts: asking for an integer where a text is stored gives the caller's
    // default, -1, and not 7.
    EXPECT_EQ(p.GetInt("Digits", -1), -1);
    EXPECT_EQ(p.GetString("Unicode"), "Драконы ✨");
    EXPECT_EQ(p.GetString(nul), nul);
    EXPECT_EQ(p.GetString(""), "empty key");
    EXPECT_EQ(p.GetInt("Neg"), -42);
}

TEST(SqlitePreferencesTest, DeleteAllIsStoredByTheNextFlushTogetherWithLaterWrites) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        SqlitePreferences p(file);
        for (int i = 0; i < 10; ++i) p.SetInt("SaveDeck_" + std::to_string(i), i);
        ASSERT_TRUE(p.Flush());
        p.DeleteAll();
    }
    {
        SqlitePreferences p(file);  // a DeleteAll not flushed never happened
        EXPECT_EQ(p.GetInt("SaveDeck_9"), 9);
        p.DeleteAll();
        // Set after DeleteAll but stored by the same flush, so the clearing has to be applied
        // before this write. The other way round, firstRun would be wiped too.
        p.SetInt("firstRun", 1);
        ASSERT_TRUE(p.Flush());
    }
    SqlitePreferences p(file);
    EXPECT_FALSE(p.HasKey("SaveDeck_0"));
    EXPECT_FALSE(p.HasKey("SaveDeck_9"));
    EXPECT_EQ(p.GetInt("firstRun"), 1);
}

// A child process writes, flushes, writes more and is killed; the file holds exactly what was
// flushed. Then a child flushes in a tight loop and is killed at an arbitrary moment: every
// flush is all or nothing.
TEST(SqlitePreferencesTest, KillNineLosesOnlyUnflushedWritesAndNeverHalfAFlush) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The store is opened after the fork, inside the child, because a SQLite connection must
        // not be carried from one process into another.
        SqlitePreferences p(file);
        p.SetInt("Rank", 5);
        p.SetString("CardsProgress", "Knight,1,1,1,0;");
        p.SetString("Gone", "soon");
        bool ok = p.Flush();
        p.SetInt("Rank", 6);
        p.SetString("CardsProgress", "lost");
        p.DeleteKey("Gone");
        p.SetInt("NeverFlushed", 1);
        const char c = ok ? 'y' : 'n';
        // Sent only after the unflushed writes are made, so by the time the parent kills the child
        // those changes are certainly pending.
        if (write(fds[1], &c, 1) != 1) _exit(2);
        // Keeps the child alive with its store open. SIGKILL then ends it without running a
        // destructor, which a normal return would do.
        for (;;) pause();
    }
    // The parent drops its copy of the write end. While it stayed open, a read on the pipe would
    // block instead of reporting the end once the child is gone.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(c, 'y');
    {
        SqlitePreferences p(file);
        EXPECT_EQ(p.GetInt("Rank"), 5);
        EXPECT_EQ(p.GetString("CardsProgress"), "Knight,1,1,1,0;");
        EXPECT_EQ(p.GetString("Gone"), "soon");
        EXPECT_FALSE(p.HasKey("NeverFlushed"));
    }

    ASSERT_EQ(pipe(fds), 0);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        SqlitePreferences p(file);
        for (int32_t i = 1;; ++i) {
            // Twenty keys per flush that must always agree with each other.
            for (int k = 0; k < 20; ++k) p.SetInt(KeyName(k), i);
            p.SetString("S", std::to_string(i));
            if (!p.Flush()) _exit(3);
            // The number goes out only after Flush succeeded, so each number the parent reads
            // stands for a finished flush. Four bytes are far below the size up to which pipe
            // writes are atomic, so a kill cannot leave half a number.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
    }
    close(fds[1]);
    // Waits for flush 40 so that the kill lands in steady running. After the kill a second loop
    // drains the pipe: numbers already written outlive the child, and missing them would make the
    // upper bound below too low.
    int32_t acknowledged = 0, got = 0;
    while (acknowledged < 40 && read(fds[0], &got, sizeof got) == sizeof got) acknowledged = got;
    usleep(3000);  // let it get well into another flush
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    while (read(fds[0], &got, sizeof got) == sizeof got) acknowledged = got;
    close(fds[0]);
    ASSERT_GE(acknowledged, 40);
    SqlitePreferences p(file);
    ASSERT_TRUE(p.persistent());
    EXPECT_TRUE(p.damagedCopy().empty());
    const int32_t stored = p.GetInt("K0", -1);
    EXPECT_GE(stored, acknowledged);  // every acknowledged flush is durable
    // The kill can fall between a finished flush and its message. With 57 as the last number read,
    // the file may hold 57 or 58, but nothing older or newer.
    EXPECT_LE(stored, acknowledged + 1);
    for (int k = 1; k < 20; ++k) EXPECT_EQ(p.GetInt(KeyName(k), -1), stored) << k;
    EXPECT_EQ(p.GetString("S"), std::to_string(stored));
    EXPECT_EQ(p.GetInt("Rank"), 5);
}

TEST(SqlitePreferencesTest, DamagedFileIsLoggedMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    // Fixes the time that goes into the damaged copy's name. 03:15:00 UTC plus an offset of 3600
    // seconds is 04:15:00 local time, hence the ending 20261226-041500.
    sys::DeviceClock::SetCurrent(std::make_unique<sys::FakeDeviceClock>(
        sys::UtcSecondsFromCalendar({2026, 12, 26, 3, 15, 0}), 3600, "CET"));
    std::string garbage;
    // A repeatable byte pattern starting 7, 138, 13. A SQLite file starts with the letter S, so
    // this cannot pass for one.
    for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    WriteAll(file, garbage);
    WriteAll(dir.path / "prefs.sqlite-wal", "stale journal");
    {
        sys::LogCapture log;
        SqlitePreferences p(file);
        EXPECT_TRUE(log.Contains("damaged or unreadable"));
        const fs::path aside = dir.path / "prefs.sqlite.damaged-20261226-041500";
        EXPECT_EQ(p.damagedCopy(), aside);
        EXPECT_EQ(ReadAll(aside), garbage);  // kept byte for byte
        EXPECT_NE(ReadAll(dir.path / "prefs.sqlite-wal"), "stale journal");  // not replayed into the fresh file
        ASSERT_TRUE(p.persistent());
        EXPECT_FALSE(p.HasKey("Rank"));
        p.SetInt("Rank", 2);
        ASSERT_TRUE(p.Flush());
    }
    EXPECT_EQ(SqlitePreferences(file).GetInt("Rank"), 2);

    // Damaged again within the same second: the first copy is not overwritten.
    WriteAll(file, "SQLite format 3" + std::string(200, '\xff'));
    // Removes the side files of the store just closed, so that only the damaged main file is
    // found. fs::remove simply returns false if SQLite has already deleted them.
    fs::remove(dir.path / "prefs.sqlite-wal");
    fs::remove(dir.path / "prefs.sqlite-shm");
    {
        SqlitePreferences p(file);
        // The clock has not moved, so the plain name is taken and the second copy gets -2 at its
        // end.
        EXPECT_EQ(p.damagedCopy(), dir.path / "prefs.sqlite.damaged-20261226-041500-2");
        EXPECT_EQ(ReadAll(dir.path / "prefs.sqlite.damaged-20261226-041500"), garbage);
        EXPECT_FALSE(p.HasKey("Rank"));
    }
    // The current clock is shared by the whole process, so later tests would otherwise run on the
    // fake time.
    sys::DeviceClock::ResetCurrent();
}

TEST(SqlitePreferencesTest, ADatabaseOfAnotherShapeIsMovedAsideToo) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A sound SQLite file whose prefs table has three columns of its own. Opening it succeeds, so
    // the store has to look at the table to find that it cannot use it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1,2,3);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    sys::LogCapture log;
    SqlitePreferences p(file);
    EXPECT_FALSE(p.damagedCopy().empty());
    EXPECT_TRUE(fs::exists(p.damagedCopy()));
    ASSERT_TRUE(p.persistent());
    p.SetString("Items", "Bomb|1");
    EXPECT_TRUE(p.Flush());
}

TEST(SqlitePreferencesTest, UnusableLocationKeepsPreferencesInMemoryAndFlushReportsFailure) {
    TempDir dir;
    WriteAll(dir.path / "not-a-folder", "x");
    sys::LogCapture log;
    // The parent of this path is a regular file, so no folder or database can be created there,
    // whatever the user's permissions.
    SqlitePreferences p(dir.path / "not-a-folder" / "prefs.sqlite");
    EXPECT_FALSE(p.persistent());
    p.SetInt("Rank", 4);
    EXPECT_EQ(p.GetInt("Rank"), 4);
    EXPECT_FALSE(p.Flush());
    EXPECT_FALSE(p.Flush());
    EXPECT_EQ(log.Count("flush failed"), 1u);  // reported once, not at every save
    EXPECT_EQ(ReadAll(dir.path / "not-a-folder"), "x");
}

// A flush that cannot take the write lock stores nothing, keeps its writes pending, and the
// next flush stores them all.
TEST(SqlitePreferencesTest, FailedFlushKeepsWritesPendingForTheNextOne) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite";
    SqlitePreferences p(file);
    p.SetInt("A", 1);
    ASSERT_TRUE(p.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, and holds it
    // until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    p.SetInt("A", 2);
    p.SetInt("B", 3);
    {
        sys::LogCapture log;
        EXPECT_FALSE(p.Flush());
        EXPECT_TRUE(log.Contains("flush failed"));
    }
    // Still A and B. Had the failed flush dropped its changes, the later flush would succeed with
    // nothing to store and A would stay 1 in the file.
    EXPECT_EQ(p.PendingCount(), 2u);
    EXPECT_EQ(p.GetInt("A"), 2);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.Flush());
    // A second store on the same file while the first is still open: it can read only what was
    // committed, not the first one's memory.
    SqlitePreferences again(file);
    EXPECT_EQ(again.GetInt("A"), 2);
    EXPECT_EQ(again.GetInt("B"), 3);
}
