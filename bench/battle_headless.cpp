// One whole battle of a mid-campaign level, headless: the real game booted from a fresh profile,
// the battle scene of layout mode 3, the player's side played by the test driver through card
// taps, the computer's side by the game, every frame a fixed 1/60 s. Reports game seconds
// simulated per wall second and the cost of the busiest frame.
//
// With RUNEMARCH_BATTLE_CHECK=FILE set, the first battle also writes to FILE its battle trace and,
// for every frame, a digest of what the frame would show (the draw list, built at the render
// step): two builds that write the same file play the same battle and show the same pictures.
// The check's own costs make that battle's timings meaningless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTrace.h"
#include "data/AssetsManager.h"
#include "battle/GameController.h"
#include "data/PlayerData.h"
#include "platform/assets/Texture.h"
#include "platform/render/DrawListBuilder.h"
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

// FNV-1a over the bytes of what a frame draws.
struct FrameDigest {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

uint64_t DigestDrawList(const runemarch::platform::render::DrawList& list) {
    FrameDigest d;
    d.Add(list.size());
    for (const auto& c : list.commands()) {
        d.Add(static_cast<int>(c.kind));
        d.Add(c.texture ? c.texture->name() : std::string("-"));
        for (const auto& v : c.vertices) {
            d.Add(v.position.x), d.Add(v.position.y), d.Add(v.uv.x), d.Add(v.uv.y);
            d.Add(v.color.r), d.Add(v.color.g), d.Add(v.color.b), d.Add(v.color.a);
        }
        d.Add(static_cast<int>(c.effect.kind)), d.Add(c.effect.amount);
        for (const auto& clip : c.clips) d.Add(clip.rect.x0), d.Add(clip.rect.y0), d.Add(clip.rect.x1), d.Add(clip.rect.y1), d.Add(clip.inverse);
        d.Add(c.text), d.Add(c.font), d.Add(c.pixelSize), d.Add(c.bold), d.Add(c.italic);
    }
    return d.value;
}

int64_t CountObjects(runemarch::platform::engine::GameObject* o) {
    int64_t n = 1;
    for (int i = 0; i < o->childCount(); ++i) n += CountObjects(o->GetChild(i));
    return n;
}

// A fresh profile booted to the first battle, its deck raised, then the measured level's battle;
// null (the benchmark told why) when either fails.
std::unique_ptr<HeadlessGame> SetUpBattle(benchmark::State& state) {
    auto headless = std::make_unique<HeadlessGame>(4242);
    if (!headless->BootToFirstBattle()) {
        state.SkipWithError(headless->error().c_str());
        return nullptr;
    }
    StrengthenDeck();
    if (!headless->EnterBattle(kEpisode, kLevel)) {
        state.SkipWithError(headless->error().c_str());
        return nullptr;
    }
    return headless;
}

void BM_HeadlessBattle(benchmark::State& state) {
    runemarch::platform::system::SetLogSink([](runemarch::platform::system::LogLevel, std::string_view) {});
    double gameSeconds = 0, wallSeconds = 0, busiest = 0;
    int64_t frames = 0, moves = 0, victories = 0, objects = 0, busiestFrame = 0;
    const char* checkFile = std::getenv("RUNEMARCH_BATTLE_CHECK");
    bool check = checkFile && *checkFile;
    for (auto _ : state) {
        state.PauseTiming();
        auto headless = SetUpBattle(state);
        if (!headless) break;
        auto& engine = headless->game().engine();
        const double start = engine.time();
        objects = 0;
        for (auto* root : engine.RootObjects()) objects += CountObjects(root);
        std::vector<std::string> frameDigests;
        uint64_t checkToken = 0;
        if (check) {
            runemarch::BattleTrace::Clear();
            runemarch::BattleTrace::SetEnabled(true);
            checkToken = engine.AddPhaseHandler(runemarch::platform::engine::Phase::Render, [&] {
                frameDigests.push_back(std::to_string(engine.frameCount()) + " " +
                                       std::to_string(DigestDrawList(runemarch::platform::render::BuildDrawList())));
            });
        }
        state.ResumeTiming();
        const BattleDriver::Outcome outcome = headless->driver().PlayToEnd(3600.0);
        state.PauseTiming();
        if (check) {
            engine.RemovePhaseHandler(checkToken);
            std::ofstream out(checkFile);
            out << runemarch::BattleTrace::ToText();
            for (const auto& line : frameDigests) out << "draw " << line << "\n";
            runemarch::BattleTrace::SetEnabled(false);
            runemarch::BattleTrace::Clear();
            check = false;
        }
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

// The battle's first frame alone: the set-up that makes both decks' cards and the opening deal.
// Out of line, so that `valgrind --tool=callgrind --toggle-collect='*StepBattleFirstFrame*'`
// counts these frames and nothing else.
[[gnu::noinline]] void StepBattleFirstFrame(HeadlessGame& headless) { headless.game().Step(); }

// Times the first frame of the battle that `setUp` leaves loaded, once an iteration, and reports
// the fastest, median and slowest.
template <class SetUp>
void TimeFirstFrames(benchmark::State& state, SetUp setUp) {
    runemarch::platform::system::SetLogSink([](runemarch::platform::system::LogLevel, std::string_view) {});
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HeadlessGame> headless = setUp();
        if (!headless) break;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        StepBattleFirstFrame(*headless);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        headless.reset();
        state.ResumeTiming();
    }
    runemarch::platform::system::SetLogSink(nullptr);
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["first_frame_min_ms"] = frames.front() * 1000.0;
    state.counters["first_frame_median_ms"] = frames[frames.size() / 2] * 1000.0;
    state.counters["first_frame_max_ms"] = frames.back() * 1000.0;
}

void BM_BattleFirstFrame(benchmark::State& state) {
    TimeFirstFrames(state, [&state] { return SetUpBattle(state); });
}
BENCHMARK(BM_BattleFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first frame of a session's first battle: a fresh profile boots into its first battle, so
// nothing of the battle has been built in this engine before (its templates copy what the scene's
// load prepared).
void BM_SessionFirstBattleFirstFrame(benchmark::State& state) {
    TimeFirstFrames(state, [&state]() -> std::unique_ptr<HeadlessGame> {
        auto headless = std::make_unique<HeadlessGame>(4242);
        if (!headless->BootToFirstBattleScene()) {
            state.SkipWithError(headless->error().c_str());
            return nullptr;
        }
        // In the game the brand intro's two seconds let the start-up's atlas decodes finish on
        // their workers (AssetsManager::PrefetchAtlases); here frames run back to back, so they
        // are waited for first.
        runemarch::AssetsManager::GameIcons();
        runemarch::AssetsManager::Summons();
        runemarch::AssetsManager::ResourcesIcons();
        return headless;
    });
}
BENCHMARK(BM_SessionFirstBattleFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
