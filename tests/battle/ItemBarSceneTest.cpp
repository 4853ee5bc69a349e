// The item bar in the real battle scenes: built from the profile's slots when the battle opens,
// armed and cast through the real ray cast and pointer events, then the battle played to its end
// by the driver. The armed bar is rendered off-screen at the default window (540 x 960) and
// probed at a few pixels in every layout mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/ItemAbilityController.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "data/PlayerData.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/BattleDriver.h"
#include "tests/support/HeadlessShotFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
namespace ui = platform::ui;
using platform::engine::GameObject;
using platform::engine::Vec3;
using GT = GameSetting::GroupTypes;

class ItemBarSceneTest : public HeadlessShotFixture {
protected:
    UiDriver& finger() { return headless->ui(); }

    // Boots, equips a fire flask (two owned) in the first slot and a healing salve in the third,
    // and opens the level in the given layout mode.
    void EnterWithItems(int mode, int32_t level) {
        if (!booted) {
            ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
            PlayerData::AddItems("Fire_Flask", 2);
            PlayerData::EquipBattleItemsDeck(0, "Fire_Flask");
            PlayerData::AddItems("Healing_Salve", 5);
            PlayerData::EquipBattleItemsDeck(2, "Healing_Salve");
            booted = true;
        }
        AppManager::mode = mode;
        ASSERT_TRUE(headless->EnterBattle(0, level)) << headless->error();
        game().AdvanceSeconds(1.0);
        ASSERT_TRUE(game().StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 30));
        platform::assets::TextureLoader::Shared().WaitIdle();
        game().AdvanceSeconds(0.3);
    }
    ItemBase* View(int slot) {
        ItemController* bar = ItemController::instance();
        return bar ? bar->items[size_t(slot)].get() : nullptr;
    }
    // The living enemy with the least HP that is no boss (or the boss once it stands alone).
    static CardBase* WeakestEnemy() { return BattleDriver::Choose().second; }
    void Tap(GameObject* o) { finger().TapAt(finger().ScreenPointOf(o)); }

    static std::pair<int, int> ScreenOf(Vec3 world) {
        const Vec3 s = ui::MainView().WorldToScreenPoint(world);
        return {int(s.x), int(float(ui::Screen::height()) - s.y)};
    }
    // A screen point `across` of the way from the left edge of a rectangle at mid-height.
    static std::pair<int, int> PointIn(GameObject* o, float across, float up = 0.5f) {
        Vec3 c[4];
        ui::RectOf(o)->GetWorldCorners(c);
        const Vec3 bottom = c[0] + (c[3] - c[0]) * across;
        const Vec3 top = c[1] + (c[2] - c[1]) * across;
        return ScreenOf(bottom + (top - bottom) * up);
    }
    uint32_t Rgb(std::pair<int, int> p) const { return shot.PixelAt(p.first, p.second) >> 8; }
    static int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
    static int Brightness(uint32_t rgb) { return Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0); }

    bool booted = false;
};

TEST_F(ItemBarSceneTest, AnItemIsCastByTapsAndTheBattleIsThenWon) {
    EnterWithItems(3, 0);
    ItemBase* flask = View(0);
    ASSERT_NE(flask, nullptr) << "the bar is built when the battle opens";
    EXPECT_EQ(View(1), nullptr);
    ASSERT_NE(View(2), nullptr);
    EXPECT_EQ(flask->textCount->text, "x2");
    EXPECT_EQ(View(2)->textCount->text, "x3") << "five owned, three per battle";
    EXPECT_TRUE(finger().IsTopmostAt(flask->gameObject()->Path())) << "the item takes taps on its own place";

    Tap(flask->gameObject());
    ASSERT_TRUE(ItemController::SpellActive());
    EXPECT_FALSE(View(2)->IsActive());
    CardBase* target = WeakestEnemy();
    ASSERT_NE(target, nullptr);
    const int32_t hp = target->Cntrl()->hpTarget;
    platform::engine::Ref<CardBase> struck(target);
    Tap(target->gameObject());
    EXPECT_FALSE(ItemController::SpellActive());
    EXPECT_EQ(PlayerData::GetItem("Fire_Flask")->Count(), 1);
    EXPECT_FALSE(finger().IsTopmostAt(View(2)->gameObject()->Path())) << "the input blocker covers the bar while the spell runs";
    // The flask's fire projectile leaves from the item towards its target.
    game().Step(6);
    EXPECT_EQ(game().engine().FindAll("Fire_Ball(Clone)").size(), 1u);
    Shoot("battle_item_cast");
    ASSERT_TRUE(game().StepUntil([] { return !ItemAbilityController::instance()->item; }, 60 * 10));
    EXPECT_EQ(flask->textCount->text, "x1");
    if (struck && !struck->Cntrl()->dead) {
        EXPECT_LT(struck->Cntrl()->hpTarget, hp);
        EXPECT_TRUE(struck->Cntrl()->fire) << "the flask sets its target burning";
    }
    EXPECT_TRUE(BattleDriver::PlayerTurnOpen()) << "the spell does not end the player's move";

    EXPECT_EQ(headless->driver().PlayToEnd(), BattleDriver::Outcome::Victory) << headless->driver().problem();
    for (const auto& line : log.Lines()) {
        if (line.level == platform::system::LogLevel::Error) {
            EXPECT_EQ(line.text.find(".json:"), std::string::npos) << line.text;
        }
    }
}

TEST_F(ItemBarSceneTest, TheArmedItemGlowsOverItsSocketAndThePlayersCardsAreVeiled) {
    for (int mode : {3, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        EnterWithItems(mode, mode == 3 ? 0 : 4);
        ItemBase* flask = View(0);
        ASSERT_NE(flask, nullptr);
        GameObject* socket = game().engine().Find("UI/Buttons/Items/Slot1");
        ASSERT_NE(socket, nullptr);
        Shoot("battle_items_mode" + std::to_string(mode));
        const uint32_t plainFriend = [&] {
            for (const auto& c : *FieldController::instance()->GetCards(GT::Friend))
                if (c->CardType() != GameSetting::CardTypes::Hero) return Rgb(ScreenOf(c->gameObject()->transform().position()));
            return 0u;
        }();

        Tap(flask->gameObject());
        ASSERT_TRUE(ItemController::SpellActive());
        game().AdvanceRealSeconds(0.5);
        Shoot("battle_items_armed_mode" + std::to_string(mode));

        // The cyan glow just outside the armed item's frame; none around the empty socket.
        GameObject* glow = flask->itemLight->gameObject();
        const uint32_t halo = Rgb(PointIn(glow, 0.08f));
        EXPECT_GT(Channel(halo, 0), 170) << "cyan glow";
        EXPECT_GT(Channel(halo, 8), 150);
        EXPECT_LT(Channel(halo, 16), Channel(halo, 0));
        const uint32_t socketEdge = Rgb(PointIn(socket, 0.9f));
        EXPECT_LT(Channel(socketEdge, 0), 170) << "the empty socket has no glow";
        // The item's picture is drawn, and its uses badge carries readable text.
        EXPECT_GT(Brightness(Rgb(PointIn(flask->image->gameObject(), 0.5f))), 120);
        EXPECT_EQ(flask->textCount->text, "x2");
        // The other item and the player's cards sit under their veils.
        EXPECT_LT(Brightness(Rgb(PointIn(View(2)->image->gameObject(), 0.5f))),
                  Brightness(Rgb(PointIn(flask->image->gameObject(), 0.5f))));
        for (const auto& c : *FieldController::instance()->GetCards(GT::Friend)) {
            if (c->CardType() == GameSetting::CardTypes::Hero) continue;
            EXPECT_FALSE(c->UI()->IsActive());
            EXPECT_LT(Brightness(Rgb(ScreenOf(c->gameObject()->transform().position()))), Brightness(plainFriend))
                << c->CardName() << ": veiled darker";
            break;
        }
    }
}

}  // namespace
}  // namespace runemarch::test
