// Cost of the shell save that runs on every one-second tick of the game clock (level progress,
// new-card marks, the clock's timers, then one flush) with a grown profile on the real
// preferences file: time per save and what each save hands to the store.
//   BM_TickSaveChanged   - a tick in which one level record and the stamina timer moved
//   BM_TickSaveUnchanged - a tick in which nothing changed (nothing should be written)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/CampaignData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/ShellHooks.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {
namespace fs = std::filesystem;
using namespace runemarch;
using platform::prefs::PreferencesStore;
using RT = GameSetting::ResourceType;

// Passes everything to the file store and counts what the save writes.
class CountingStore final : public PreferencesStore {
public:
    explicit CountingStore(fs::path file) : inner(std::move(file)) {}
    platform::prefs::SqlitePreferences inner;
    // Running totals that are not reset; Report works with differences. An integer counts as four
    // bytes plus its key, a delete as its key alone, and DeleteAll as one write with no bytes.
    int64_t bytes = 0, writes = 0;
    int32_t GetInt(std::string_view k, int32_t d) const override { return inner.GetInt(k, d); }
    // Counted per call before forwarding, so storing a value equal to the old one still shows up
    // as a write.
    void SetInt(std::string_view k, int32_t v) override { bytes += k.size() + 4; ++writes; inner.SetInt(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override { return inner.GetString(k, d); }
    void SetString(std::string_view k, std::string_view v) override {
        bytes += k.size() + v.size();
        ++writes;
        inner.SetString(k, v);
    }
    bool HasKey(std::string_view k) const override { return inner.HasKey(k); }
    void DeleteKey(std::string_view k) override { bytes += k.size(); ++writes; inner.DeleteKey(k); }
    void DeleteAll() override { ++writes; inner.DeleteAll(); }
    // Not counted: the totals show what the save hands over, not what reaches the disk.
    bool Flush() override { return inner.Flush(); }
};

// A grown profile: 300 cards, five full decks, 240 level records, 40 new marks, two timers and
// a crafting queue of five entries.
struct FullProfile {
    fs::path dir;
    // Borrowed: Preferences takes ownership in the constructor, so the pointer is valid only until
    // the destructor resets Preferences.
    CountingStore* store = nullptr;
    std::unique_ptr<platform::engine::Engine> engine;
    TimersController* timers = nullptr;
    // Owns the items that the raw pointers in `items` refer to; both stay members because
    // GameSetting is given the address of `items`.
    std::vector<std::unique_ptr<ItemAttack>> itemStore;
    std::vector<ItemData*> items;

    FullProfile() {
        // The process id keeps simultaneous runs apart, and leftovers under the same name are
        // removed first.
        dir = fs::temp_directory_path() / ("rm_bench_profile_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto s = std::make_unique<CountingStore>(dir / "prefs.sqlite");
        // Taken before the move below, which leaves `s` empty.
        store = s.get();
        platform::prefs::Preferences::SetCurrent(std::move(s));
        engine = std::make_unique<platform::engine::Engine>();
        timers = engine->CreateObject("App")->AddComponent<TimersController>();
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_unique<ItemAttack>();
            item->itemName = "Item" + std::to_string(i);
            item->productionTime = 600;
            items.push_back(item.get());
            itemStore.push_back(std::move(item));
        }
        GameSetting::SetItemsData(&items);

        PlayerData::Reset();
        for (int i = 0; i < 300; ++i) {
            // Sixty names with five copies each: i = 0 gives Card0.1, i = 61 gives Card1.2 and i =
            // 299 gives Card59.5, so all 300 keys differ.
            const std::string name = "Card" + std::to_string(i % 60);
            const int copy = i / 60 + 1;
            PlayerData::playerCardsDictionary().Insert(
                name + "." + std::to_string(copy),
                std::make_shared<DeckCard>(name, copy, 7, GameSetting::RarityType::R3, GameSetting::GroupTypes::Friend, 40));
        }
        for (int d = 0; d < 5; ++d) {
            std::vector<std::string> ids;
            // Decks share no card: deck 0 takes Card1.1 to Card8.1 and deck 4 takes Card33.1 to
            // Card40.1, while the heroes are Card0.1 to Card0.5.
            for (int u = 0; u < 8; ++u) ids.push_back("Card" + std::to_string(d * 8 + u + 1) + ".1");
            PlayerData::SetDeck("Card0." + std::to_string(d + 1), ids, d);
        }
        // 239 equal records plus the different last one make 240, the range that
        // BM_TickSaveChanged cycles through.
        PlayerData::levelsProgress().assign(239, PlayerData::LevelProgress(2, 3));
        PlayerData::levelsProgress().emplace_back(1, 0);
        // Marks Card0.5 to Card39.5, which are among the cards inserted above.
        for (int i = 0; i < 40; ++i) PlayerData::newCardsIds().push_back("Card" + std::to_string(i) + ".5");
        PlayerData::playerResources()[0] = 12345;
        timers->gameDateTime = GameDate::DeviceNow();
        timers->AddResource(RT::Stamina);
        timers->AddResource(RT::FreeSummonChip);
        for (int i = 0; i < 5; ++i) timers->AddCraftItem("Item" + std::to_string(i), 3);
        // Stores the whole profile once here, so the timed saves start from a profile that is
        // already written.
        PlayerData::SaveAll();
        ShellHooks::Save();
    }
    ~FullProfile() {
        // The engine goes first, while the data its components use still exists; the directory
        // goes last, after Preferences has let go of the store.
        engine.reset();
        TimersController::ResetStatics();
        PlayerData::Reset();
        GameSetting::Reset();
        platform::prefs::Preferences::Reset();
        fs::remove_all(dir);
    }
};

// Turns the totals into averages per save. With writes going from 500 to 520 over 10 iterations,
// writes_per_save is 2.
void Report(benchmark::State& state, const CountingStore& store, int64_t bytes0, int64_t writes0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes_per_save"] = static_cast<double>(store.bytes - bytes0) / n;
    state.counters["writes_per_save"] = static_cast<double>(store.writes - writes0) / n;
}

void BM_TickSaveChanged(benchmark::State& state) {
    FullProfile p;
    // Read after the profile is built, so the set-up writes are left out of the averages.
    const int64_t bytes0 = p.store->bytes, writes0 = p.store->writes;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Moves to another level each round, from 1 up to 239 and then 0, so the index stays
        // within the 240 records.
        PlayerData::OnLevelStarted(round % 240);
        // Shifts the start by one second each round, so the timer differs from the one saved
        // before.
        p.timers->resourcesItemData[0].TimeStart = p.timers->resourcesItemData[0].TimeStart + TimeSpan::FromSeconds(1);
        ShellHooks::Save();
    }
    Report(state, *p.store, bytes0, writes0);
}
BENCHMARK(BM_TickSaveChanged)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TickSaveUnchanged(benchmark::State& state) {
    FullProfile p;
    const int64_t bytes0 = p.store->bytes, writes0 = p.store->writes;
    for (auto _ : state) ShellHooks::Save();
    Report(state, *p.store, bytes0, writes0);
}
BENCHMARK(BM_TickSaveUnchanged)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
