// The loot preview: which resources and cards a level can give, in what order, and the row's layout.
#include <gtest/gtest.h>

#include "app/InfoPopUpController.h"
#include "tests/campaign/CampaignFixture.h"

namespace runemarch::test {
namespace {

// Fixture for the loot preview. SetUp gives global level 1 a full set of loot, and the helpers
// read the built tiles back in child order, which is the order the player sees.
class LootPopUpTest : public CampaignFixture {
protected:
    void SetUp() override {
        // Global level 1 (episode 1, level 2): experience, coins, first-clear gems, one card
        // draw up to 2, a summon chip chance and a free chip value the preview never shows.
        auto& row = loot.loot[1].LootResources;
        row[static_cast<size_t>(RT::Experience)] = 10;
        row[static_cast<size_t>(RT::Coin)] = 20;
        row[static_cast<size_t>(RT::Gem)] = 5;
        row[static_cast<size_t>(RT::CardsIncome)] = 1;
        row[static_cast<size_t>(RT::CardsIncomeMax)] = 2;
        row[static_cast<size_t>(RT::SummonChip)] = 10;
        row[static_cast<size_t>(RT::FreeSummonChip)] = 5;
        // The drop lists count levels from 1, while the loot table counts from 0. Global level 1
        // therefore matches id 2, which all three cards here carry; 9 and 1 belong to other
        // levels.
        heroDrops = {DropInfo("Morgan", {2, 9})};
        unitDrops = {DropInfo("Wolf", {1, 2}), DropInfo("Ghost", {2})};  // Ghost has no definition
        PlayerData::SetCurrentEpisode(0);
        PlayerData::SetCurrentLevel(1);
    }

    // Takes a global level index. The tiles are made by SetLoot, so it must run before anything
    // reads the rows. Returns null when the popup or its controller is absent.
    LootPopUpController* OpenLoot(int32_t level) {
        GameObject* popUp = Open("LootPopUp");
        auto* p = popUp ? popUp->GetComponent<LootPopUpController>() : nullptr;
        if (p) p->SetLoot(level);
        game.Step(2);
        return p;
    }
    // Reads the resource row only. Its tiles must all have a resource type, since it is
    // dereferenced; card tiles live under a separate parent.
    static std::vector<std::string> Resources(LootPopUpController* p) {
        std::vector<std::string> out;
        GameObject* row = p->lootItemParentTransform->gameObject();
        for (int i = 0; i < row->childCount(); ++i)
            out.push_back(EnumToString(*row->GetChild(i)->GetComponent<LootPopUpItem>()->resourceType));
        return out;
    }
    // The counterpart for the card row, where each tile must hold a card.
    static std::vector<std::string> Cards(LootPopUpController* p) {
        std::vector<std::string> out;
        GameObject* row = p->lootCardParentTransform->gameObject();
        for (int i = 0; i < row->childCount(); ++i) out.push_back(row->GetChild(i)->GetComponent<LootPopUpItem>()->card->CardName());
        return out;
    }
};

TEST_F(LootPopUpTest, AnUnfinishedLevelShowsItsResourcesAndItsDroppableCardsHeroesFirst) {
    LootPopUpController* p = OpenLoot(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LootPopUpController::instance.get(), p);
    // The row sets seven values but shows four tiles: the two card income values stand for cards,
    // not for a resource of their own, and FreeSummonChip is left out.
    EXPECT_EQ(Resources(p), (std::vector<std::string>{"Experience", "Coin", "Gem", "SummonChip"}));
    EXPECT_EQ(Cards(p), (std::vector<std::string>{"Morgan", "Wolf"}));
    // Only cards that get a tile ask for a picture, so nothing is requested for Ghost.
    EXPECT_EQ(pictures, (std::vector<std::string>{"Morgan_Image", "Wolf_Image"}));
    EXPECT_EQ(p->labelText->GetText(), "Possible loot");
    // Five resources (card income counts once) and three droppable ids: the row scrolls from its left.
    EXPECT_EQ(LootPopUpController::PreviewFor(1).layoutCount, 8);
    // Scrolling goes by the layout count of 8, not by the six tiles really shown. Ghost is in the
    // count although it has no tile.
    EXPECT_TRUE(p->scrollRect->horizontal);
    EXPECT_EQ(p->lootParentTransform->pivot(), (platform::engine::Vec2{0.0f, 0.5f}));
    // Child 2 is the gem tile, after Experience and Coin. Its label is the display name "Gems",
    // not the enumeration name "Gem".
    GameObject* gem = p->lootItemParentTransform->gameObject()->GetChild(2);
    EXPECT_EQ(gem->FindChild("Label")->GetComponent<platform::ui::Label>()->GetText(), "Gems");

    // A resource tile explains itself; a card tile opens the card's information.
    driver.TapAt(driver.ScreenPointOf(gem));
    ASSERT_NE(InfoPopUpController::Instance(), nullptr);
    // Called directly because the popup opened by the gem tile is still up, and a tap on the card
    // tile might not get past it.
    p->lootCardParentTransform->gameObject()->GetChild(0)->GetComponent<LootPopUpItem>()->ShowInfo();
    EXPECT_EQ(ShownCard(), "Morgan");
}

// The two rules are independent. Gems depend on the status alone, and cards on how many were
// received against the cap of 2: 2 received hides them, 1 received still lists both, and a
// finished level with none received keeps its cards.
TEST_F(LootPopUpTest, FirstClearRewardsAndCardsGoOnceEarned) {
    struct Case {
        const char* what;
        uint8_t status;
        uint8_t cardsReceived;
        std::vector<std::string> resources;
        std::vector<std::string> cards;
    } cases[] = {
        {"finished: no gems", 2, 0, {"Experience", "Coin", "SummonChip"}, {"Morgan", "Wolf"}},
        {"card cap reached: no cards", 1, 2, {"Experience", "Coin", "Gem", "SummonChip"}, {}},
        {"one card left to get", 1, 1, {"Experience", "Coin", "Gem", "SummonChip"}, {"Morgan", "Wolf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData::levelsProgress()[1].status = c.status;
        PlayerData::levelsProgress()[1].cardReceived = c.cardsReceived;
        LootPopUpController* p = OpenLoot(1);
        EXPECT_EQ(Resources(p), c.resources);
        EXPECT_EQ(Cards(p), c.cards);
        // Each case opens a new popup, so the old one is destroyed and a frame stepped before the
        // next round.
        platform::engine::Destroy(p->gameObject());
        game.Step(1);
    }
}

// Coins, experience and card income make three, and the two heroes bring the count to 5. Only four
// tiles are built, yet the row scrolls because of the count. Level 4 matches drop id 5, so the
// unit drops from SetUp stay out.
TEST_F(LootPopUpTest, CoinsExperienceAndTwoDroppableHeroesMakeFiveAndOnlyTheTwoResourcesGetTiles) {
    auto& row = loot.loot[4].LootResources;
    row[static_cast<size_t>(RT::Experience)] = 10;
    row[static_cast<size_t>(RT::Coin)] = 20;
    row[static_cast<size_t>(RT::CardsIncome)] = 1;
    row[static_cast<size_t>(RT::CardsIncomeMax)] = 1;
    heroDrops = {DropInfo("Arthur", {5}), DropInfo("Morgan", {5})};
    const auto preview = LootPopUpController::PreviewFor(4);
    EXPECT_EQ(preview.layoutCount, 5);
    LootPopUpController* p = OpenLoot(4);
    EXPECT_EQ(Resources(p), (std::vector<std::string>{"Experience", "Coin"}));
    EXPECT_EQ(Cards(p), (std::vector<std::string>{"Arthur", "Morgan"}));
    EXPECT_TRUE(p->scrollRect->horizontal);
}

// With coins alone the count is 1 and the row stays centred. No drop list carries id 3, the one
// for this level. Indices beyond either end of the loot table give an empty preview instead of
// reading outside it.
TEST_F(LootPopUpTest, AShortRowKeepsItsLayoutAndALevelWithoutARowShowsNothing) {
    auto& row = loot.loot[2].LootResources;
    row[static_cast<size_t>(RT::Coin)] = 20;
    LootPopUpController* p = OpenLoot(2);
    EXPECT_EQ(Resources(p), std::vector<std::string>{"Coin"});
    EXPECT_FALSE(p->scrollRect->horizontal);
    EXPECT_EQ(p->lootParentTransform->pivot(), (platform::engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(LootPopUpController::PreviewFor(99).layoutCount, 0);
    EXPECT_EQ(LootPopUpController::PreviewFor(-1).layoutCount, 0);
}

// Nothing passes a level to the loot popup here: the button has to take it from the player's
// current level, which must therefore be set before the tap.
TEST_F(LootPopUpTest, TheLevelPopUpsLootButtonPreviewsTheCurrentLevel) {
    PlayerData::SetCurrentEpisode(0);
    PlayerData::SetCurrentLevel(1);
    Open("DungeonInfoPopup");
    game.Step(2);
    ASSERT_TRUE(driver.Tap("LootBTN"));
    game.Step(2);
    LootPopUpController* p = LootPopUpController::instance.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Cards(p), (std::vector<std::string>{"Morgan", "Wolf"}));
    // The window gets time to finish opening before the tap. The full path then picks this popup's
    // own close button.
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.Tap("LootPopUp(Clone)/Window/CloseBTN"));
    // Closing takes a moment too, so the instance is checked only after it.
    game.AdvanceSeconds(0.4);
    EXPECT_EQ(LootPopUpController::instance.get(), nullptr);
}

}  // namespace
}  // namespace runemarch::test
