// The shop as the player sees it, from the real game's start: the menu's shop button opens the
// resources tab with its gem packs priced by the local store, a pack is bought with a tap and its
// gems fly to the top bar's counter. Rendered off-screen at 540 x 960 and probed at a few pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/FlyController.h"
#include "app/GameBoot.h"
#include "app/IAPManager.h"
#include "campaign/ShopItem.h"
#include "campaign/ShopPopUpController.h"
#include "platform/store/LocalStore.h"
#include "tests/support/ScreenshotFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::prefs::Preferences;

// Boots the whole game against a local store with fixed prices and a network that answers every
// request, then reaches the shop by taps on the rendered screen. Both tests start alike: the
// tutorial is disabled, the game boots, scene 1 is awaited and the shop button is tapped. Game
// time is advanced before the screenshots so that the screens have settled, or so that icons are
// caught in flight. The fixture owns the store and its temporary folder, and both must outlast the
// game.
class ShopScreenshotTest : public ScreenshotFixture {
protected:
    // The process id in the folder name keeps test processes running at the same time from sharing
    // one purchase file. dir is declared before store because the store's path is built from it.
    ShopScreenshotTest()
        : dir(std::filesystem::temp_directory_path() / ("runemarch_shopshot_" + std::to_string(::getpid()))),
          store({dir / "store_purchases.json", "GooglePlay", "EUR",
                 {{"pile_of_gems", "\u20AC 0,99", "Pile"}, {"sack_of_gems", "\u20AC 2,99", "Sack"},
                  {"bag_of_gems", "\u20AC 8,99", "Bag"}, {"box_of_gems", "\u20AC 17,99", "Box"},
                  {"chest_of_gems", "\u20AC 44,99", "Chest"}, {"wagon_of_gems", "\u20AC 89,99", "Wagon"}},
                 2}) {
        std::filesystem::create_directories(dir);
        platform::store::StoreService::SetCurrent(&store);
        // Every request gets a 200 at once, so the start does not depend on a real network.
        game.http().SetHandler([](const std::string&, const platform::net::HttpRequestOptions&) {
            return platform::net::FakeHttpClient::Respond(200, "ok");
        });
    }
    // The order matters: the UI and the game go first, while the store they may use is still
    // registered. The store is a member and lives until this body ends, so it is unregistered
    // before it dies, and the folder is removed last.
    ~ShopScreenshotTest() override {
        uiPtr.reset();
        gamePtr.reset();
        platform::store::StoreService::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    platform::store::LocalStore store;
};

TEST_F(ShopScreenshotTest, TheShopOpensOnItsResourcesAndAGemPackIsBoughtWithATap) {
    // Has to be set before the boot so that the game already starts with it.
    Preferences::SetInt("TutorialDisable", 1);
    ASSERT_TRUE(BootGame(engine()));
    // The wait is bounded at 60 * 8 = 480 steps, so a start that never reaches scene 1 fails here
    // instead of hanging.
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
    game.AdvanceSeconds(5.0);
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/ShopBTN"));
    game.AdvanceSeconds(1.5);
    LoadPictures();
    ShopPopUpController* shop = ShopPopUpController::instance.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->activePanel, ShopPopUpController::ActivePanel::Resources);
    Shoot("shop");
    // Each probe names a point, the expected colour and the deviation allowed. Flat areas get a
    // tight 8, the gem and the glow 24. The points are tied to the 540 x 960 layout, so moving a
    // panel means choosing new ones.
    EXPECT_TRUE(Near(10, 500, 0x1A2034, 8)) << "the shop's backdrop";
    EXPECT_TRUE(Near(200, 225, 0xE4B23E, 16)) << "the pressed resources tab";
    EXPECT_TRUE(Near(60, 205, 0x5993DC, 16)) << "the featured tab in its normal look";
    EXPECT_TRUE(Near(30, 300, 0x262B3A, 8)) << "the gems panel";
    EXPECT_TRUE(Near(45, 540, 0x54AF5C, 12)) << "the first pack's green buy button";
    EXPECT_TRUE(Near(103, 400, 0x94DBEC, 24)) << "the first pack's gem";
    EXPECT_TRUE(Near(45, 420, 0x407792, 24)) << "the gem panel's blue glow";
    EXPECT_TRUE(Near(380, 353, 0x926BE7, 16)) << "the most popular ribbon";
    EXPECT_TRUE(Near(380, 580, 0xD15353, 16)) << "the best value ribbon";
    for (const char* path : {"ShopPopUp(Clone)/SafeArea/Tabs/FeaturedBTN", "ShopPopUp(Clone)/SafeArea/Tabs/BattleItemBTN",
                             "ShopPopUp(Clone)/SafeArea/CloseBTN"})
        EXPECT_NE(engine().Find(path), nullptr) << path;

    // The first pack's buy button, with the store's price.
    GameObject* gems = shop->resourcesContent->gameObject()->GetChild(0)->GetChild(1);
    ASSERT_GE(gems->childCount(), 6);
    auto* pile = gems->GetChild(0)->GetComponent<ShopItem>();
    // The store's text is "€ 0,99": the tile drops the symbol and puts the currency code behind
    // the number.
    EXPECT_EQ(pile->buttonText->GetText(), "0,99 EUR");
    const int32_t before = PlayerData::GetGems();
    // A tap at a screen point goes through the real input path, unlike a direct call of the
    // handler. The child indices lead to the tile at index 1 of the gem row, beside the pile whose
    // label was just read, so the 35 gems expected below are that pack's amount.
    driver.TapAt(driver.ScreenPointOf(engine().Find("ShopPopUp(Clone)/SafeArea/ResourcesPanel/Content")
                                          ->GetChild(0)->GetChild(1)->GetChild(1)->GetChild(6)));
    game.Step(8);
    EXPECT_EQ(PlayerData::GetGems(), before + 35);
    ASSERT_NE(FlyController::Instance(), nullptr);
    // 5 * log10(35) is about 7.7, rounded up to 8 icons.
    EXPECT_EQ(FlyController::Instance()->gems.size(), 8u);
    // Short enough to catch the icons in the air; the three seconds after the shot let them land.
    game.AdvanceSeconds(0.3);
    Shoot("shop_fly");
    EXPECT_TRUE(Near(300, 400, 0x7DCBDE, 40)) << "gems popping out of the bought pack";
    game.AdvanceSeconds(3.0);
    EXPECT_TRUE(FlyController::Instance()->gems.empty()) << "every gem landed on the counter";
}

TEST_F(ShopScreenshotTest, TheBattleItemsTabOpensAnItemsInformationWithItsQuantity) {
    Preferences::SetInt("TutorialDisable", 1);
    ASSERT_TRUE(BootGame(engine()));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
    game.AdvanceSeconds(5.0);
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/ShopBTN"));
    game.AdvanceSeconds(1.5);
    ASSERT_TRUE(driver.Tap("ShopPopUp(Clone)/SafeArea/Tabs/BattleItemBTN"));
    game.AdvanceSeconds(0.5);
    // Called again after each new screen comes up, so that its pictures are there for the shot.
    LoadPictures();
    Shoot("shop_items");
    ShopPopUpController* shop = ShopPopUpController::instance.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->activePanel, ShopPopUpController::ActivePanel::BattleItem);
    ASSERT_GT(shop->battleItemContent->gameObject()->childCount(), 0);
    // Aims at child 4 of the first tile by index, so reordering the tile template's children
    // breaks this tap.
    driver.TapAt(driver.ScreenPointOf(shop->battleItemContent->gameObject()->GetChild(0)->GetChild(4)));
    game.AdvanceSeconds(1.0);
    LoadPictures();
    ASSERT_TRUE(driver.Tap("ShopItemInfoPopUp(Clone)/Window/Quantity/PlusBTN"));
    game.AdvanceSeconds(0.5);
    Shoot("shop_item_info");
    // The quantity starts at one, so a single tap on plus gives 2. It is read from the label on
    // screen, which covers the tap, the popup and its text together.
    EXPECT_EQ(engine().Find("ShopItemInfoPopUp(Clone)/Window/Quantity/Field/Text")->GetComponent<platform::ui::Label>()->GetText(), "2");
}

}  // namespace
}  // namespace runemarch::test
