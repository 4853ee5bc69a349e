// The menu as a player's device runs it: the real start scene, brand intro, configuration, sprite
// bundle, fonts and menu scene, wired as the executable wires them for a run without a window
// (the draw list is built every frame and handed to a backend that shows nothing).
//
//   BM_MenuSteadyFrame   one frame of the menu once its intro is over and nothing is touched:
//                        the whole Engine::Tick (logic, tweens, layout, draw-list build)
//   BM_StartUpToMenu     from an empty engine to the first frame of the settled menu: boot, the
//                        brand intro's frames and the scene change, at 1/60 s a frame
//   BM_MenuFrames        exactly RUNEMARCH_MENU_FRAMES steady frames (default 100) after one boot,
//                        for instruction counts under callgrind (see README.md)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/analytics/AppEvents.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetPump.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Fonts.h"
#include "platform/render/RenderSystem.h"
#include "platform/system/Application.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace runemarch::platform;

constexpr double kFrame = 1.0 / 60.0;

// Shows nothing: what is measured is building the list, not drawing it.
class DiscardBackend final : public render::RenderBackend {
public:
    void Present(const render::DrawList&) override {}
    int width() const override { return 540; }
    int height() const override { return 960; }
};

// Services that outlive the engine, as in the executable.
struct Services {
    render::FontLibrary fonts;
    render::TtfFontMetrics metrics{fonts};
    DiscardBackend backend;
    audio::RecordingAudioDevice audio{false};
    analytics::RecordingAppEvents events;
    std::shared_ptr<assets::AssetBundle> bundle;
    assets::BundleSpriteLookup sprites{nullptr};

    Services() {
        if (fonts.ok()) ui::FontMetrics::Install(&metrics);
        ui::Screen::Reset();
        audio::AudioDevice::SetCurrent(&audio);
        analytics::AppEventsService::SetCurrent(&events);
        bundle = assets::AssetBundle::LoadFromFile(runemarch::SpriteStorage::BundlePath());
        sprites.SetBundle(bundle);
        ui::AssetLinks::sprites = &sprites;
        auto b = bundle;
        runemarch::DataHooks::openSpriteBundle = [b] { runemarch::SpriteStorage::Setup(b); };
        // A returning player: the start goes straight to the menu.
        prefs::Preferences::SetCurrent(std::make_unique<prefs::MemoryPreferences>());
        prefs::Preferences::SetInt("TutorialDisable", 1);
    }
    ~Services() {
        runemarch::DataHooks::Reset();
        ui::AssetLinks::Reset();
        analytics::AppEventsService::SetCurrent(nullptr);
        audio::AudioDevice::SetCurrent(nullptr);
        system::Application::Reset();
        prefs::Preferences::Reset();
        ui::FontMetrics::Install(nullptr);
    }
};

// One engine with the game booted in it.
struct Game {
    engine::Engine engine;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<render::RenderSystem> renderer;

    explicit Game(Services& s) {
        tween::TweenManager::Install(engine);
        net::InstallNetPump(engine);
        assets::Install(engine);
        ui = std::make_unique<ui::UiSystem>(engine);
        renderer = std::make_unique<render::RenderSystem>(engine, &s.backend);
        runemarch::BootGame(engine);
    }
    ~Game() { assets::TextureLoader::Shared().Reset(); }

    // Frames until the menu is in and its logo reveal is over (false if it never came).
    bool ReachMenu() {
        for (int i = 0; i < 60 * 10 && engine.activeSceneIndex() != 1; ++i) engine.Tick(kFrame);
        if (engine.activeSceneIndex() != 1) return false;
        for (int i = 0; i < 60 * 6; ++i) engine.Tick(kFrame);
        return true;
    }
};

void BM_MenuSteadyFrame(benchmark::State& state) {
    Services services;
    Game game(services);
    if (!game.ReachMenu()) {
        state.SkipWithError("the menu never came");
        return;
    }
    for (auto _ : state) game.engine.Tick(kFrame);
}
BENCHMARK(BM_MenuSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_StartUpToMenu(benchmark::State& state) {
    Services services;
    for (auto _ : state) {
        auto game = std::make_unique<Game>(services);
        int frames = 0;
        while (game->engine.activeSceneIndex() != 1 && frames < 60 * 10) {
            game->engine.Tick(kFrame);
            ++frames;
        }
        game->engine.Tick(kFrame);  // the menu's first frame
        state.counters["frames"] = frames + 1;
        state.PauseTiming();
        game.reset();  // tearing the scene down is not part of start-up
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuFrames(benchmark::State& state) {
    const char* env = std::getenv("RUNEMARCH_MENU_FRAMES");
    const int frames = env ? std::atoi(env) : 100;
    Services services;
    Game game(services);
    if (!game.ReachMenu()) {
        state.SkipWithError("the menu never came");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) game.engine.Tick(kFrame);
}
BENCHMARK(BM_MenuFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
