// The start-up road as the player sees it: the real start scene, the first battle's stand-in and
// the menu, each rendered off-screen the way `--screenshot` does and probed at a few pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
using platform::prefs::Preferences;

// The shell fixture on the player's default window (540 x 960), with the game's fonts and the
// sprite bundle the build packed, installed as the executable installs them.
class StartUpScreenshotTest : public ShellFixture {
protected:
    StartUpScreenshotTest() : metrics(fonts), shot(540, 960, &fonts) {
        platform::ui::Screen::Set(540, 960);
        SoundManager::SetClipsFolder(RUNEMARCH_SOUNDS_DIR);
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        sprites.SetBundle(bundle);
        platform::ui::AssetLinks::sprites = &sprites;
        DataHooks::openSpriteBundle = [bundle] { SpriteStorage::Setup(bundle); };
    }
    ~StartUpScreenshotTest() override {
        platform::ui::AssetLinks::sprites = nullptr;
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
    }

    // Renders the current frame off-screen.
    void Shoot(const char* name) {
        shot.Present(render::BuildDrawList());
        ASSERT_TRUE(shot.ok()) << shot.error();
        // RUNEMARCH_SHOTS=folder keeps the pictures for a look.
        if (const char* folder = std::getenv("RUNEMARCH_SHOTS"))
            shot.SavePng(std::string(folder) + "/" + name + ".png");
    }
    // The pixel's colour as 0xRRGGBB within a small tolerance per channel.
    ::testing::AssertionResult Near(int x, int y, uint32_t rgb, int tolerance = 4) const {
        uint32_t got = shot.PixelAt(x, y);
        for (int shift : {24, 16, 8}) {
            int a = int((got >> shift) & 0xFF), b = int((rgb >> (shift - 8)) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                char text[64];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06X, not #%06X", x, y, got >> 8, rgb);
                return ::testing::AssertionFailure() << text;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The menu once its own logo reveal is over: the backdrop, the campaign button and the
    // bottom bar.
    void ExpectMenu(const char* name) {
        game.AdvanceSeconds(5.0);
        Shoot(name);
        EXPECT_TRUE(Near(20, 700, 0x1F3A4F)) << "backdrop";
        EXPECT_TRUE(Near(270, 405, 0xC9A23A)) << "campaign button";
        EXPECT_TRUE(Near(20, 880, 0x1B2238)) << "bottom bar";
    }

    render::FontLibrary fonts;
    render::TtfFontMetrics metrics;
    render::OffscreenBackend shot;
    platform::assets::BundleSpriteLookup sprites;
};

constexpr uint32_t kStartBackdrop = 0x10182A;
constexpr uint32_t kEmblemGold = 0xD9B35A;
constexpr uint32_t kEmblemBlue = 0x27336B;

TEST_F(StartUpScreenshotTest, FreshProfileSeesTheIntroThenTheFirstBattleThenTheMenu) {
    ASSERT_TRUE(BootGame(engine()));
    // Before the intro begins the logo is not drawn at all.
    game.Step();
    Shoot("start_0");
    EXPECT_TRUE(Near(20, 20, kStartBackdrop));
    EXPECT_TRUE(Near(180, 380, kStartBackdrop));
    EXPECT_TRUE(Near(270, 380, kStartBackdrop));
    // Half way in, the whole mark (frame, field and title alike) is half faded.
    game.AdvanceSeconds(0.7);
    Shoot("start_half");
    EXPECT_FALSE(Near(180, 380, kStartBackdrop, 30));
    EXPECT_FALSE(Near(180, 380, kEmblemGold, 30));
    // Faded in by 1.2 s; the cover starts closing at 1.45 s.
    game.AdvanceSeconds(0.6);
    Shoot("start_logo");
    EXPECT_TRUE(Near(20, 20, kStartBackdrop));
    EXPECT_TRUE(Near(180, 380, kEmblemGold));
    EXPECT_TRUE(Near(270, 380, kEmblemBlue));
    // The cover closes to black over the logo (closed at 2.45 s).
    game.AdvanceSeconds(1.1);
    ASSERT_EQ(engine().activeSceneIndex(), 0);
    Shoot("start_closed");
    EXPECT_TRUE(Near(270, 380, 0x000000, 12));

    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() != 0; }, 60 * 8));
    ASSERT_EQ(engine().activeSceneIndex(), 5);
    game.AdvanceSeconds(1.0);
    Shoot("battle");
    EXPECT_TRUE(Near(20, 20, 0x3A1F24)) << "the stand-in's backdrop, the shell's fade panel open";
    EXPECT_TRUE(Near(200, 640, 0x45B04E)) << "its \"To the menu\" button";

    ASSERT_TRUE(driver.Tap("Canvas/BackBTN"));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 4));
    ExpectMenu("menu");
}

TEST_F(StartUpScreenshotTest, ReturningProfileGoesFromTheIntroStraightToTheMenu) {
    Preferences::SetInt("TutorialDisable", 1);
    ASSERT_TRUE(BootGame(engine()));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() != 0; }, 60 * 8));
    ASSERT_EQ(engine().activeSceneIndex(), 1);
    game.AdvanceSeconds(1.0);
    ExpectMenu("menu_returning");
    EXPECT_FALSE(Near(20, 20, 0x000000, 8)) << "the shell's fade panel stays closed";
}

}  // namespace
}  // namespace runemarch::test
