// The shop item information popup: the quantity picker and its caps, the total's colour, buying
// with the completion notice, the gem warning that leads to the shop's resources tab, and the
// item description's parameters.
#include <gtest/gtest.h>

#include <limits>

#include "tests/campaign/ShopFixture.h"

namespace runemarch::test {
namespace {

// Opens the item popup from a tile on the shop's battle item tab, then calls its button methods
// directly and reads back the labels, the gems and the owned items. A flask costs 15 gems, so the
// expected totals are multiples of 15. Gems, stock and texts go in before the popup opens, while a
// price changed later through items reaches the popup that is already on screen.
class ShopItemInfoPopUpTest : public ShopFixture {
protected:
    // The popup is reached by pressing the tile with this id, and the two frames let it come up
    // before it is fetched. An id without a tile presses nothing, so the result is then whatever
    // popup Instance() already holds, or null.
    ShopItemInfoPopUpController* OpenItem(const std::string& id) {
        ShopPopUpController* shop = OpenShop(Panel::BattleItem);
        GameObject* tiles = shop->battleItemContent->gameObject();
        for (int i = 0; i < tiles->childCount(); ++i)
            if (auto* t = tiles->GetChild(i)->GetComponent<ShopBattleItem>(); t && t->id == id) t->OnBuyButtonClick();
        game.Step(2);
        return ShopItemInfoPopUpController::Instance();
    }
    static std::string Price(ShopItemInfoPopUpController* p) { return p->btnPriceText->GetText(); }
    // Tests the green channel alone: a light label stays above one half and a red one falls below
    // it, so the exact shade of red may change freely.
    static bool Red(ShopItemInfoPopUpController* p) { return p->btnPriceText->color.g < 0.5f; }
};

TEST_F(ShopItemInfoPopUpTest, TheMinusButtonIsOffAtOneAndTheTotalTurnsRedBeyondTheGems) {
    // 40 gems lie between two flasks (30) and three (45), so the colour has to change on the
    // third.
    SetResource(RT::Gem, 40);
    ShopItemInfoPopUpController* p = OpenItem("Fire_Flask");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->labelText->GetText(), L("Item.Name.Fire_Flask"));
    EXPECT_EQ(p->btnText->GetText(), L("PopUps.Shop.BuyBTN"));
    EXPECT_FALSE(p->minusButton->IsEnabled());
    EXPECT_EQ(Price(p), "<sprite name=Gem> 15");
    p->OnPlusButtonClick();
    EXPECT_TRUE(p->minusButton->IsEnabled());
    EXPECT_EQ(p->buyCountText->GetText(), "2");
    EXPECT_EQ(Price(p), "<sprite name=Gem> 30");
    EXPECT_FALSE(Red(p));
    p->OnMinusButtonClick();
    EXPECT_FALSE(p->minusButton->IsEnabled());
    // Calls the handler although the button is disabled, so the lower limit has to be kept by the
    // handler itself.
    p->OnMinusButtonClick();
    EXPECT_EQ(p->buyCount, 1) << "never below one";
    p->OnPlusButtonClick();
    p->OnPlusButtonClick();
    EXPECT_EQ(Price(p), "<sprite name=Gem> 45");
    EXPECT_TRUE(Red(p));
}

TEST_F(ShopItemInfoPopUpTest, ShortOfGemsTheWarningsGoButtonShowsTheShopsResourcesTab) {
    SetResource(RT::Gem, 40);
    ShopItemInfoPopUpController* p = OpenItem("Fire_Flask");
    p->OnPlusButtonClick();
    p->OnPlusButtonClick();
    // Three flasks cost 45 against the 40 gems held, so this press must spend nothing and raise
    // the warning.
    p->OnBuyButtonClick();
    game.Step(1);
    WarningPopUpController* w = WarningPopUpController::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->labelText->GetText(), "Not enough gems");
    EXPECT_EQ(PlayerData::GetGems(), 40);
    w->OnButtonClick(w->button.get());
    game.AdvanceSeconds(1.0);
    // The shop was opened on the battle item tab, so finding Resources here proves that the
    // warning's button switched it. The item popup has to be gone too, or it would cover the tab.
    EXPECT_EQ(ShopPopUpController::instance->activePanel, Panel::Resources);
    EXPECT_EQ(ShopItemInfoPopUpController::Instance(), nullptr);
}

TEST_F(ShopItemInfoPopUpTest, BuyingSpendsTheTotalAddsTheItemsAndShowsTheNotice) {
    SetResource(RT::Gem, 100);
    PlayerData::AddItems("Fire_Flask", 5);
    ShopItemInfoPopUpController* p = OpenItem("Fire_Flask");
    EXPECT_EQ(p->countText->GetText(), "You own: 5");
    p->OnPlusButtonClick();
    p->OnPlusButtonClick();
    p->OnBuyButtonClick();
    game.Step(1);
    // Three flasks at 15 take 45 of the 100 gems, and the 5 owned become 8, which the notice shows
    // as old and new count.
    EXPECT_EQ(PlayerData::GetGems(), 55);
    EXPECT_EQ(PlayerData::GetItem("Fire_Flask")->Count(), 8);
    EXPECT_EQ(ConfirmTitle(), L("PopUps.ConfirmPurchase.Complete"));
    EXPECT_EQ(ConfirmLines(), (std::vector<std::string>{"5 <sprite name=Arrow> <color=#00C800>8</color>"}));
    EXPECT_TRUE(p->IsClosing());
    // The owned count follows the clock tick while a popup is open.
    ShopItemInfoPopUpController* again = OpenItem("Frost_Shard");
    // The stock changes behind the open popup's back. Raising the timer event by hand refreshes
    // the label without stepping the game.
    PlayerData::AddItems("Frost_Shard", 2);
    TimersController::TimerUpdateChanged().Raise();
    EXPECT_EQ(again->countText->GetText(), "You own: 2");
}

TEST_F(ShopItemInfoPopUpTest, QuantitiesAndTotalsAreCappedAndAFreeItemIsNotSold) {
    SetResource(RT::Gem, std::numeric_limits<int32_t>::max());
    ShopItemInfoPopUpController* p = OpenItem("Fire_Flask");
    // Counting starts at one, so without a cap 1200 presses would end at 1201.
    for (int i = 0; i < 1200; ++i) p->OnPlusButtonClick();
    EXPECT_EQ(p->buyCount, ShopItemInfoPopUpController::kMaxBuyCount);
    EXPECT_EQ(p->Total(), int64_t{15} * ShopItemInfoPopUpController::kMaxBuyCount);
    // A price that would wrap around 32 bits is capped, never negative.
    items[0]->gemCost = std::numeric_limits<int32_t>::max() / 2;
    // Total() reads the item's price at every call, so the new price counts at once, while the
    // label needs UpdatePrice().
    EXPECT_EQ(p->Total(), std::numeric_limits<int32_t>::max());
    p->UpdatePrice();
    EXPECT_EQ(Price(p), "<sprite name=Gem> " + std::to_string(std::numeric_limits<int32_t>::max()));
    // A free item: nothing spent, nothing added.
    items[0]->gemCost = 0;
    SetResource(RT::Gem, 10);
    // A total of zero is covered by any balance, so the refusal has to come from the price and not
    // from a lack of gems.
    p->OnBuyButtonClick();
    game.Step(1);
    EXPECT_EQ(PlayerData::GetGems(), 10);
    EXPECT_EQ(PlayerData::GetItem("Fire_Flask"), nullptr);
    EXPECT_EQ(C::Instance(), nullptr);
}

TEST_F(ShopItemInfoPopUpTest, TheDescriptionTakesTheItemsParametersOrShowsRawWithTheLogLine) {
    auto& english = LocalizationManager::Dictionary()["English"];
    // The flask's text asks for {0} alone, which its parameters can fill. The shard's also asks
    // for {7}, and then the whole text stays raw, {0} included.
    english["Item.Desc.Fire_Flask"] = "Burns for {0}.";
    english["Item.Desc.Frost_Shard"] = "Freezes {0} for {7}.";
    // The casts are unchecked, so the fixture's first two items must remain ItemAttack objects.
    auto* flask = static_cast<ItemAttack*>(items[0]);
    auto* shard = static_cast<ItemAttack*>(items[1]);
    flask->damage = 12;
    shard->damage = 4;
    ShopItemInfoPopUpController* p = OpenItem("Fire_Flask");
    // The expected number comes from the game's own parameter function, so the test does not fix
    // how damage becomes a parameter.
    const std::vector<int32_t> flaskParams = GameSetting::GetBattleItemParameters(flask);
    ASSERT_FALSE(flaskParams.empty());
    EXPECT_EQ(p->infoText->GetText(), "Burns for " + std::to_string(flaskParams[0]) + ".");
    platform::system::LogCapture log;
    // The first popup has to be gone before the next opens, so that Instance() returns the
    // shard's.
    p->CloseImmediately();
    game.Step(1);
    ShopItemInfoPopUpController* q = OpenItem("Frost_Shard");
    EXPECT_EQ(q->infoText->GetText(), "Freezes {0} for {7}.");
    EXPECT_TRUE(log.Contains("Null parameters: Frost_Shard"));
}

}  // namespace
}  // namespace runemarch::test
