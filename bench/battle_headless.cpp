// One whole battle of a mid-campaign level, headless: the real game booted from a fresh profile,
// the battle scene of layout mode 3, the player's side played by the test driver through card
// taps, the computer's side by the game, every frame a fixed 1/60 s. Reports game seconds
// simulated per wall second and the cost of the busiest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "battle/GameController.h"
#include "data/PlayerData.h"
#include "platform/system/Log.h"
#include "tests/support/BattleDriver.h"

using runemarch::test::BattleDriver;
using runemarch::test::HeadlessGame;

namespace {

// Episode 3 of 6, its middle level, against the starting deck raised to level 10.
constexpr int32_t kEpisode = 2;
constexpr int32_t kLevel = 5;
constexpr int32_t kDeckLevel = 10;

void StrengthenDeck() {
    using runemarch::PlayerData;
    const int32_t deck = PlayerData::SelectedDeck();
    if (auto hero = PlayerData::GetDeckHeroData(deck)) PlayerData::UpgradeCard(hero->GetPlayerDataId(), kDeckLevel, 0);
    for (const auto& c : PlayerData::GetDeckCardsData(deck))
        if (c) PlayerData::UpgradeCard(c->GetPlayerDataId(), kDeckLevel, 0);
}

int64_t CountObjects(runemarch::platform::engine::GameObject* o) {
    int64_t n = 1;
    for (int i = 0; i < o->childCount(); ++i) n += CountObjects(o->GetChild(i));
    return n;
}

void BM_HeadlessBattle(benchmark::State& state) {
    runemarch::platform::system::SetLogSink([](runemarch::platform::system::LogLevel, std::string_view) {});
    double gameSeconds = 0, wallSeconds = 0, busiest = 0;
    int64_t frames = 0, moves = 0, victories = 0, objects = 0, busiestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = std::make_unique<HeadlessGame>(4242);
        if (!headless->BootToFirstBattle()) {
            state.SkipWithError(headless->error().c_str());
            break;
        }
        StrengthenDeck();
        if (!headless->EnterBattle(kEpisode, kLevel)) {
            state.SkipWithError(headless->error().c_str());
            break;
        }
        const double start = headless->game().engine().time();
        objects = 0;
        for (auto* root : headless->game().engine().RootObjects()) objects += CountObjects(root);
        state.ResumeTiming();
        const BattleDriver::Outcome outcome = headless->driver().PlayToEnd(3600.0);
        state.PauseTiming();
        if (outcome == BattleDriver::Outcome::Stuck) {
            state.SkipWithError(headless->driver().problem().c_str());
            break;
        }
        const auto& stats = headless->driver().Stats();
        gameSeconds += headless->game().engine().time() - start;
        wallSeconds += stats.totalSeconds;
        if (stats.maxSeconds > busiest) {
            busiest = stats.maxSeconds;
            busiestFrame = stats.busiestFrame;
        }
        frames += stats.frames;
        moves += headless->driver().Moves();
        victories += outcome == BattleDriver::Outcome::Victory ? 1 : 0;
        headless.reset();
        state.ResumeTiming();
    }
    runemarch::platform::system::SetLogSink(nullptr);
    if (wallSeconds <= 0) return;
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["busiest_frame_ms"] = busiest * 1000.0;
    state.counters["mean_frame_us"] = wallSeconds / static_cast<double>(frames) * 1e6;
    state.counters["game_s_per_battle"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["player_moves"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
    state.counters["victories"] = static_cast<double>(victories);
    state.counters["busiest_frame_index"] = static_cast<double>(busiestFrame);
    state.counters["objects_at_start"] = static_cast<double>(objects);
}
BENCHMARK(BM_HeadlessBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
