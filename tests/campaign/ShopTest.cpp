// The shop: its tabs and panels built from the configuration, each kind of tile's purchases and
// refusals, the purchase confirmations, gem packs bought through the local store (also when the
// tile is gone before the store answers) and the currency fly.
#include <gtest/gtest.h>

#include "tests/campaign/ShopFixture.h"

namespace runemarch::test {
namespace {

// Exercises the shop by calling the tiles' handlers directly and comparing balances, labels and
// flying icons afterwards. Offers priced in gems change nothing until Confirm() presses the
// popup's button, and the balance is checked at that point. Gem packs go through the local store
// instead, which answers some frames later, so those tests first give it a second to become ready
// and then step eight frames for the grant. Balances live in the global player data, so a test
// sets the ones it counts on.
class ShopTest : public ShopFixture {};

TEST_F(ShopTest, PanelsFollowTheConfigurationAndTheTabAskedForBeforeTheShopRan) {
    ShopPopUpController* shop = OpenShop(Panel::Resources);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->activePanel, Panel::Resources);
    EXPECT_TRUE(shop->resourcesPanel->activeSelf());
    EXPECT_FALSE(shop->featuredPanel->activeSelf());
    EXPECT_TRUE(shop->resourcesBTN->isPressed);
    EXPECT_EQ(shop->textNameShop->GetText(), L("PopUps.Shop.Name"));
    GameObject* content = shop->resourcesContent->gameObject();
    // The panels come in a fixed order with 6, 2 and 3 tiles. Child 0 of a panel holds its title
    // two levels down and child 1 its tiles, a layout that Tile() relies on as well. The count is
    // asserted first because the loop indexes straight into the children.
    ASSERT_EQ(content->childCount(), 3);
    const char* titles[] = {"Main.Text.Gems", "Main.Text.Coins", "Main.Text.Resources"};
    const int counts[] = {6, 2, 3};
    for (int p = 0; p < 3; ++p) {
        GameObject* panel = content->GetChild(p);
        EXPECT_EQ(panel->GetChild(0)->GetChild(1)->GetChild(0)->GetComponent<platform::ui::Label>()->GetText(), L(titles[p]));
        EXPECT_EQ(panel->GetChild(1)->childCount(), counts[p]);
    }
    // Tiles: amount or name lines, ribbons, the panel colour's glow.
    EXPECT_EQ(Tile("Coins_Pouch")->textCost->GetText(), "<sprite name=Coin> 500");
    EXPECT_EQ(Tile("Coins_Pouch")->buttonText->GetText(), "<sprite name=Gem> 10");
    EXPECT_EQ(Tile("Restore_Stamina")->textInfo->GetText(), L("PopUps.Shop.Item.Stamina"));
    EXPECT_TRUE(Tile("Gems_Bag")->ribbonViolet->activeSelf());
    EXPECT_EQ(Tile("Gems_Bag")->ribbonVioletText->GetText(), L("Main.Text.MostPopular"));
    EXPECT_TRUE(Tile("Gems_Wagon")->ribbonRed->activeSelf());
    EXPECT_FALSE(Tile("Gems_Pile")->ribbonRed->activeSelf());
    EXPECT_FLOAT_EQ(Tile("Coins_Pouch")->lightImage->color.r, 0.95f);
    // Featured: the ribboned offers; battle items: one tile per item sold, no notice.
    EXPECT_EQ(shop->featuredContent->gameObject()->GetChild(0)->GetChild(1)->childCount(), 3);
    EXPECT_EQ(shop->battleItemContent->gameObject()->childCount(), 2);
    EXPECT_FALSE(shop->itemsBTNText_DEV1->gameObject()->activeSelf());
    EXPECT_FALSE(shop->itemsBTNLabel_DEV1->gameObject()->activeSelf());

    // A second switch hides the tab before it.
    ShopPopUpController::SetActivePanel(Panel::Featured);
    EXPECT_FALSE(shop->resourcesPanel->activeSelf());
    EXPECT_FALSE(shop->resourcesBTN->isPressed);
    EXPECT_TRUE(shop->featuredPanel->activeSelf());
    EXPECT_TRUE(shop->featuredBTN->isPressed);
    // Null hides the open panel but leaves activePanel at Featured, so the field tells which tab
    // was shown last and not whether one is visible.
    ShopPopUpController::SetActivePanel(Panel::Null);
    EXPECT_FALSE(shop->featuredPanel->activeSelf());
    EXPECT_EQ(shop->activePanel, Panel::Featured);
}

TEST_F(ShopTest, GemPacksShowTheStoresPriceWithItsCurrencyCodeOnceTheStoreIsReady) {
    // Before the store is ready: the loading text; afterwards the store's price.
    engine().Destroy(static_cast<platform::engine::Component*>(IAPManager::instance.get()));
    // The fixture's constructor has already started a manager; this frame lets its removal finish
    // before a second one is added.
    game.Step(1);
    MakeStore();
    auto* iap = AppManager::Instance()->gameObject()->AddComponent<IAPManager>();
    // Opening the shop runs just two frames, too few for the new manager to be ready, so the
    // loading text can be seen. After the second of game time below, the same tile shows the price
    // without being reopened.
    OpenShop();
    EXPECT_FALSE(iap->IsInitialized());
    EXPECT_EQ(Tile("Gems_Pile")->buttonText->GetText(), L("Info.Error.Loading"));
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(Tile("Gems_Pile")->buttonText->GetText(), "0,99 EUR");
    EXPECT_EQ(Tile("Gems_Wagon")->buttonText->GetText(), "89,99 EUR");
    // Store text never reaches the rich text as markup.
    struct Case {
        const char* price;
        const char* code;
        const char* shown;
    };
    // The price keeps digits and their separators, the code keeps letters. From
    // "<color=#FF0000>9</color>" the four zeros... and the 9 remain, giving 00009, and "<b>X"
    // leaves bX. With both empty, just the joining space is left.
    for (const Case& c : {Case{"\u20AC 1,99", "EUR", "1,99 EUR"}, Case{"$4.99", "USD", "4.99 USD"},
                          Case{"<color=#FF0000>9</color>", "<b>X", "00009 bX"}, Case{"", "", " "}})
        EXPECT_EQ(ShopItem::StorePriceText(c.price, c.code), c.shown) << c.price;
}

TEST_F(ShopTest, AGemPackBoughtThroughTheStoreGrantsItsAmountAndFliesItsIcons) {
    OpenShop();
    game.AdvanceSeconds(1.0);
    SetResource(RT::Gem, 3);
    Tile("Gems_Sack")->OnBuyButtonClick();
    game.Step(8);
    // The sack grants 35 gems on top of the 3 held.
    EXPECT_EQ(PlayerData::GetGems(), 38);
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->gems.size(), 8u) << "ceil(5 log10 35)";
    // Nothing may stay unfinished after the grant, or the store would still hold the purchase as
    // open.
    EXPECT_TRUE(store->Unfinished().empty());
    // A refused purchase grants nothing.
    store->SetPurchaseFailure(platform::store::PurchaseFailureReason::UserCancelled);
    // The failure is set before the press, so the store itself refuses. The balance has to stay at
    // 38 and the error text has to name the cancellation.
    Tile("Gems_Pile")->OnBuyButtonClick();
    game.Step(8);
    EXPECT_EQ(PlayerData::GetGems(), 38);
    EXPECT_EQ(ErrorText(), L("Info.Error.Cancelled"));
}

TEST_F(ShopTest, APackPaidAfterItsShopClosedIsStillGrantedWithoutAFly) {
    ShopPopUpController* shop = OpenShop();
    game.AdvanceSeconds(1.0);
    SetResource(RT::Gem, 0);
    Tile("Gems_Chest")->OnBuyButtonClick();
    game.Step(1);  // the probe answered; the store has the purchase
    // Closes the shop between the request and the store's answer, so the tile that started the
    // purchase no longer exists when the grant arrives.
    shop->OnCloseButtonClick();
    game.Step(1);
    // Makes sure the shop is really gone before the store answers; otherwise the test would pass
    // without covering the case.
    ASSERT_EQ(ShopPopUpController::instance.get(), nullptr);
    game.Step(8);
    // The balance started at zero, so 700 is the whole grant, given once. No icons fly, since
    // there is no tile left for them to start from.
    EXPECT_EQ(PlayerData::GetGems(), 700);
    EXPECT_TRUE(flyer->gems.empty());
    EXPECT_TRUE(store->Unfinished().empty());
}

TEST_F(ShopTest, CoinsAreBoughtForGemsAfterAConfirmationAndRefusedWhenShort) {
    OpenShop();
    // The pouch costs 10 gems and adds 500 coins, so 50 gems become 40 and 1000 coins become 1500.
    SetResource(RT::Gem, 50);
    SetResource(RT::Coin, 1000);
    Tile("Coins_Pouch")->OnBuyButtonClick();
    game.Step(1);
    EXPECT_EQ(ConfirmTitle(), "Buy 500 coins");
    EXPECT_EQ(ConfirmLines(), (std::vector<std::string>{"1000 <sprite name=Arrow> <color=#00C800>1500</color>"}));
    EXPECT_EQ(PlayerData::GetCoins(), 1000) << "nothing before the confirmation";
    Confirm();
    EXPECT_EQ(PlayerData::GetGems(), 40);
    EXPECT_EQ(PlayerData::GetCoins(), 1500);
    // 5 * log10(500) is about 13.5, rounded up to 14 icons.
    EXPECT_EQ(flyer->coins.size(), 14u) << "ceil(5 log10 500)";
    // Short of gems: the warning, nothing spent.
    game.AdvanceSeconds(1.0);
    Tile("Coins_Purse")->OnBuyButtonClick();
    game.Step(1);
    // The tile opens its confirmation even when the 40 gems left are too few; the shortage is
    // found on confirming.
    Confirm();
    ASSERT_NE(WarningPopUpController::Instance(), nullptr);
    EXPECT_EQ(WarningPopUpController::Instance()->labelText->GetText(), "Not enough gems");
    EXPECT_EQ(PlayerData::GetGems(), 40);
    EXPECT_EQ(PlayerData::GetCoins(), 1500);
}

TEST_F(ShopTest, TheStaminaTileClosesAtTheMaximumAndItsConfirmationTurnsIntoTheFullNotice) {
    const int32_t max = PlayerData::GetResourceMaxValue(RT::Stamina);
    SetResource(RT::Stamina, max);
    OpenShop();
    ShopItem* tile = Tile("Restore_Stamina");
    EXPECT_TRUE(tile->close->activeSelf());
    EXPECT_TRUE(tile->close->GetChild(0)->activeSelf());
    EXPECT_EQ(tile->closeText->GetText(), L("Main.Text.Full"));
    // The handler is called past the closed overlay, so it has to refuse by itself.
    tile->OnBuyButtonClick();
    game.Step(1);
    EXPECT_EQ(C::Instance(), nullptr) << "no gems are paid to lose stamina";
    // Above the maximum (a rank reward) it stays closed; below it opens, following every change.
    SetResource(RT::Stamina, max + 3);
    AppManager::UpdateCurrency();
    EXPECT_TRUE(tile->close->activeSelf());
    // From max + 3 a spend of 5 leaves max - 2, just below the limit. SpendResource refreshes the
    // tile on its own here, while the SetResource above was followed by UpdateCurrency().
    PlayerData::SpendResource(RT::Stamina, 5);
    EXPECT_FALSE(tile->close->activeSelf());

    SetResource(RT::Gem, 100);
    tile->OnBuyButtonClick();
    game.Step(1);
    EXPECT_EQ(ConfirmTitle(), L("PopUps.ConfirmPurchase.Stamina"));
    EXPECT_EQ(ConfirmLines(), (std::vector<std::string>{std::to_string(max - 2) + " <sprite name=Arrow> <color=#00C800>" +
                                                        std::to_string(max) + "</color>"}));
    // The tile's cache refers to the confirmation it opened.
    EXPECT_EQ(tile->cache.get(), C::Instance()->gameObject());
    Confirm();
    // The purchase fills stamina up to the maximum, here by 2 points, and costs 20 of the 100 gems
    // however little was missing.
    EXPECT_EQ(PlayerData::GetStamina(), max);
    EXPECT_EQ(PlayerData::GetGems(), 80);
    EXPECT_TRUE(tile->close->activeSelf());
    EXPECT_EQ(ConfirmTitle(), L("PopUps.ConfirmPurchase.Stamina_Full"));
    EXPECT_EQ(ConfirmLines(), (std::vector<std::string>{"<color=#00C800>" + std::to_string(max) + "</color>"}));
}

TEST_F(ShopTest, RosterSlotsShowTheNewCountsAndAreAddedOnConfirmation) {
    OpenShop();
    // Both calls take a difference, not a target, so subtracting the current count lands on
    // exactly 2 and 30 whatever the profile starts with. The asserts confirm this before the texts
    // below depend on it.
    PlayerData::AddHeroSlots(2 - PlayerData::HeroPoolCount());
    PlayerData::AddCardsSlots(30 - PlayerData::UnitsPoolCount());
    ASSERT_EQ(PlayerData::HeroPoolCount(), 2);
    ASSERT_EQ(PlayerData::UnitsPoolCount(), 30);
    SetResource(RT::Gem, 60);
    Tile("Increase_Cards_Gap")->OnBuyButtonClick();
    game.Step(1);
    // One purchase adds 5 to both counts, 2 to 7 and 30 to 35, for 50 of the 60 gems.
    EXPECT_EQ(ConfirmLines(), (std::vector<std::string>{"2 <sprite name=Arrow> <color=#00C800>7</color>",
                                                        "30 <sprite name=Arrow> <color=#00C800>35</color>"}));
    EXPECT_EQ(C::Instance()->productTextInfo->GetText(), "Make room for 7 heroes and 35 units in your roster.");
    Confirm();
    EXPECT_EQ(PlayerData::HeroPoolCount(), 7);
    EXPECT_EQ(PlayerData::UnitsPoolCount(), 35);
    EXPECT_EQ(PlayerData::GetGems(), 10);
}

TEST_F(ShopTest, OffersThatCannotBeSoldSellNothing) {
    OpenShop();
    SetResource(RT::Gem, 500);
    // The extra deck: always closed, in its locked look.
    ShopItem* deck = Tile("Add_Deck");
    EXPECT_TRUE(deck->close->activeSelf());
    // The overlay has two looks: child 1 is the locked one, child 0 the full one that the stamina
    // tile uses.
    EXPECT_TRUE(deck->close->GetChild(1)->activeSelf());
    EXPECT_FALSE(deck->close->GetChild(0)->activeSelf());
    deck->OnBuyButtonClick();
    game.Step(1);
    EXPECT_EQ(C::Instance(), nullptr);
    // A free, negative or unreadable price, or an unreadable amount.
    for (const char* price : {"0", "-5", "", "ten"}) {
        SCOPED_TRACE(price);
        ShopItem* coins = Tile("Coins_Pouch");
        // Overwrites the price on the live tile, which the handler reads again at each press.
        coins->priceInfo.price = price;
        coins->OnBuyButtonClick();
        game.Step(1);
        EXPECT_EQ(C::Instance(), nullptr);
        // An unreadable price such as "ten" ends at zero just like a negative one, and no
        // confirmation opens for either.
        EXPECT_EQ(coins->saleValue, 0);
    }
    // Here the price is readable and the amount "lots" is not. CompletePurchase is called
    // directly, without a confirmation, so it has to turn the offer down itself, before coins are
    // added or icons fly.
    PriceInfo broken("Coins_Pouch", PriceInfo::PurchasedCurrency::Gem, "10", PriceInfo::PurchasedProduct::Coin, "lots", "");
    const int32_t coinsBefore = PlayerData::GetCoins();
    ShopItem::CompletePurchase(broken, Tile("Coins_Pouch"));
    EXPECT_EQ(PlayerData::GetCoins(), coinsBefore);
    EXPECT_TRUE(flyer->coins.empty());
    // Checked last, so it covers the deck, the bad prices and the broken amount at once.
    EXPECT_EQ(PlayerData::GetGems(), 500);
}

TEST_F(ShopTest, ClosingStopsTheFlyAndStepsTheViewStackBack) {
    ShopPopUpController* shop = OpenShop();
    game.AdvanceSeconds(1.0);
    Tile("Gems_Box")->OnBuyButtonClick();
    game.Step(8);
    // Icons must be in flight before the shop closes, or the empty list below would prove nothing.
    ASSERT_FALSE(flyer->gems.empty());
    shop->OnCloseButtonClick();
    game.Step(1);
    EXPECT_TRUE(flyer->gems.empty());
    EXPECT_EQ(ShopPopUpController::instance.get(), nullptr);
    EXPECT_TRUE(AppManager::mainIstances.empty() || AppManager::mainIstances.back().get() != shop->gameObject());
}

TEST_F(ShopTest, TheTabNamesAreTheirSpecifiedNames) {
    using E = ShopPopUpController::ActivePanel;
    // Comparing with literals ties each enumerator to its text, so a changed name fails here.
    EXPECT_EQ(EnumToString(E::Null), "Null");
    EXPECT_EQ(EnumToString(E::Featured), "Featured");
    EXPECT_EQ(EnumToString(E::Resources), "Resources");
    EXPECT_EQ(EnumToString(E::BattleItem), "BattleItem");
}

}  // namespace
}  // namespace runemarch::test
