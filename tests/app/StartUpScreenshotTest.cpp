// The start-up road as the player sees it: the real start scene, the first battle and
// the menu, each rendered off-screen the way `--screenshot` does and probed at a few pixels.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ShellFixture.h"
#include "tutorial/TutorialManager.h"
#include "tests/support/OffscreenShot.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
using platform::prefs::Preferences;

// The shell fixture on the player's default window (540 x 960), with the game's fonts and the
// sprite bundle the build packed, installed as the executable installs them.
class StartUpScreenshotTest : public ShellFixture, protected OffscreenShot {
protected:
    StartUpScreenshotTest() {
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
    // The pixel's colour as 0xRRGGBB within a small tolerance per channel.

    // The screen rectangle (pixels, y down) an object's rect covers.
    struct Box {
        float left, top, right, bottom;
    };
    Box ScreenBox(const char* path) {
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        auto* object = engine().Find(path);
        auto* rect = object ? platform::ui::RectOf(object) : nullptr;
        if (!rect) {
            ADD_FAILURE() << "no rect at " << path;
            return box;
        }
        platform::engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const platform::ui::CameraView view = platform::ui::MainView();
        for (auto& c : corners) {
            platform::engine::Vec3 s = view.WorldToScreenPoint(c);
            const float y = float(platform::ui::Screen::height()) - s.y;
            box = {std::min(box.left, s.x), std::min(box.top, y), std::max(box.right, s.x), std::max(box.bottom, y)};
        }
        return box;
    }
    // The object lies on the screen, at least `margin` pixels from every edge.
    void ExpectOnScreen(const char* path, float margin) {
        const Box b = ScreenBox(path);
        EXPECT_GE(b.left, margin) << path;
        EXPECT_GE(b.top, margin) << path;
        EXPECT_LE(b.right, 540 - margin) << path;
        EXPECT_LE(b.bottom, 960 - margin) << path;
    }

    // The menu once its own logo reveal is over: the backdrop scenery, the pulsing campaign
    // button, the top bar's counters and the bottom bar with its captions clear of the edges.
    void ExpectMenu(const char* name) {
        game.AdvanceSeconds(5.0);
        Shoot(name);
        EXPECT_TRUE(Near(20, 120, 0x5F9AD5)) << "the sky behind the top bar";
        EXPECT_TRUE(Near(20, 830, 0x26547C)) << "the harbour's water";
        // The campaign button breathes between 0.95 and 1 of its size; these stay on its face.
        EXPECT_TRUE(Near(300, 725, 0xF1CA72, 8)) << "campaign button";
        EXPECT_TRUE(Near(395, 745, 0xECC161, 8)) << "campaign button, near its right end";
        EXPECT_TRUE(Near(105, 75, 0x252E44)) << "the rank counter's plate";
        EXPECT_TRUE(Near(20, 900, 0x20293F)) << "bottom bar";
        EXPECT_TRUE(Near(35, 910, 0x518DD8)) << "the shop button's face";
        for (const char* button : {"ShopBTN", "InventoryBTN", "DeckBTN", "SummonBTN", "SettingsBTN"}) {
            const std::string path = std::string("Canvas/MainUI/BottomBar/Buttons/") + button;
            ExpectOnScreen(path.c_str(), 4);
            ExpectOnScreen((path + "/Text").c_str(), 4);
        }
        for (const char* bar : {"RankBar", "StaminaBar", "CoinBar", "GemBar"}) {
            const std::string path = std::string("Canvas/MainUI/TopBar/") + bar;
            ASSERT_NE(engine().Find(path), nullptr) << path;
            EXPECT_TRUE(engine().Find(path)->activeInHierarchy()) << path;
            ExpectOnScreen(path.c_str(), 4);
        }
    }

    platform::assets::BundleSpriteLookup sprites;
};

constexpr uint32_t kStartBackdrop = 0x10182A;
constexpr uint32_t kEmblemGold = 0xB49C65;  // the brand mark's gold ring, left of the centre
constexpr uint32_t kEmblemBlue = 0x8CB872;  // its middle moss leaf, beside the vein

TEST_F(StartUpScreenshotTest, FreshProfileSeesTheIntroThenTheFirstBattleThenTheMenu) {
    ASSERT_TRUE(BootGame(engine()));
    // The pictures of the start-up road without the guide's lessons over the battle (those are
    // the tutorial's own shots): with no guide the game answers as one without a tutorial.
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    engine().Destroy(TutorialManager::Instance()->gameObject());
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
    EXPECT_TRUE(Near(278, 380, kEmblemBlue));
    // The cover closes to black over the logo (closed at 2.45 s; nine tenths closed here, so
    // the gold ring keeps a tenth of its light).
    game.AdvanceSeconds(1.1);
    ASSERT_EQ(engine().activeSceneIndex(), 0);
    Shoot("start_closed");
    EXPECT_TRUE(Near(180, 380, 0x000000, 20));

    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() != 0; }, 60 * 8));
    ASSERT_EQ(engine().activeSceneIndex(), 5);
    game.AdvanceSeconds(1.0);
    Shoot("battle");
    {
        // The battle's backdrop with the shell's fade panel open, and its red leave button.
        const uint32_t top = shot.PixelAt(270, 8) >> 8, leave = shot.PixelAt(471, 911) >> 8;
        EXPECT_GT(((top >> 16) & 0xFF) + ((top >> 8) & 0xFF) + (top & 0xFF), 30u) << "the battle's backdrop";
        EXPECT_GT((leave >> 16) & 0xFF, ((leave >> 8) & 0xFF) + 80) << "the leave button";
    }

    ASSERT_TRUE(driver.Tap("UI/Buttons/LeaveBTN"));
    game.AdvanceSeconds(0.5);
    auto* buttons = engine().Find("WarningPopUp(Clone)/Background/Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_GT(buttons->childCount(), 0);
    ASSERT_TRUE(driver.Tap(buttons->GetChild(0)->Path()));  // the red "leave" button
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

    // The settings popup over the dimmed menu.
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/SettingsBTN"));
    game.AdvanceSeconds(1.5);
    Shoot("menu_settings");
    EXPECT_TRUE(Near(20, 120, 0x0E161F)) << "the sky under the popup's dimming";
    EXPECT_TRUE(Near(70, 250, 0x373F59)) << "the window's panel";
    EXPECT_TRUE(Near(438, 206, 0xDD7878)) << "the close button";
    EXPECT_TRUE(Near(350, 330, 0x52AE5A)) << "the sound switch, on";
    EXPECT_TRUE(Near(130, 590, 0x75A5E3)) << "the privacy button";
}

TEST_F(StartUpScreenshotTest, TheWaitAndErrorPanelsAreDrawnLikeTheGamesPopUps) {
    Preferences::SetInt("TutorialDisable", 1);
    ASSERT_TRUE(BootGame(engine()));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
    game.AdvanceSeconds(5.0);
    AppManager* shell = AppManager::Instance();
    ASSERT_NE(shell, nullptr);

    // The wait clock: a bronze rim, a parchment dial and hands that turn about its centre.
    shell->OpenWaitPanel();
    game.AdvanceSeconds(1.0);
    Shoot("wait_panel");
    EXPECT_FALSE(Near(270 - 50, 480, 0xE8DCC0, 40)) << "the rim, not a flat square";
    EXPECT_TRUE(Near(250, 500, 0xE8DCC0, 40)) << "the dial";
    auto* big = engine().Find("AppManager/ShellCanvas/WaitPanel/Clock/Big");
    ASSERT_NE(big, nullptr);
    const float angle = platform::ui::RectOf(big)->localEulerAngles().z;
    game.AdvanceSeconds(0.5);
    EXPECT_NE(platform::ui::RectOf(big)->localEulerAngles().z, angle) << "the hand turns";
    shell->CloseWaitPanel();
    game.AdvanceSeconds(1.0);

    // The error window is the popups' panel with their green button.
    shell->OpenErrorPanel("plain text", false);
    game.AdvanceSeconds(1.0);
    Shoot("error_panel");
    EXPECT_FALSE(Near(270, 330, 0x2C3552, 6)) << "not the old flat window";
    EXPECT_TRUE(Near(270, 585, 0x45B04E, 60)) << "the green button";
    shell->CloseErrorPanel();
    game.AdvanceSeconds(1.0);

    // The rank-up popup's wings open from behind its medal and stay joined to it.
    const platform::engine::Template* rankUp = platform::ui::AssetLinks::templates->FindTemplate("RankUpPopUp");
    ASSERT_NE(rankUp, nullptr);
    ASSERT_NE(engine().Instantiate(*rankUp), nullptr);
    game.AdvanceSeconds(3.0);
    Shoot("rank_up");
    for (const char* wing : {"LeftWing", "RightWing"}) {
        const Box w = ScreenBox((std::string("EffectCanvas/EffectRoot/") + wing).c_str());
        const Box medal = ScreenBox("EffectCanvas/EffectRoot/Circle");
        EXPECT_TRUE(w.right > medal.left && w.left < medal.right) << wing << " reaches under the medal";
        EXPECT_GT(w.right - w.left, 120.0f) << wing << " spread open";
    }
}

}  // namespace
}  // namespace runemarch::test
