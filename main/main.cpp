// The runemarch executable: picks the backends, wires the platform and runs the frame loop.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/GameBoot.h"
#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/analytics/AppEvents.h"
#include "platform/analytics/Attribution.h"
#include "platform/analytics/DesktopAppEvents.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetPump.h"
#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/store/LocalStore.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlInput.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "platform/system/ProcessStats.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

namespace fs = std::filesystem;
using namespace runemarch::platform;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 2;
constexpr int kExitDataInUse = 3;
// The last save at exit may wait this long for another program's lock; saves during play never wait.
constexpr int kExitFlushWaitMs = 2000;
constexpr long kMaxFrames = 100000000;
constexpr long kDefaultScreenshotFrames = 10;

// Frames per second of a counted run without a window, and of a window whose display gives none.
constexpr int kFixedStepRate = 60;
constexpr long kTrimFramesAfterLoad = 5;
constexpr long kTrimEveryFrames = 600;
constexpr double kSlowFrameMs = 16.0;

std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

void PrintHelp() {
    std::puts(
        "runemarch - a collectible card battler\n"
        "\n"
        "Usage: runemarch [options]\n"
        "  --headless        run without a window (nothing is shown)\n"
        "  --frames N        stop after N frames\n"
        "  --screenshot FILE render frame N (--frames, default 10) off-screen to a PNG and exit;\n"
        "                    needs no display\n"
        "  --data-dir DIR    where the profile lives (default $XDG_DATA_HOME/runemarch,\n"
        "                    else ~/.local/share/runemarch); made when missing. One copy of\n"
        "                    the game at a time may use it (exit code 3 otherwise)\n"
        "  --log-slow-frames log every frame whose game step and drawing took over 16 ms\n"
        "  --help            this text");
}

struct Options {
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    std::string dataDir;
    bool logSlowFrames = false;
};

// A whole decimal count from 0 to kMaxFrames; anything else is refused.
bool ParseCount(const char* text, long& out) {
    if (!text || !*text) return false;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > kMaxFrames) return false;
    }
    out = v;
    return true;
}

// -1 to go on, else the exit code.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "runemarch: %s needs %s (see --help)\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log-slow-frames") {
            o.logSlowFrames = true;
        } else if (a == "--frames") {
            const char* v = value("a number");
            if (!v) return kExitUsage;
            if (!ParseCount(v, o.frames)) {
                std::fprintf(stderr, "runemarch: --frames takes a whole number from 0 to %ld, not \"%s\"\n",
                             kMaxFrames, v);
                return kExitUsage;
            }
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return kExitUsage;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            const char* v = value("a directory");
            if (!v) return kExitUsage;
            o.dataDir = v;
        } else {
            std::fprintf(stderr, "runemarch: unknown option %s (see --help)\n", a.c_str());
            return kExitUsage;
        }
    }
    return -1;
}

fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "runemarch";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "runemarch";
    return fs::current_path() / ".runemarch";
}

// The refresh rate of the display showing the window (60 when it tells none).
int DisplayRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return kFixedStepRate;
    return std::clamp(mode.refresh_rate, 30, 360);
}

std::string FindSpriteBundle(const char* argv0) {
    std::error_code ec;
#ifdef RUNEMARCH_SPRITE_BUNDLE
    if (fs::exists(RUNEMARCH_SPRITE_BUNDLE, ec)) return RUNEMARCH_SPRITE_BUNDLE;
#endif
    // Beside the executable, as a build tree lays it out.
    fs::path exe = fs::absolute(argv0, ec).parent_path() / "generated" / "sprite_storage";
    if (fs::exists(exe, ec)) return exe.string();
    return {};
}

// The sprite bundle, opened once: the layouts' pictures and the game's sprite storage share it.
// Null when the build made none or it cannot be read (the reader logs why): the game then runs
// in plain colours. The file is read on a worker (the returned future); the rest runs here.
std::future<std::shared_ptr<assets::AssetBundle>> OpenSpriteBundle(const char* argv0) {
    std::string path = FindSpriteBundle(argv0);
    if (path.empty()) {
        system::LogWarning("No sprite bundle found: pictures show as plain colours");
        return std::async(std::launch::deferred, [] { return std::shared_ptr<assets::AssetBundle>(); });
    }
    runemarch::SpriteStorage::SetBundlePath(path);
    return std::async(std::launch::async, [path] { return assets::AssetBundle::LoadFromFile(path); });
}

// Start-up phases for the "First frame shown" line: milliseconds since the process started.
struct StartUpStamps {
    std::chrono::steady_clock::time_point mainAt = std::chrono::steady_clock::now();
    double main = system::MsSinceProcessStart();  // the libraries loaded, static set-up done
    double window = 0;                            // the window and its renderer open
    double boot = 0;                              // the start scene built
    double Now() const {
        return main + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainAt).count();
    }
};

}  // namespace

int main(int argc, char** argv) {
    StartUpStamps stamps;
    Options opt;
    if (int code = ParseArgs(argc, argv, opt); code >= 0) return code;
    bool offscreen = opt.headless || !opt.screenshot.empty();
    if (!opt.screenshot.empty() && opt.frames < 0) opt.frames = kDefaultScreenshotFrames;

    // Player data.
    fs::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : fs::path(opt.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "runemarch: cannot use the data directory %s: %s\n", dataDir.string().c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return 1;
    }

    // One copy per profile: a second would write over the first's progress.
    std::string lockError;
    std::unique_ptr<prefs::DataDirLock> dataLock = prefs::DataDirLock::Acquire(dataDir, &lockError);
    if (!dataLock) {
        std::fprintf(stderr, "runemarch: %s\n", lockError.c_str());
        if (!offscreen)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Runemarch", ("The game cannot start: " + lockError).c_str(),
                                     nullptr);
        return kExitDataInUse;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The sprite bundle is read and checked on a worker while the window opens (the window's
    // renderer spends most of its start waiting on the display).
    std::future<std::shared_ptr<assets::AssetBundle>> bundleReading = OpenSpriteBundle(argv[0]);

    // Fonts first: text measurement is needed by the first layout pass.
    render::FontLibrary fonts;
    render::TtfFontMetrics metrics(fonts);
    if (fonts.ok()) ui::FontMetrics::Install(&metrics);

    // The window, unless running without one.
    std::unique_ptr<render::SdlWindowBackend> window;
    std::unique_ptr<render::NullBackend> nullBackend;
    render::RenderBackend* backend = nullptr;
    if (!offscreen) {
        window = std::make_unique<render::SdlWindowBackend>("Runemarch", render::SdlWindowBackend::kDefaultWidth,
                                                            render::SdlWindowBackend::kDefaultHeight, &fonts);
        if (!window->ok()) {
            std::fprintf(stderr,
                         "runemarch: no display could be opened (%s).\n"
                         "Run with --headless to play without a window, or --screenshot FILE to render a frame "
                         "to a PNG.\n",
                         window->error().c_str());
            ui::FontMetrics::Install(nullptr);
            return kExitNoDisplay;
        }
        ui::Screen::Set(window->width(), window->height());
        backend = window.get();
        stamps.window = stamps.Now();
    } else {
        ui::Screen::Reset();
        nullBackend = std::make_unique<render::NullBackend>(ui::Screen::width(), ui::Screen::height());
        backend = nullBackend.get();
    }

    // Services, which outlive the engine so every OnDestroy still finds them. Sound is heard only
    // in a window run; without one a silent device still knows every clip's length, so the game's
    // timing is the same. In a window the sound device opens after the first frame is shown.
    std::unique_ptr<audio::AudioDevice> audioDevice;
    audio::DeferredAudioDevice* lateAudio = nullptr;
    if (offscreen) {
        audioDevice = std::make_unique<audio::RecordingAudioDevice>(false);
    } else {
        auto late = std::make_unique<audio::DeferredAudioDevice>([] { return std::make_unique<audio::SdlAudioDevice>(); });
        lateAudio = late.get();
        audioDevice = std::move(late);
    }
    audio::AudioDevice::SetCurrent(audioDevice.get());
    analytics::DesktopAppEvents appEvents(dataDir);
    analytics::AppEventsService::SetCurrent(&appEvents);
    // Install attribution on the desktop: conversion data from a file in the data folder, if any.
    analytics::DesktopAttribution attribution(dataDir);
    analytics::AttributionService::SetCurrent(&attribution);
    // Reminders wait in the data folder; those due while the game runs are shown on the desktop.
    runemarch::platform::notify::DesktopNotifications reminders(dataDir);
    runemarch::platform::notify::NotificationService::SetCurrent(&reminders);
    // The desktop store: the gem packs as the phone's store lists them, priced in euros; what was
    // paid and not yet granted waits in the data folder.
    store::LocalStore localStore({dataDir / "store_purchases.json", "GooglePlay", "EUR",
                                  {{"pile_of_gems", "\u20AC 0,99", "Pile of gems"},
                                   {"sack_of_gems", "\u20AC 2,99", "Sack of gems"},
                                   {"bag_of_gems", "\u20AC 8,99", "Bag of gems"},
                                   {"box_of_gems", "\u20AC 17,99", "Box of gems"},
                                   {"chest_of_gems", "\u20AC 44,99", "Chest of gems"},
                                   {"wagon_of_gems", "\u20AC 89,99", "Wagon of gems"}},
                                  20});
    store::StoreService::SetCurrent(&localStore);
    // Debug builds offer the store's failure switches as debug options (DebugOptions::Register).
    std::shared_ptr<assets::AssetBundle> bundle = bundleReading.get();
    assets::BundleSpriteLookup sprites(bundle);
    ui::AssetLinks::sprites = &sprites;
    // The configuration loader's bundle step hands the game the bundle already open.
    runemarch::DataHooks::openSpriteBundle = [bundle] { runemarch::SpriteStorage::Setup(bundle); };

    int code = 0;
    long frame = 0;
    {
        engine::Engine engine;
        tween::TweenManager::Install(engine);
        net::InstallNetPump(engine);
        store::InstallStorePump(engine);
        runemarch::platform::notify::InstallNotificationPump(engine, reminders);
        assets::Install(engine);
        auto fileStore = std::make_unique<prefs::SqlitePreferences>(dataDir / "prefs.sqlite");
        prefs::SqlitePreferences* profileFile = fileStore.get();
        prefs::Preferences::SetCurrent(std::move(fileStore));

        system::Application::SetQuitHandler([&engine] { engine.RequestQuit(); });
        system::Application::SetFrameRateHandler([&engine](int fps) { engine.SetTargetFrameRate(fps > 0 ? fps : 60); });
        engine.applicationQuit.Add([] { prefs::Preferences::Flush(); });
        engine.applicationPause.Add([](bool paused) {
            system::LogInfo(paused ? "Application paused" : "Application resumed");
            if (paused) prefs::Preferences::Flush();  // the game may be closed from the background
        });

        render::SdlPointerSource pointer;
        ui::UiSystem uiSystem(engine, &pointer);
        render::SdlEventPump events(engine, pointer);
        if (window) events.SetWindowId(window->windowId());
        render::RenderSystem renderer(engine, backend);
        // Freed memory goes back to the system a few frames after each scene change (once its
        // pictures are uploaded and their pixels dropped) and then every ten seconds, when
        // pictures no screen draws any more have been let go.
        long trimAtFrame = -1;
        engine.sceneLoaded.Add([&trimAtFrame, &frame](int) { trimAtFrame = frame + kTrimFramesAfterLoad; });

        // The start scene: the shell, the brand intro and the loading of the game data.
        if (!runemarch::BootGame(engine)) {
            std::fprintf(stderr, "runemarch: the start scene could not be loaded (see the log above)\n");
            code = 1;
        }

        stamps.boot = stamps.Now();
        using Clock = std::chrono::steady_clock;
        bool fixedStep = offscreen && opt.frames >= 0;  // a bounded run without a window: as fast as it goes
        // The game asks for as many frames as it can get; the display's refresh bounds them.
        const int fpsCap = window ? DisplayRefreshRate(window->window()) : kFixedStepRate;
        // The first frame goes at once, as one frame's time.
        auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fpsCap));
        while (code == 0 && !engine.quitRequested()) {
            if (opt.frames >= 0 && frame >= opt.frames) break;
            if (g_interrupted) {
                engine.RequestQuit();
                break;
            }
            int fps = std::min(engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kFixedStepRate, fpsCap);
            // A counted frame without a window is always 1/60 s of game time, whatever rate the
            // game asks for, so "--frames N" reaches the same moment of the game every time.
            double dt = 1.0 / kFixedStepRate;
            if (!fixedStep) {
                auto now = Clock::now();
                auto target = last + std::chrono::duration<double>(1.0 / fps);
                if (now < target) {
                    std::this_thread::sleep_until(target);
                    now = Clock::now();
                }
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
            }
            if (window) events.Pump();
            if (engine.quitRequested()) break;
            const auto tickStart = Clock::now();
            {
                // One frame's writes reach the disk in one flush at its end: a payment made by a tap
                // and what the same frame stores after it (the item bought, the guide's lesson
                // marked done) survive a kill together or not at all.
                prefs::Preferences::Transaction frameWrites;
                engine.Tick(dt);
            }
            ++frame;
            if (opt.logSlowFrames) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - tickStart).count();
                if (ms > kSlowFrameMs) {
                    char line[96];
                    std::snprintf(line, sizeof line, "Frame %ld took %.1f ms", frame, ms);
                    system::LogInfo(line);
                }
            }
            if (window && (frame == trimAtFrame || frame % kTrimEveryFrames == 0)) system::ReturnFreedMemory();
            if (frame == 1 && window) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "First frame shown %.0f ms after the start (main %.0f, window open %.0f, start scene "
                              "built %.0f)",
                              stamps.Now(), stamps.main, stamps.window, stamps.boot);
                system::LogInfo(line);
                // The slow services start now that the player sees the game.
                if (lateAudio) lateAudio->Open();
                last = Clock::now();
            }
        }

        if (code == 0 && !opt.screenshot.empty()) {
            render::OffscreenBackend shot(ui::Screen::width(), ui::Screen::height(), &fonts);
            std::string error;
            if (!shot.ok()) {
                std::fprintf(stderr, "runemarch: %s\n", shot.error().c_str());
                code = 1;
            } else {
                shot.Present(renderer.lastList());
                if (!shot.SavePng(opt.screenshot, &error)) {
                    std::fprintf(stderr, "runemarch: %s\n", error.c_str());
                    code = 1;
                } else {
                    system::LogInfo("Screenshot of frame " + std::to_string(frame) + " written to " + opt.screenshot);
                }
            }
        }
        profileFile->SetFlushWait(kExitFlushWaitMs);  // no frame left to stall
        if (!engine.quitRequested()) engine.RequestQuit();  // every quit path saves the same way
        prefs::Preferences::Flush();
        // Loads still in flight would complete into a scene that is going away.
        assets::TextureLoader::Shared().Reset();
    }

    // The engine and its objects are gone: now the services and links.
    runemarch::DataHooks::Reset();
    ui::AssetLinks::Reset();
    analytics::AppEventsService::SetCurrent(nullptr);
    analytics::AttributionService::SetCurrent(nullptr);
    runemarch::platform::notify::NotificationService::SetCurrent(nullptr);
    appEvents.Flush();
    audio::AudioDevice::SetCurrent(nullptr);
    system::Application::Reset();
    prefs::Preferences::Reset();
    ui::FontMetrics::Install(nullptr);
    return code;
}
