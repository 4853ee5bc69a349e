// Every purchase in the deck editor and the inventory reaches the disk in one flush with what it
// paid: levelling, evolving, roster slots, placing a craft order, finishing one for gems and
// cancelling one. The game may be killed after any flush; the stored profile then holds the
// payment and the purchase, or neither.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ConfirmPurchasePopUpController.h"
#include "tests/collection/DeckEditorFixture.h"
#include "tests/collection/InventoryFixture.h"
#include "tests/support/FlushWatch.h"

namespace runemarch::test {
namespace {

class EditorPaymentFlushTest : public DeckEditorFixture, public ::testing::WithParamInterface<PaidAction<EditorPaymentFlushTest>> {
public:
    // Knight (level 2) levelled with Wolf as the sacrifice.
    std::function<void()> LevelUp() {
        Own("Knight", GS::RarityType::R1, CT::Unit, 2);
        Own("Wolf");
        SetResource(RT::Coin, 1000);
        DeckManager* editor = Arrange();
        editor->FindPoolCard("Knight.1")->CardTap();
        game.AdvanceSeconds(0.6);
        EXPECT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/LevelUpBTN"));
        game.Step();
        EXPECT_TRUE(editor->IsLevelUpSet());
        editor->FindPoolCard("Wolf.1")->CardTap();
        LevelUpBlockUI* panel = editor->levelUpPanel.get();
        return [panel] {
            panel->OnLevelUpButtonClicked();
            EXPECT_FALSE(PlayerData::HasCard("Wolf.1"));
        };
    }
    // Knight evolved to rarity 2 for coins and soulstones.
    std::function<void()> Evolve() {
        ResourcesPrice toTwo;
        toTwo.priceItems = {{RT::Coin, 100}, {RT::Soulstone, 5}};
        global.evolvePrice = {toTwo};
        Own("Knight", GS::RarityType::R1, CT::Unit, 3);
        SetResource(RT::Coin, 150);
        SetResource(RT::Soulstone, 5);
        DeckManager* editor = Arrange();
        return [this, editor] {
            editor->OnCardEvolved(&global.evolvePrice[0], PlayerData::GetCard("Knight.1"), GS::RarityType::R2);
            EXPECT_EQ(PlayerData::GetCard("Knight.1")->RarityType(), GS::RarityType::R2);
        };
    }
    // Roster slots for gems, confirmed in the purchase popup.
    std::function<void()> Slots() {
        prices.prices.emplace_back("Increase_Cards_Gap", PriceInfo::PurchasedCurrency::Gem, "50",
                                   PriceInfo::PurchasedProduct::Resource, "5", "Cards_Gap");
        GlobalSetting::SetPricesInfo(&prices);
        global.cardsSlotsBuyAmount = 5;
        SetResource(RT::Gem, 70);
        DeckManager* editor = Arrange();
        editor->OnAddSlotsClicked();
        ConfirmPurchasePopUpController* confirm = ConfirmPurchasePopUpController::Instance();
        EXPECT_NE(confirm, nullptr);
        return [confirm] { confirm->messages.at(0)(); };
    }

protected:
    // The editor open on a profile that has played and is stored as it stands.
    DeckManager* Arrange() {
        SetResource(RT::Experience, 10);
        PlayerData::SaveResources();
        PlayerData::SaveAll();
        return OpenEditor();
    }
    PricesInfo prices;
};

TEST_P(EditorPaymentFlushTest, ThePaymentAndWhatItBuysReachTheDiskInOneFlush) {
    const auto& row = GetParam();
    const std::function<void()> action = (this->*row.arrange)();
    ASSERT_FALSE(HasFatalFailure());
    ExpectOneWholeFlush(row.paid, row.bought, action);
}

using EditorRow = PaidAction<EditorPaymentFlushTest>;
INSTANTIATE_TEST_SUITE_P(
    EachPurchase, EditorPaymentFlushTest,
    ::testing::Values(EditorRow{"LevelUp", {"Resources"}, {"CardsProgress"}, &EditorPaymentFlushTest::LevelUp},
                      EditorRow{"Evolve", {"Resources"}, {"CardsProgress"}, &EditorPaymentFlushTest::Evolve},
                      EditorRow{"RosterSlots", {"Resources"}, {"UnitPoolCount", "HeroPoolCount"}, &EditorPaymentFlushTest::Slots}),
    ActionName<EditorPaymentFlushTest>);

class CraftPaymentFlushTest : public InventoryFixture, public ::testing::WithParamInterface<PaidAction<CraftPaymentFlushTest>> {
public:
    // Two Bombs ordered: coins, herbs and a fire stone each.
    std::function<void()> Order() {
        Arrange(1000, 10, 5);
        GameObject* popUp = Open("CraftInfoPopUp");
        auto* order = popUp->GetComponent<CraftInfoPopUpController>();
        order->Set(GameSetting::ItemData("Bomb"));
        game.AdvanceSeconds(1.0);
        order->OnPlusButtonClick();
        return [this, order] {
            order->OnBuyButtonClick();
            EXPECT_EQ(Clock()->GetCraftItems().size(), 1u);
            EXPECT_EQ(PlayerData::GetCoins(), 900);
        };
    }
    // The queued Bombs finished now for gems.
    std::function<void()> Skip() {
        CraftQueueInfoPopUpController* entry = QueuedEntry();
        return [entry] {
            entry->OnBuyButtonClick();
            EXPECT_EQ(PlayerData::GetItem("Bomb")->Count(), 2);
            EXPECT_FALSE(platform::prefs::Preferences::HasKey("CraftDateTimers_0")) << "the finished entry is still stored";
        };
    }
    // The queued Bombs cancelled: their whole price back.
    std::function<void()> Cancel() {
        CraftQueueInfoPopUpController* entry = QueuedEntry();
        return [entry] {
            entry->OnCancelButtonClick();
            EXPECT_EQ(PlayerData::GetCoins(), 1000);
            EXPECT_EQ(PlayerData::GetResource(RT::Herbs), 10);
            EXPECT_EQ(PlayerData::GetResource(RT::FireStone), 5);
        };
    }

protected:
    // A wallet on a profile stored as it stands, the clock's queue with it.
    void Arrange(int32_t coins, int32_t herbs, int32_t fire) {
        SetResource(RT::Coin, coins);
        SetResource(RT::Herbs, herbs);
        SetResource(RT::FireStone, fire);
        SetResource(RT::Gem, 100);
        PlayerData::SaveResources();
        PlayerData::SaveItems();
        Clock()->Save();
    }
    // Two Bombs already paid for and queued, and the queue cell's popup.
    CraftQueueInfoPopUpController* QueuedEntry() {
        Clock()->AddCraftItem("Bomb", 2);
        Arrange(900, 6, 3);
        OpenInventory(Panel::Craft);
        InventoryCraftController* row = InventoryCraftController::instance.get();
        driver.TapAt(driver.ScreenPointOf(row->items.at(0).get()));
        game.AdvanceSeconds(0.5);
        EXPECT_NE(CraftQueueInfoPopUpController::instance.get(), nullptr);
        return CraftQueueInfoPopUpController::instance.get();
    }
};

TEST_P(CraftPaymentFlushTest, ThePaymentAndWhatItBuysReachTheDiskInOneFlush) {
    const auto& row = GetParam();
    const std::function<void()> action = (this->*row.arrange)();
    ASSERT_FALSE(HasFatalFailure());
    ExpectOneWholeFlush(row.paid, row.bought, action);
}

using CraftRow = PaidAction<CraftPaymentFlushTest>;
INSTANTIATE_TEST_SUITE_P(
    EachPurchase, CraftPaymentFlushTest,
    ::testing::Values(CraftRow{"Order", {"Resources"}, {"CraftDateTimers_0", "CraftTimeStart"}, &CraftPaymentFlushTest::Order},
                      CraftRow{"FinishForGems", {"Resources"}, {"Items", "CraftDateTimers_0"}, &CraftPaymentFlushTest::Skip},
                      CraftRow{"Cancel", {"Resources"}, {"CraftDateTimers_0"}, &CraftPaymentFlushTest::Cancel}),
    ActionName<CraftPaymentFlushTest>);

}  // namespace
}  // namespace runemarch::test
