// The inventory and crafting as the player sees them, from the real game's start: the menu's
// inventory button opens the Materials page; the Craft tab lists the items and the queue; an
// order is bought and then equipped from the Items tab. Each screen is rendered off-screen at
// 540 x 960 and probed at a few pixels. RUNEMARCH_SHOTS=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftQueueInfoPopUpController.h"
#include "collection/InventoryCraftController.h"
#include "collection/InventoryPopUpController.h"
#include "collection/InventorySpellController.h"
#include "collection/ItemInfoPopUpController.h"
#include "tests/support/ScreenshotFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;
using RT = GameSetting::ResourceType;
using platform::engine::GameObject;

// Walks one player through the inventory in a single run on the really booted game, so each stage
// builds on what the earlier ones left: the resources given, the queued order, the open popups.
// Input goes through the driver as taps on paths or screen points. After an action the test waits
// in LoadPictures, takes a picture with Shoot and then probes pixels with Near, and it also reads
// the controllers and PlayerData to check the state behind the picture. ToTheMenu has to come
// first, because the inventory button belongs to the menu.
class InventoryScreenshotTest : public ScreenshotFixture {
protected:
    // The tutorial flag is stored before BootGame so that the boot already finds it. The wait ends
    // when scene 1 is active, and five more seconds let the menu settle before the first tap.
    void ToTheMenu() {
        Preferences::SetInt("TutorialDisable", 1);
        ASSERT_TRUE(BootGame(engine()));
        ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
        game.AdvanceSeconds(5.0);
    }
    // Sets an exact amount although AddResource only takes a change: with 300 owned and 2000
    // wanted it adds 1700, and with more owned than wanted the change is negative. The later coin
    // check relies on this exact start.
    static void Give(RT type, int32_t amount) { PlayerData::AddResource(type, amount - PlayerData::GetResource(type)); }
};

TEST_F(InventoryScreenshotTest, MaterialsCraftingAndTheSlotsFromTheMenu) {
    ToTheMenu();
    Give(RT::Coin, 2000);
    Give(RT::Herbs, 9);
    Give(RT::FireStone, 4);
    Give(RT::IceStone, 3);
    Give(RT::IronShard, 6);
    Give(RT::SummonChip, 2);
    PlayerData::AddItems("Frost_Shard", 2);

    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/InventoryBTN"));
    LoadPictures();
    // Read only after the tap, because the popup comes into being with it. The same pointer serves
    // the Craft page below, since changing tabs keeps the popup.
    InventoryPopUpController* inventory = InventoryPopUpController::instance.get();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->activePanel, InventoryPopUpController::ActivePanel::Materials);
    Shoot("inventory_materials");
    EXPECT_TRUE(Near(400, 165, 0xF2C95A, 24)) << "the pressed Materials tab";
    EXPECT_TRUE(Near(100, 165, 0x4A3A6A, 24)) << "a released tab";
    EXPECT_TRUE(Near(30, 230, 0x2A3150, 12)) << "the first material tile";
    EXPECT_TRUE(Near(64, 255, 0xB398EC, 30)) << "the summon chip's icon";

    ASSERT_TRUE(driver.Tap("InventoryPopUp(Clone)/SafeArea/Tabs/CraftBTN"));
    LoadPictures();
    Shoot("inventory_craft");
    EXPECT_TRUE(Near(100, 165, 0xF2C95A, 24)) << "the pressed Craft tab";
    EXPECT_TRUE(Near(60, 340, 0x1B2036, 30)) << "an empty queue tile";
    EXPECT_TRUE(Near(78, 470, 0xE0702C, 40)) << "the Fire Flask's picture";
    EXPECT_TRUE(Near(160, 425, 0x14182A, 20)) << "a locked craft cell";

    // The Fire Flask's order: two of them.
    GameObject* flask = inventory->craftContent->gameObject()->GetChild(0);
    driver.TapAt(driver.ScreenPointOf(flask));
    LoadPictures();
    CraftInfoPopUpController* order = CraftInfoPopUpController::instance.get();
    ASSERT_NE(order, nullptr);
    // A single tap on plus makes the order two, which is also what enables the minus button probed
    // below.
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/PlusBTN"));
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(order->buyCount, 2);
    Shoot("craft_order");
    EXPECT_TRUE(Near(160, 735, 0x45B04E, 24)) << "the enabled Craft button";
    EXPECT_TRUE(Near(128, 628, 0x3F86E0, 24)) << "the minus button, enabled at 2";
    EXPECT_TRUE(Near(20, 500, 0x0A0C12, 12)) << "the dimmed inventory";
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/BuyBTN"));
    LoadPictures();
    // The order of two costs 120 in all, so 1880 of the 2000 coins remain.
    EXPECT_EQ(PlayerData::GetCoins(), 2000 - 120);
    Shoot("craft_queue");
    EXPECT_TRUE(Near(85, 320, 0xE0702C, 40)) << "the queued Fire Flask";
    // Two flasks bought together make one queue entry, not two. This is an ASSERT because the next
    // step taps the first queue tile and needs an order in it.
    ASSERT_EQ(InventoryCraftController::instance->uiControllers.size(), 1u);

    // The queued order's popup: time left, finish now for gems, cancel.
    driver.TapAt(driver.ScreenPointOf(InventoryCraftController::instance->items[0].get()));
    LoadPictures();
    CraftQueueInfoPopUpController* queue = CraftQueueInfoPopUpController::instance.get();
    ASSERT_NE(queue, nullptr);
    Shoot("craft_queue_entry");
    EXPECT_EQ(queue->buyCountText->GetText(), "In the queue: 2");
    EXPECT_TRUE(Near(90, 690, 0x8A4FD8, 40)) << "the finish-now button";
    EXPECT_TRUE(Near(80, 540, 0xF2C95A, 30)) << "the head's gold clock";
    queue->Close();
    LoadPictures();

    // The Frost Shard into the second slot.
    ASSERT_TRUE(driver.Tap("InventoryPopUp(Clone)/SafeArea/Tabs/ItemsBTN"));
    LoadPictures();
    InventorySpellController* items = InventorySpellController::instance.get();
    // Grid cells are named after their item, so the shard is found by name wherever it stands in
    // the grid.
    GameObject* shard = items->contentAll->gameObject()->FindChild("Frost_Shard");
    ASSERT_NE(shard, nullptr);
    driver.TapAt(driver.ScreenPointOf(shard));
    LoadPictures();
    ASSERT_NE(ItemInfoPopUpController::instance.get(), nullptr);
    Shoot("item_info");
    ASSERT_TRUE(driver.Tap("InventoryItemInfoPopUp(Clone)/Window/EquipBTN"));
    LoadPictures();
    Shoot("items_choice");
    EXPECT_TRUE(Near(270, 640, 0x8BC5DC, 50)) << "the chosen Frost Shard";
    // Child 1 of the row is the second slot, counted from zero, and matches index 1 of the stored
    // deck.
    driver.TapAt(driver.ScreenPointOf(items->contentDeck->gameObject()->GetChild(1)));
    LoadPictures();
    EXPECT_EQ(PlayerData::BattleItemsDeck()[1], "Frost_Shard");
    Shoot("items_slots");
    EXPECT_TRUE(Near(207, 300, 0x8BC5DC, 40)) << "the Frost Shard in the second slot";
    EXPECT_TRUE(Near(116, 449, 0xEAEAEA, 30)) << "its equipped mark in the grid";
}

}  // namespace
}  // namespace runemarch::test
