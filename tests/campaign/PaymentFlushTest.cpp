// Every purchase in the shop and the level popup reaches the disk in one flush with what it paid:
// coins, stamina and roster slots for gems, an offer priced in coins, battle items, the stamina
// refill before a battle and the stamina a battle costs. The game may be killed after any flush;
// the stored profile then holds the payment and the purchase, or neither.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ConfirmPurchasePopUpController.h"
#include "data/TimersController.h"
#include "tests/campaign/CampaignFixture.h"
#include "tests/campaign/ShopFixture.h"
#include "tests/support/FlushWatch.h"

namespace runemarch::test {
namespace {

class ShopPaymentFlushTest : public ShopFixture, public ::testing::WithParamInterface<PaidAction<ShopPaymentFlushTest>> {
public:
    // A resources tile bought for gems through its confirmation.
    std::function<void()> Confirmed(const char* id) {
        SetResource(RT::Gem, 100);
        SetResource(RT::Stamina, 1);
        Store();
        OpenShop();
        Tile(id)->OnBuyButtonClick();
        game.Step(1);
        return [this] { Confirm(); };
    }
    std::function<void()> Coins() { return Confirmed("Coins_Pouch"); }
    std::function<void()> Stamina() { return Confirmed("Restore_Stamina"); }
    std::function<void()> Slots() { return Confirmed("Increase_Cards_Gap"); }
    // The stamina tile priced in coins: no confirmation, the tap pays.
    std::function<void()> CoinPriced() {
        SetResource(RT::Coin, 100);
        SetResource(RT::Stamina, 1);
        Store();
        OpenShop();
        ShopItem* tile = Tile("Restore_Stamina");
        tile->priceInfo.currency = PriceInfo::PurchasedCurrency::Coin;
        return [tile] {
            tile->OnBuyButtonClick();
            EXPECT_EQ(PlayerData::GetStamina(), PlayerData::GetResourceMaxValue(RT::Stamina));
        };
    }
    // Three battle items from the item information popup.
    std::function<void()> Items() {
        SetResource(RT::Gem, 100);
        Store();
        ShopPopUpController* shop = OpenShop(Panel::BattleItem);
        GameObject* tiles = shop->battleItemContent->gameObject();
        for (int i = 0; i < tiles->childCount(); ++i)
            if (auto* t = tiles->GetChild(i)->GetComponent<ShopBattleItem>(); t && t->id == "Fire_Flask") t->OnBuyButtonClick();
        game.Step(2);
        ShopItemInfoPopUpController* popUp = ShopItemInfoPopUpController::Instance();
        EXPECT_NE(popUp, nullptr);
        popUp->OnPlusButtonClick();
        popUp->OnPlusButtonClick();
        return [popUp] {
            popUp->OnBuyButtonClick();
            EXPECT_EQ(PlayerData::GetItem("Fire_Flask")->Count(), 3);
        };
    }

protected:
    static void Store() {
        PlayerData::SaveResources();
        PlayerData::SaveItems();
        PlayerData::SaveAll();
    }
};

TEST_P(ShopPaymentFlushTest, ThePaymentAndWhatItBuysReachTheDiskInOneFlush) {
    const auto& row = GetParam();
    const std::function<void()> action = (this->*row.arrange)();
    ASSERT_FALSE(HasFatalFailure());
    ExpectOneWholeFlush(row.paid, row.bought, action);
}

using ShopRow = PaidAction<ShopPaymentFlushTest>;
// Where the payment and the purchase are both counters they share the resources record, and a
// half purchase shows as a record that is neither the old one nor the new one.
INSTANTIATE_TEST_SUITE_P(
    EachPurchase, ShopPaymentFlushTest,
    ::testing::Values(ShopRow{"CoinsForGems", {"Resources"}, {"Resources"}, &ShopPaymentFlushTest::Coins},
                      ShopRow{"StaminaForGems", {"Resources"}, {"Resources"}, &ShopPaymentFlushTest::Stamina},
                      ShopRow{"RosterSlotsForGems", {"Resources"}, {"UnitPoolCount", "HeroPoolCount"}, &ShopPaymentFlushTest::Slots},
                      ShopRow{"StaminaForCoins", {"Resources"}, {"Resources"}, &ShopPaymentFlushTest::CoinPriced},
                      ShopRow{"BattleItems", {"Resources"}, {"Items"}, &ShopPaymentFlushTest::Items}),
    ActionName<ShopPaymentFlushTest>);

class LevelPaymentFlushTest : public CampaignFixture, public ::testing::WithParamInterface<PaidAction<LevelPaymentFlushTest>> {
public:
    // Too little stamina for the level: the refill offer, paid in gems.
    std::function<void()> Refill() {
        DungeonInfoPopUpController* popUp = Arrange(3);
        EXPECT_TRUE(driver.Tap("PlayBTN"));
        EXPECT_FALSE(popUp->BattleRequested());
        ConfirmPurchasePopUpController* offer = ConfirmPurchasePopUpController::Instance();
        EXPECT_NE(offer, nullptr);
        return [offer] {
            offer->messages.at(0)();
            EXPECT_EQ(PlayerData::GetStamina(), PlayerData::GetResourceMaxValue(RT::Stamina));
        };
    }
    // Full stamina spent on the level: the spend starts the regeneration timer.
    std::function<void()> Play() {
        DungeonInfoPopUpController* popUp = Arrange(PlayerData::GetResourceMaxValue(RT::Stamina));
        EXPECT_TRUE(TimersController::Instance()->resourcesItemData.empty());
        return [this, popUp] {
            EXPECT_TRUE(driver.Tap("PlayBTN"));
            EXPECT_TRUE(popUp->BattleRequested());
        };
    }

protected:
    // The game clock, a deck with a hero, the stamina given and gems, stored; the first level's popup.
    DungeonInfoPopUpController* Arrange(int32_t stamina) {
        engine().CreateObject("GameClock")->AddComponent<TimersController>()->Set();
        game.Step(2);
        PlayerDecks().clear();
        GiveDeck(0, "Arthur", {"Wolf"});
        PlayerData::SetSelectedDeck(0);
        SetResource(RT::Experience, 10);
        SetResource(RT::Stamina, stamina);
        SetResource(RT::Gem, 25);
        PlayerData::SaveResources();
        PlayerData::SaveAll();
        AppManager::Save();
        return OpenLevel(0, 0);
    }
};

TEST_P(LevelPaymentFlushTest, ThePaymentAndWhatItBuysReachTheDiskInOneFlush) {
    const auto& row = GetParam();
    const std::function<void()> action = (this->*row.arrange)();
    ASSERT_FALSE(HasFatalFailure());
    ExpectOneWholeFlush(row.paid, row.bought, action);
}

using LevelRow = PaidAction<LevelPaymentFlushTest>;
INSTANTIATE_TEST_SUITE_P(
    EachPurchase, LevelPaymentFlushTest,
    ::testing::Values(LevelRow{"StaminaRefill", {"Resources"}, {"Resources"}, &LevelPaymentFlushTest::Refill},
                      LevelRow{"BattleStamina", {"Resources"}, {"GameDateTimers_0"}, &LevelPaymentFlushTest::Play}),
    ActionName<LevelPaymentFlushTest>);

}  // namespace
}  // namespace runemarch::test
