// Crafting: the order popup's count controls and prices, paying and refunding in 64-bit totals,
// the queue row, and an order's whole life on the game clock (through a restart, finish now for
// gems, cancel with exact refunds).
#include <gtest/gtest.h>

#include <limits>

#include "app/WarningPopUpController.h"
#include "app/UiWidgets.h"
#include "collection/CraftOrder.h"
#include "tests/collection/InventoryFixture.h"

namespace runemarch::test {
namespace {

// Drives crafting from the order popup to delivery, partly through real taps and partly by calling
// the controllers and CraftOrder directly. An order takes its price from the wallet and puts an
// entry in the clock's queue; advancing game time delivers units one by one, and the queue popup
// can finish or cancel what is left. The helpers set the wallet, read the queue and open the
// popups. The expected numbers rest on the fixture's two items: a Bomb costs 50 coins, 2 herbs and
// 1 fire stone and takes 60 s, a Potion costs 30 coins and takes 30 s.
class CraftingTest : public InventoryFixture {
protected:
    // Opens the popup without going through the inventory, fills it for the item and gives it a
    // second of game time before the test reads or taps it.
    CraftInfoPopUpController* OpenOrder(const std::string& item) {
        GameObject* popUp = Open("CraftInfoPopUp");
        auto* order = popUp->GetComponent<CraftInfoPopUpController>();
        order->Set(GameSetting::ItemData(item));
        game.AdvanceSeconds(1.0);
        return order;
    }
    // The queue as (item, count) pairs.
    std::vector<std::pair<std::string, int32_t>> Queue() {
        std::vector<std::pair<std::string, int32_t>> out;
        // Copies the entries in queue order, head first, so a result stays as it was when the
        // queue changes later.
        for (const CraftItemData& e : Clock()->GetCraftItems()) out.emplace_back(e.ItemID, e.Count);
        return out;
    }
    static int32_t Owned(const std::string& item) {
        const PlayerItems* stack = PlayerData::GetItem(item);
        // An item the player does not hold has no stack at all, which counts as zero.
        return stack ? stack->Count() : 0;
    }
    // Sets all four resources, so a test starts from exact amounts. Gems fall to 0 unless they are
    // given.
    void Wallet(int32_t coins, int32_t herbs, int32_t fire, int32_t gems = 0) {
        SetResource(RT::Coin, coins);
        SetResource(RT::Herbs, herbs);
        SetResource(RT::FireStone, fire);
        SetResource(RT::Gem, gems);
    }
    // Compares coins and both materials but not gems; a test that spends gems checks them itself.
    void ExpectWallet(int32_t coins, int32_t herbs, int32_t fire) {
        EXPECT_EQ(PlayerData::GetCoins(), coins);
        EXPECT_EQ(PlayerData::GetResource(RT::Herbs), herbs);
        EXPECT_EQ(PlayerData::GetResource(RT::FireStone), fire);
    }
    // Taps a queue cell of the open Craft tab and returns its popup.
    CraftQueueInfoPopUpController* OpenQueueEntry(int position) {
        // The Craft tab must be open, since the row comes from its live instance, and the position
        // must be that of an existing cell. The result is null when no popup opened, so callers
        // assert on it before use.
        InventoryCraftController* row = InventoryCraftController::instance.get();
        driver.TapAt(driver.ScreenPointOf(row->items[static_cast<size_t>(position)].get()));
        game.AdvanceSeconds(0.5);
        return CraftQueueInfoPopUpController::instance.get();
    }
};

TEST_F(CraftingTest, TheCountStopsAtWhatTheMaterialsAndCoinsPayFor) {
    struct Case {
        const char* what;
        const char* item;
        int32_t coins, herbs, fire;
        int presses;
        int32_t count;
        bool plus, buy;
    };
    // The limit is the smallest of what coins, materials and the cap allow. With 5 herbs and 2
    // fire stones, 5 / 2 and 2 / 1 both give 2 Bombs, though 1000 coins would pay for 20. A
    // million coins would buy 33,333 Potions, so there the cap of 99 decides. The count never
    // shows less than 1, even when nothing is affordable: missing materials then disable buying,
    // while missing coins leave it enabled.
    for (const Case c : {Case{"materials for exactly one", "Bomb", 1000, 2, 1, 3, 1, false, true},
                         Case{"materials for none", "Bomb", 1000, 1, 5, 3, 1, false, false},
                         Case{"materials for two", "Bomb", 1000, 5, 2, 3, 2, false, true},
                         Case{"no materials: coins for three", "Potion", 90, 0, 0, 5, 3, false, true},
                         Case{"no materials and coins for none: buying offers the shop", "Potion", 10, 0, 0, 5, 1, false, true},
                         Case{"no materials, coins galore: one order's cap", "Potion", 1'000'000, 0, 0, 150, 99, false, true}}) {
        SCOPED_TRACE(c.what);
        Wallet(c.coins, c.herbs, c.fire);
        CraftInfoPopUpController* order = OpenOrder(c.item);
        // Calls the handler directly, past the button's enabled state, so the handler itself has
        // to refuse presses beyond the limit.
        for (int i = 0; i < c.presses; ++i) order->OnPlusButtonClick();
        EXPECT_EQ(order->buyCount, c.count);
        EXPECT_EQ(order->buyCountText->GetText(), std::to_string(c.count));
        // Each row presses at least as often as needed to reach its limit, so plus is expected to
        // be off in all of them.
        EXPECT_EQ(order->plusButton->IsEnabled(), c.plus);
        EXPECT_EQ(order->buyButton->IsEnabled(), c.buy);
        EXPECT_EQ(order->minusButton->IsEnabled(), c.count > 1);
        // The popup is removed and a frame run before the next row opens its own, so the rows do
        // not share a count.
        engine().Destroy(order->gameObject());
        game.Step(1);
    }
}

TEST_F(CraftingTest, TheOrderShowsMaterialsTimeAndPriceForTheChosenCount) {
    // 120 coins pay for two Bombs (100) but not three (150), and 5 herbs also stop at two; the 3
    // fire stones would allow three.
    Wallet(120, 5, 3);
    CraftInfoPopUpController* order = OpenOrder("Bomb");
    GameObject* rows = order->content->gameObject();
    ASSERT_EQ(rows->childCount(), 3);  // the hidden template row and one per material
    // The template stays in the list as child 0, so the material rows start at index 1.
    EXPECT_FALSE(rows->GetChild(0)->activeSelf());
    EXPECT_EQ(rows->GetChild(1)->name, "Herbs");
    // Owned amount first, then the need for the chosen count: 5 herbs against 2 for one Bomb.
    EXPECT_EQ(rows->GetChild(1)->GetChild(1)->GetComponent<platform::ui::Label>()->GetText(), "<color=#00FF00>5</color>/2");
    EXPECT_EQ(order->timerText->GetText(), "Crafting time: 01m:00s");
    EXPECT_EQ(order->btnPriceText->GetText(), "<sprite name=Coin> 50");
    EXPECT_EQ(order->btnPriceText->color, platform::engine::Color::White());
    EXPECT_EQ(order->countText->GetText(), "You have: 0");

    // Materials for two, coins for two: the second press is refused.
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/PlusBTN"));
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/PlusBTN"));
    EXPECT_EQ(order->buyCount, 2);
    EXPECT_EQ(order->timerText->GetText(), "Crafting time: 02m:00s");
    EXPECT_EQ(order->btnPriceText->GetText(), "<sprite name=Coin> 100");
    // The need follows the count: one fire stone per Bomb makes 2 for two, while the owned 3 stays
    // as it was.
    EXPECT_EQ(rows->GetChild(2)->GetChild(1)->GetComponent<platform::ui::Label>()->GetText(), "<color=#00FF00>3</color>/2");
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/MinusBTN"));
    EXPECT_EQ(order->buyCount, 1);
    EXPECT_FALSE(order->minusButton->IsEnabled());
}

// Works through CraftOrder alone, without a popup, so the checks must hold even when no button has
// limited the count.
TEST_F(CraftingTest, PayChecksEveryPriceBeforeSpendingAny) {
    ItemData* bomb = GameSetting::ItemData("Bomb");
    // The price is the largest 32-bit value, so two units already go past what 32 bits hold.
    auto* costly = Item<ItemAttack>("Crown", std::numeric_limits<int32_t>::max(), 60, 1, {});
    auto* damaged = Item<ItemAttack>("Cracked", -40, 60, 1, {{RT::Herbs, 1}});
    auto* stolen = Item<ItemAttack>("Stolen", 10, 60, 1, {{RT::Herbs, -3}});
    // 2,147,483,647 x 99 is 212,600,881,053. The expected side widens the price before
    // multiplying, otherwise the test's own product would overflow.
    EXPECT_EQ(CraftOrder::CoinsTotal(*costly, 99), int64_t{std::numeric_limits<int32_t>::max()} * 99);
    struct Case {
        const char* what;
        ItemData* item;
        int32_t count, coins, herbs, fire;
        bool paid;
    };
    // Nearly all refused rows fail for one reason alone. The wallet of the row past the cap could
    // pay for 100 Bombs (5000 coins, 200 herbs, 100 fire stones), so only the count can refuse it.
    // Three Bombs cost 150, 6 and 3; the short rows miss that by one coin or one stone. Two Crowns
    // come to 4,294,967,294, which would wrap to -2 in 32 bits and look affordable.
    for (const Case c : {Case{"no units", bomb, 0, 1000, 10, 10, false},
                         Case{"past one order's cap", bomb, CraftOrder::kMaxCount + 1, 1'000'000, 1000, 1000, false},
                         Case{"a fire stone short: no coins go either", bomb, 3, 1000, 6, 2, false},
                         Case{"coins short", bomb, 3, 149, 6, 3, false},
                         Case{"a total past every purse", costly, 2, std::numeric_limits<int32_t>::max(), 0, 0, false},
                         Case{"a negative price would pay the player", damaged, 1, 0, 5, 0, false},
                         Case{"a negative material count would pay the player", stolen, 1, 100, 0, 0, false},
                         Case{"everything covered", bomb, 3, 150, 6, 3, true}}) {
        SCOPED_TRACE(c.what);
        Wallet(c.coins, c.herbs, c.fire);
        EXPECT_EQ(CraftOrder::Pay(*c.item, c.count), c.paid);
        // A refusal must leave the wallet exactly as it was, which shows up a payment that takes
        // one resource before finding another short. The paid row holds the exact price, so it
        // ends at zero.
        if (c.paid) ExpectWallet(0, 0, 0);
        else ExpectWallet(c.coins, c.herbs, c.fire);
    }
}

TEST_F(CraftingTest, BuyingWithTooFewCoinsOffersTheShopAndSpendsNothing) {
    // One coin short of a Bomb with exactly enough materials, so the buy button is enabled and the
    // tap reaches the coin check.
    Wallet(49, 2, 1);
    OpenOrder("Bomb");
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/BuyBTN"));
    game.AdvanceSeconds(0.5);
    WarningPopUpController* warning = WarningPopUpController::Instance();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->labelText->GetText(), "Not enough coins");
    ExpectWallet(49, 2, 1);
    EXPECT_TRUE(Queue().empty());
    EXPECT_NE(CraftInfoPopUpController::instance.get(), nullptr) << "the order stays open";
}

TEST_F(CraftingTest, SkipPriceCountsStartedMinutes) {
    // Adds 10 ms to the whole seconds, a remainder that must not count as a started minute.
    const auto left = [](int64_t seconds) { return TimeSpan::FromSeconds(seconds) + TimeSpan::FromMilliseconds(10); };
    // The price is 5 gems per started minute: 200 s is three full minutes and a part, so four are
    // charged. At 0 s only the 10 ms remain and the price is 0.
    EXPECT_EQ(CraftOrder::SkipPrice(left(200)), 4 * 5) << "3 min 20 s";
    EXPECT_EQ(CraftOrder::SkipPrice(left(120)), 2 * 5) << "exactly 2 min: the clock's 10 ms do not start a third";
    EXPECT_EQ(CraftOrder::SkipPrice(left(1)), 5);
    EXPECT_EQ(CraftOrder::SkipPrice(left(0)), 0);
}

TEST_F(CraftingTest, AnOrderLivesOnTheClockThroughARestartUntilFinishedOrCancelled) {
    Wallet(1000, 10, 5, 20);
    OpenInventory(Panel::Craft);
    InventoryCraftController* row = InventoryCraftController::instance.get();
    ASSERT_NE(row, nullptr);
    // An empty queue shows four placeholders; entries take their places from the left, so one
    // order leaves three.
    EXPECT_EQ(ChildNames(row->content->gameObject(), true), (std::vector<std::string>(4, "CraftQueueEmpty")));

    // Three Bombs, paid up front.
    driver.TapAt(driver.ScreenPointOf(InventoryPopUpController::instance->craftContent->gameObject()->GetChild(0)));
    game.AdvanceSeconds(0.5);
    ASSERT_NE(CraftInfoPopUpController::instance.get(), nullptr);
    // The count starts at 1, so two presses make three.
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/PlusBTN"));
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/PlusBTN"));
    ASSERT_TRUE(driver.Tap("CraftInfoPopUp(Clone)/Window/BuyBTN"));
    game.AdvanceSeconds(0.5);
    // Three Bombs take 150 coins, 6 herbs and 3 fire stones from 1000, 10 and 5, all at the moment
    // of buying.
    ExpectWallet(850, 4, 2);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::string, int32_t>>{{"Bomb", 3}}));
    EXPECT_EQ(ChildNames(row->content->gameObject(), true),
              (std::vector<std::string>{"CraftQueueCell", "CraftQueueEmpty", "CraftQueueEmpty", "CraftQueueEmpty"}));
    EXPECT_TRUE(row->uiControllers[0]->timer->activeSelf()) << "the head runs its clock";

    // One minute later the first is delivered.
    game.AdvanceSeconds(60.5);
    EXPECT_EQ(Owned("Bomb"), 1);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::string, int32_t>>{{"Bomb", 2}}));
    EXPECT_EQ(row->uiControllers[0]->text->GetText(), "x2");

    // The game is closed for 70 s; on the next start the clock catches up one more.
    engine().Destroy(InventoryPopUpController::instance->gameObject());
    Restart(70.0);
    // About 132 s have passed since buying. Two Bombs took 120 of them, and the third is due at
    // 180.
    game.AdvanceSeconds(1.5);
    EXPECT_EQ(Owned("Bomb"), 2);
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::string, int32_t>>{{"Bomb", 1}}));
    ExpectWallet(850, 4, 2);

    // Finishing the last one now costs one started minute.
    OpenInventory(Panel::Craft);
    row = InventoryCraftController::instance.get();
    CraftQueueInfoPopUpController* entry = OpenQueueEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->buyCountText->GetText(), "In the queue: 1");
    // Under 48 s remain, which is one started minute: 5 gems, leaving 15 of the 20.
    EXPECT_EQ(entry->SkipPrice(), 5);
    EXPECT_EQ(entry->btnPriceText->GetText(), "<sprite name=Gem> 5");
    ASSERT_TRUE(driver.Tap("CraftQueueInfoPopUp(Clone)/Window/SkipBTN"));
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(PlayerData::GetGems(), 15);
    EXPECT_EQ(Owned("Bomb"), 3);
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(row->uiControllers.empty());

    // Two Potions and then a Bomb; the Bomb waits, so its popup shows its own full time.
    row->AddToCraft("Potion", 2);
    ASSERT_TRUE(CraftOrder::Pay(*GameSetting::ItemData("Potion"), 2));
    row->AddToCraft("Bomb", 1);
    ASSERT_TRUE(CraftOrder::Pay(*GameSetting::ItemData("Bomb"), 1));
    ExpectWallet(850 - 60 - 50, 2, 1);
    game.AdvanceSeconds(0.5);
    entry = OpenQueueEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->timerText->GetText(), "Crafting time: 01m:00s");
    EXPECT_EQ(entry->SkipPrice(), 5);
    ASSERT_TRUE(driver.Tap("CraftQueueInfoPopUp(Clone)/Window/CancelBTN"));
    game.AdvanceSeconds(0.5);
    ExpectWallet(850 - 60, 4, 2);  // the Bomb's price, exactly
    EXPECT_EQ(Queue(), (std::vector<std::pair<std::string, int32_t>>{{"Potion", 2}}));

    // Half way through the Potions one is delivered; cancelling returns only the other's coins.
    game.AdvanceSeconds(30.0);
    EXPECT_EQ(Owned("Potion"), 1);
    entry = OpenQueueEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->buyCountText->GetText(), "In the queue: 1");
    ASSERT_TRUE(driver.Tap("CraftQueueInfoPopUp(Clone)/Window/CancelBTN"));
    game.AdvanceSeconds(0.5);
    // The two Potions cost 60 and one was undelivered, so 30 coins come back: 790 + 30 = 820.
    ExpectWallet(850 - 30, 4, 2);
    EXPECT_EQ(Owned("Potion"), 1) << "a delivered item stays";
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(CraftQueueInfoPopUpController::instance.get(), nullptr);
}

TEST_F(CraftingTest, TheQueuePopUpClosesWhenItsEntryIsDelivered) {
    Wallet(1000, 10, 5);
    OpenInventory(Panel::Craft);
    // Queued without paying, since only the popup's life matters here.
    InventoryCraftController::instance->AddToCraft("Potion", 1);
    game.AdvanceSeconds(0.5);
    CraftQueueInfoPopUpController* entry = OpenQueueEntry(0);
    ASSERT_NE(entry, nullptr);
    game.AdvanceSeconds(31.0);
    EXPECT_EQ(Owned("Potion"), 1);
    // Asks the static instance and leaves the entry pointer alone, because the popup it points to
    // is gone by now.
    EXPECT_EQ(CraftQueueInfoPopUpController::instance.get(), nullptr);
}

TEST_F(CraftingTest, MoreThanFourEntriesScrollWithAShadeAndFourOrFewerSlideBack) {
    OpenInventory(Panel::Craft);
    InventoryCraftController* row = InventoryCraftController::instance.get();
    // Alternates the items because neighbours of the same kind would merge, and five entries are
    // needed to go past the four places.
    for (const char* item : {"Bomb", "Potion", "Bomb", "Potion", "Bomb"}) row->AddToCraft(item, 1);
    row->AddToCraft("Bomb", 2);  // the same item as the last entry adds to it
    EXPECT_EQ(Queue().size(), 5u);
    EXPECT_EQ(Queue().back().second, 3);
    EXPECT_EQ(row->uiControllers.size(), 5u);
    EXPECT_EQ(ChildNames(row->content->gameObject(), true), (std::vector<std::string>(5, "CraftQueueCell")));
    EXPECT_TRUE(row->shadow->activeSelf());
    EXPECT_TRUE(row->scroll->horizontal);
    // Scrolls the row away by hand, so that the slide back has a distance to cover.
    row->content->SetAnchoredPosition({-300, row->content->anchoredPosition().y});

    // Takes the index along with the name, since Bomb stands in several entries. A count of -1
    // removes the whole entry, here all three units of the last one. The queue is changed behind
    // the row's back, so the row has to be refreshed after it.
    Clock()->RemoveCraftItem("Bomb", 4, -1);
    row->UpdateCraftItems();
    EXPECT_FALSE(row->shadow->activeSelf());
    EXPECT_FALSE(row->scroll->horizontal);
    game.AdvanceSeconds(0.6);
    EXPECT_NEAR(row->content->anchoredPosition().x, 0.0f, 0.5f);
    // Taking out the head renumbers the rest, and only the new head runs a clock.
    Clock()->RemoveCraftItem("Bomb", 0, -1);
    row->UpdateCraftItems();
    ASSERT_EQ(row->uiControllers.size(), 3u);
    // Potion, Bomb and Potion remain. A cell's ID is its place in the queue, so after the head is
    // gone the IDs must run from 0 again or a cell would refer to the wrong entry.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row->uiControllers[i]->ID, static_cast<int32_t>(i));
    EXPECT_EQ(row->uiControllers[0]->itemId, "Potion");
    EXPECT_TRUE(row->uiControllers[0]->clock);
    EXPECT_FALSE(row->uiControllers[1]->clock);
}

}  // namespace
}  // namespace runemarch::test
