// The end-of-battle popups as the player sees them: a battle played to its end on the real game,
// the popup's entrance run through, the frame rendered off-screen at the default window
// (540 x 960) and probed at a few pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "app/ResourceItemUIController.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/RevivePopUpController.h"
#include "battle/VictoryPopUpController.h"
#include "data/CampaignData.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "tests/support/BattleDriver.h"
#include "tests/support/HeadlessShotFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
namespace ui = platform::ui;
using platform::engine::GameObject;
using platform::engine::Vec2;

class EndPopUpScreenshotTest : public HeadlessShotFixture {
protected:
    // Canvas units per window pixel at 540 x 960 against the 1080 x 1920 reference.
    static constexpr float kPixelsPerUnit = 0.5f;

    // The window pixel (y down) at an offset in canvas units from an object's centre.
    uint32_t PixelNear(const GameObject* o, Vec2 offset = {0, 0}) {
        const Vec2 p = headless->ui().ScreenPointOf(o);
        const int x = int(p.x + offset.x * kPixelsPerUnit);
        const int y = int(float(ui::Screen::height()) - (p.y + offset.y * kPixelsPerUnit));
        return shot.PixelAt(x, y) >> 8;
    }
    static int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
    static int R(uint32_t rgb) { return Channel(rgb, 16); }
    static int G(uint32_t rgb) { return Channel(rgb, 8); }
    static int B(uint32_t rgb) { return Channel(rgb, 0); }
    static int Brightness(uint32_t rgb) { return R(rgb) + G(rgb) + B(rgb); }

    void ExpectLayoutsClean() {
        for (const auto& line : log.Lines()) {
            if (line.level != platform::system::LogLevel::Error) continue;
            EXPECT_EQ(line.text.find(".json:"), std::string::npos) << line.text;
        }
    }

};

TEST_F(EndPopUpScreenshotTest, TheVictoryPopUpShowsItsRibbonLootAndContinueButton) {
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    ASSERT_EQ(headless->driver().PlayToEnd(), BattleDriver::Outcome::Victory) << headless->driver().problem();
    ASSERT_TRUE(game().StepUntil(
        [] {
            VictoryPopUpController* v = VictoryPopUpController::instance.get();
            return v && v->Complete();
        },
        60 * 10));
    game().AdvanceSeconds(1.5);  // every cell has popped in
    VictoryPopUpController* v = VictoryPopUpController::instance.get();
    ASSERT_GE(v->winLootItems.size(), 2u);
    Shoot("victory_popup");
    ExpectLayoutsClean();

    // The red banner either side of its title, the dimmed battle behind the window.
    GameObject* banner = game().engine().Find("VictoryPopUp(Clone)/Ribbon/Banner");
    ASSERT_NE(banner, nullptr);
    for (float x : {-330.0f, 330.0f}) {
        const uint32_t red = PixelNear(banner, {x, 0});
        EXPECT_GT(R(red), G(red) + 70) << "banner at " << x;
    }
    EXPECT_LT(Brightness(shot.PixelAt(8, 950) >> 8), 160) << "the battle is dimmed";
    // The title is written in light letters over the banner's middle.
    int light = 0;
    for (int dx = -120; dx <= 120; dx += 4) light += Brightness(PixelNear(v->vicroryText->gameObject(), {float(dx), 0})) > 600;
    EXPECT_GT(light, 3) << "the title's letters";
    // Each loot cell: the light tile with its icon drawn on it.
    // (The first four: a fifth lies past the row's visible part until it is scrolled to.)
    for (size_t i = 0; i < v->winLootItems.size() && i < 4; ++i) {
        ResourceItemWinUIController* cell = v->winLootItems[i].get();
        const uint32_t tile = PixelNear(cell->gameObject(), {-70, -100});
        EXPECT_GT(Brightness(tile), 560) << "the cell's light panel";
        EXPECT_FLOAT_EQ(cell->resourceRect->gameObject()->transform().localScale.x, 1.0f);
        EXPECT_FALSE(cell->amountText->GetText().empty());
    }
    const uint32_t green = PixelNear(game().engine().Find("VictoryPopUp(Clone)/Panel/ContinueBTN"), {-200, 0});
    EXPECT_GT(G(green), R(green) + 40) << "the green continue button";
}

TEST_F(EndPopUpScreenshotTest, TheDefeatPopUpShowsWhatIsLostAndTheFightButton) {
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    auto* episodes = GameSetting::Episodes();
    ASSERT_TRUE(episodes && !episodes->empty());
    ASSERT_TRUE(headless->EnterBattle(int32_t(episodes->size()) - 1,
                                      int32_t(episodes->back()->levelsIDs.size()) - 1))
        << headless->error();
    ASSERT_EQ(headless->driver().PlayToEnd(), BattleDriver::Outcome::Defeat) << headless->driver().problem();
    ASSERT_TRUE(game().StepUntil(
        [] {
            DefeatedPopUpController* d = DefeatedPopUpController::instance.get();
            return d && d->panel->interactable;
        },
        60 * 10));
    Shoot("defeat_popup");
    ExpectLayoutsClean();
    DefeatedPopUpController* d = DefeatedPopUpController::instance.get();
    for (float x : {-330.0f, 330.0f}) {
        const uint32_t violet = PixelNear(game().engine().Find("DefeatedPopUp(Clone)/Ribbon/Banner"), {x, 0});
        EXPECT_GT(B(violet), G(violet) + 20) << "banner at " << x;
    }
    const uint32_t green = PixelNear(game().engine().Find("DefeatedPopUp(Clone)/Panel/FightBTN"), {-250, 0});
    EXPECT_GT(G(green), R(green) + 40) << "the green fight button";
    EXPECT_GT(d->lootParentTransform->gameObject()->childCount(), 0);

    // Fighting on (free in the tutorial): the revive popup spreads its wings over the field.
    ASSERT_TRUE(headless->ui().Tap("DefeatedPopUp(Clone)/Panel/FightBTN"));
    ASSERT_TRUE(game().StepUntil([] { return RevivePopUpController::instance && RevivePopUpController::instance->isPlay; },
                                 60 * 3));
    game().AdvanceSeconds(0.7);  // grown in, wings down, not yet dissolving
    Shoot("revive_popup");
    RevivePopUpController* r = RevivePopUpController::instance.get();
    ASSERT_NE(r, nullptr);
    const uint32_t ankh = PixelNear(game().engine().Find("RevivePopUp(Clone)/PopUp/Ankh"));
    EXPECT_GT(R(ankh), B(ankh) + 60) << "the golden ankh in the middle";
    for (const char* wing : {"RevivePopUp(Clone)/PopUp/WingLeft", "RevivePopUp(Clone)/PopUp/WingRight"}) {
        const uint32_t feather = PixelNear(game().engine().Find(wing), {0, 40});
        EXPECT_GT(Brightness(feather), 400) << wing;
    }
}

}  // namespace
}  // namespace runemarch::test
