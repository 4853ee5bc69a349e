// Cost of one preferences flush as the game's one-second save does it: twenty changed keys
// (counters and the profile's longer texts) stored in one durable transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/SqlitePreferences.h"

namespace {
namespace fs = std::filesystem;
using runemarch::platform::prefs::SqlitePreferences;

void BM_PrefsFlush20ChangedKeys(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("rm_bench_prefs_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        SqlitePreferences prefs(dir / "prefs.sqlite");
        // A grown profile: two hundred keys already stored.
        for (int i = 0; i < 200; ++i) prefs.SetString("Key_" + std::to_string(i), std::string(64, 'a' + i % 26));
        prefs.Flush();
        const std::string cards(4000, 'c');  // about a hundred card records
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int k = 0; k < 16; ++k) prefs.SetInt("Counter_" + std::to_string(k), round + k);
            prefs.SetString("Resources", std::to_string(round) + ",150,20,0,0,1,0,0,10");
            prefs.SetString("LevelProgress", "2,1,3,1;2,0,1,1;1,0,0,0;" + std::to_string(round));
            prefs.SetString("CardsProgress", cards + std::to_string(round));
            prefs.SetString("GameDateTimers_0", "Stamina|" + std::to_string(5249999999999999999LL - round));
            if (!prefs.Flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsFlush20ChangedKeys)->UseRealTime()->Unit(benchmark::kMicrosecond);
}  // namespace
