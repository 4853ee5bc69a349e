// runemarch-player: the scripted player on the real game, headless.
//
//   runemarch-player [--episodes N] [--seed S] [--data-dir DIR] [--report FILE.json]
//                    [--plot FILE.svg] [--shots DIR] [--skip-tutorial] [--quiet]
//
// Without --data-dir the profile lives in memory (a fresh one every run); with it the profile
// is the game's own file store in DIR (prefs.sqlite), so a run can be killed and resumed: the
// crash loop does that. Exit status 0 when the episodes asked for were finished, 1 when the
// player was stuck (the report says where), 2 for bad arguments. RUNEMARCH_PLAYER_DEBUG=1 also
// logs why it passed on a choice (a recipe it could not pay for).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiCommon.h"
#include "tools/player/ScriptedPlayer.h"

namespace fs = std::filesystem;
using namespace runemarch;

int main(int argc, char** argv) {
    player::Options options;
    uint64_t seed = 12345;
    std::string dataDir, reportPath, plotPath;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "runemarch-player: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--episodes") options.episodes = std::atoi(value("a number").c_str());
        else if (a == "--seed") seed = std::strtoull(value("a number").c_str(), nullptr, 10);
        else if (a == "--data-dir") dataDir = value("a folder");
        else if (a == "--report") reportPath = value("a file");
        else if (a == "--plot") plotPath = value("a file");
        else if (a == "--shots") options.shotsFolder = value("a folder");
        else if (a == "--quiet") quiet = true;
        else if (a == "--skip-tutorial") options.skipTutorial = true;
        else {
            std::fprintf(stderr,
                         "usage: runemarch-player [--episodes N] [--seed S] [--data-dir DIR] [--report FILE.json] "
                         "[--plot FILE.svg] [--shots DIR] [--skip-tutorial] [--quiet]\n");
            return 2;
        }
    }
    if (options.episodes < 1) options.episodes = 1;
    options.onProgress = [quiet](const std::string& line) {
        if (!quiet) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };

    player::ScriptedPlayer::Result result;
    {
        test::HeadlessGame game(seed);
        if (!dataDir.empty()) {
            std::error_code ec;
            fs::create_directories(dataDir, ec);
            platform::prefs::Preferences::SetCurrent(
                std::make_unique<platform::prefs::SqlitePreferences>(fs::path(dataDir) / "prefs.sqlite"));
        }
        // The game's own pictures, so the screenshots show what a player sees.
        platform::render::FontLibrary fonts;
        platform::render::TtfFontMetrics metrics(fonts);
        platform::ui::FontMetrics::Install(&metrics);
        platform::assets::BundleSpriteLookup sprites;
        std::unique_ptr<platform::render::OffscreenBackend> shot;
        std::shared_ptr<platform::assets::AssetBundle> bundle;
        if (!options.shotsFolder.empty()) {
            std::error_code ec;
            fs::create_directories(options.shotsFolder, ec);
            bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
            sprites.SetBundle(bundle);
            platform::ui::AssetLinks::sprites = &sprites;
            DataHooks::openSpriteBundle = [bundle] { SpriteStorage::Setup(bundle); };
            shot = std::make_unique<platform::render::OffscreenBackend>(540, 960, &fonts);
        }
        // Pictures arrive as in the game: the loader's results are handed over each frame.
        platform::assets::Install(game.game().engine());
        player::ScriptedPlayer player(game, options);
        if (shot)
            player.shotHook = [&shot](const std::string& path) {
                shot->Present(platform::render::BuildDrawList());
                shot->SavePng(path);
            };
        result = player.Run();
        for (const std::string& file : {reportPath, plotPath}) {
            std::error_code ec;
            if (!file.empty() && fs::path(file).has_parent_path()) fs::create_directories(fs::path(file).parent_path(), ec);
        }
        if (!reportPath.empty() && !player.WriteReport(reportPath))
            std::fprintf(stderr, "runemarch-player: cannot write %s\n", reportPath.c_str());
        if (!plotPath.empty() && !player.WritePlot(plotPath))
            std::fprintf(stderr, "runemarch-player: cannot write %s\n", plotPath.c_str());
        platform::prefs::Preferences::Flush();
        platform::assets::TextureLoader::Shared().Reset();
        platform::ui::FontMetrics::Install(nullptr);
        DataHooks::Reset();
    }
    std::printf("%s: %d levels won, %d battles lost, %.0f game minutes, %d items cast, %d stamina refills bought%s%s\n",
                result.finished ? "finished" : "stopped", result.levelsWon, result.battlesLost,
                result.gameSeconds / 60.0, result.itemsCast, result.staminaBought,
                result.problem.empty() ? "" : ": ", result.problem.c_str());
    return result.finished ? 0 : 1;
}
