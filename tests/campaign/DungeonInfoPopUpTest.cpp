// The level information popup: its rows for a level, the deck pages, the battle item row, the
// checks before a battle, the stamina spend and the battle scene of the layout mode.
#include <gtest/gtest.h>

#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/WarningPopUpController.h"
#include "campaign/DungeonCardUI.h"
#include "tests/campaign/CampaignFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

// Fixture for the level popup tests. The helpers walk a deck page by child position and work out
// expected power through DeckCard itself, so the expected totals follow the card definitions
// instead of being written out as numbers.
class DungeonInfoPopUpTest : public CampaignFixture {
protected:
    std::string Text(const platform::engine::Ref<ui::Label>& l) { return l ? l->GetText() : "<none>"; }
    // Child 0 of a deck page holds the unit tiles directly. A page added to or reordered in the
    // template must keep this position.
    GameObject* UnitTiles(DungeonInfoPopUpController* p, int deck) { return p->decks[deck]->GetChild(0); }
    // The hero tiles sit one level deeper, and two fixed children come before them in the same
    // parent. That is why callers pass 2 to ChildNames when they read the hero.
    GameObject* HeroTiles(DungeonInfoPopUpController* p, int deck) { return p->decks[deck]->GetChild(1)->GetChild(0); }
    // Gives the power of a single copy, so callers multiply by the count themselves, as in 3 *
    // Power("Wolf"). For a group other than Enemy the name must have a card definition, because
    // its rarity is read from there.
    static int Power(const std::string& name, GameSetting::GroupTypes group = GameSetting::GroupTypes::Enemy) {
        // Enemy entries here are all R1; owned copies have their definition's rarity.
        const auto rarity = group == GameSetting::GroupTypes::Enemy ? GameSetting::RarityType::R1
                                                                    : GameSetting::FindCardData(name)->RarityType();
        DeckCard card(name, 1, 1, rarity, group, 0);
        return card.GetCardDeckPower();
    }
};

// The cards are listed in an order that differs from the expected row, so the sorting has to do
// the work. Counts 3, 1, 1, 1 and 0 give six tiles: Wolf appears three times and Knight, with a
// count of 0, not at all.
TEST_F(DungeonInfoPopUpTest, EnemyRowPutsTheBossFirstThenHeroesThenUnitsByPowerWithACopyPerCount) {
    // Level 3 of episode 1 (global 5): the boss, a hero and two units with three wolves.
    dungeons[5]->dungeonCards = {
        DeckCard("Wolf", 3, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0),
        DeckCard("Archer", 1, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0),
        DeckCard("Morgan", 1, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0),
        DeckCard("RatKing", 1, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0),
        DeckCard("Knight", 0, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0),
    };
    // The cost is set on global level 5, the same level that OpenLevel(1, 2) opens: with three
    // levels to an episode, 1 * 3 + 2 = 5.
    loot.loot[5].StaminaCost = 7;
    DungeonInfoPopUpController* p = OpenLevel(1, 2);
    ASSERT_NE(p, nullptr);
    // The expected order below puts Archer before Wolf, which holds only while Archer is the
    // stronger card. If the card data changes, the test stops here instead of failing on a
    // puzzling list.
    ASSERT_GT(Power("Archer"), Power("Wolf"));
    EXPECT_EQ(ChildNames(p->enemyContent->gameObject()),
              (std::vector<std::string>{"RatKing", "Morgan", "Archer", "Wolf", "Wolf", "Wolf"}));
    // The total counts copies, not entries: Wolf goes in three times and Knight adds nothing.
    EXPECT_EQ(Text(p->enemyDeckPowerCount),
              std::to_string(Power("RatKing") + Power("Morgan") + Power("Archer") + 3 * Power("Wolf")));
    EXPECT_EQ(Text(p->stageNameText), "Stage 3");
    EXPECT_EQ(Text(p->staminaCostText), "7");
    // Six tiles do not fit: the row scrolls and starts at its left edge.
    EXPECT_TRUE(p->enemyScrollRect->horizontal);
    EXPECT_EQ(p->enemyContent->pivot(), (platform::engine::Vec2{0.0f, 0.5f}));
    // The boss is sorted to the front, so the first tile is the one that must show its hpPanel.
    auto* boss = p->enemyContent->gameObject()->GetChild(0)->GetComponent<DungeonCardUI>();
    EXPECT_TRUE(boss->hpPanel->activeSelf());
    EXPECT_FLOAT_EQ(p->canvasGroupSA->alpha, 1.0f);
    EXPECT_FALSE(p->antiTapPanel->activeSelf());
}

// One entry with a count of 4 makes four tiles, so it is the number of tiles and not of entries
// that decides the layout. Four stay centred without scrolling, while the six of the previous test
// scroll from the left.
TEST_F(DungeonInfoPopUpTest, FourEnemyTilesKeepTheRowsOwnLayout) {
    dungeons[0]->dungeonCards = {DeckCard("Wolf", 4, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0)};
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    EXPECT_EQ(p->enemyContent->gameObject()->childCount(), 4);
    EXPECT_FALSE(p->enemyScrollRect->horizontal);
    EXPECT_EQ(p->enemyContent->pivot(), (platform::engine::Vec2{0.5f, 0.5f}));
}

// Pages are numbered from 0 and labels from 1. A stored choice of 7 is beyond the five pages, so
// it becomes 4 and reads "Deck 5"; that page has no stored deck, hence its power of 0.
TEST_F(DungeonInfoPopUpTest, ThreeStoredDecksFillFivePagesAndAStoredChoiceBeyondThemIsClamped) {
    PlayerDecks().clear();
    GiveDeck(0, "Arthur", {"Wolf", "Archer", "Knight"});
    GiveDeck(1, "", {"Wolf", "Wolf"});
    GiveDeck(2, "Morgan", {"Knight"});
    // Checks the setup: exactly three decks are stored, so pages 3 and 4 really have nothing
    // behind them.
    ASSERT_EQ(PlayerDecks().size(), 3u);
    PlayerData::SetSelectedDeck(7);
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    ASSERT_EQ(p->decks.size(), 5u);
    EXPECT_EQ(PlayerData::SelectedDeck(), 4) << "clamped to the last page before use";
    EXPECT_EQ(p->scrollSnap->CurrentPage(), 4);
    EXPECT_EQ(Text(p->playerNameText), "Deck 5");
    EXPECT_EQ(Text(p->playerDeckPowerCount), "0");

    // Deck 1: three units and five empty tiles; the hero after the page's two fixed children.
    EXPECT_EQ(ChildNames(UnitTiles(p, 0)), (std::vector<std::string>{"Wolf", "Archer", "Knight", "DungeonCardEmpty(Clone)",
                                                                      "DungeonCardEmpty(Clone)", "DungeonCardEmpty(Clone)",
                                                                      "DungeonCardEmpty(Clone)", "DungeonCardEmpty(Clone)"}));
    EXPECT_EQ(ChildNames(HeroTiles(p, 0), 2), std::vector<std::string>{"Arthur"});
    // Deck 2 has no hero and still its units' power; decks 4 and 5 are not stored and are empty.
    EXPECT_EQ(ChildNames(HeroTiles(p, 1), 2), std::vector<std::string>{"DungeonCardEmpty(Clone)"});
    // Friend makes Power take the rarity from the card definition, as owned cards do, instead of
    // the R1 used for enemies.
    const auto F = GameSetting::GroupTypes::Friend;
    EXPECT_EQ(p->deckPower, (std::vector<int32_t>{Power("Arthur", F) + Power("Wolf", F) + Power("Archer", F) + Power("Knight", F),
                                                  2 * Power("Wolf", F), Power("Morgan", F) + Power("Knight", F), 0, 0}));
    // A page without a stored deck is still filled: eight empty unit tiles and one empty hero
    // tile. Page 0 reaches the same eight with three units and five empty tiles.
    for (int d : {3, 4}) {
        EXPECT_EQ(UnitTiles(p, d)->childCount(), 8);
        EXPECT_EQ(ChildNames(HeroTiles(p, d), 2), std::vector<std::string>{"DungeonCardEmpty(Clone)"});
    }

    // Swiping back to page 3 picks deck 3 at once.
    p->scrollSnap->ChangePage(2);
    EXPECT_EQ(PlayerData::SelectedDeck(), 2);
    EXPECT_EQ(Text(p->playerNameText), "Deck 3");
    EXPECT_EQ(Text(p->playerDeckPowerCount), std::to_string(Power("Morgan", F) + Power("Knight", F)));
    // Gives the page change time to settle, so the drag below starts from page index 2.
    game.AdvanceSeconds(1.0);
    // A swipe by finger turns one page.
    const auto centre = driver.ScreenPointOf(p->scrollSnap->gameObject());
    // Dragging 400 to the left brings in the next page, from index 2 to 3. No deck is stored
    // there, yet the page can still be selected.
    driver.Drag(centre, {centre.x - 400, centre.y});
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(PlayerData::SelectedDeck(), 3);
}

// The row has four slots and each cell is named after its item, or "Empty". Slot 1 was never
// filled, and slot 3 holds a name without a definition; both must look the same.
TEST_F(DungeonInfoPopUpTest, ItemRowHoldsOneCellPerSlotAndRebuildsOnlyTheSlotThatChanged) {
    PlayerData::AddItems("Bomb", 2);
    PlayerData::AddItems("Shield", 1);
    PlayerData::EquipBattleItemsDeck(0, "Bomb");
    PlayerData::EquipBattleItemsDeck(2, "Shield");
    PlayerData::EquipBattleItemsDeck(3, "Vanished");  // names no item definition
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    GameObject* row = p->spellsContent->gameObject();
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"Bomb", "Empty", "Shield", "Empty"}));
    EXPECT_EQ(row->FindChild("Bomb/Count")->GetComponent<ui::Label>()->GetText(), "x2");
    // Kept to compare identity later: a rebuilt cell would have the same name but be a different
    // object.
    GameObject* bomb = row->GetChild(0);

    PlayerData::UnequipBattleItemsDeck("Shield");
    // Unequipping changes only the player's data; this call brings the row in line with it. Only
    // slot 2 differs, so only that cell may be replaced.
    p->UpdatePlayerSpell();
    game.Step(1);
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"Bomb", "Empty", "Empty", "Empty"}));
    EXPECT_EQ(row->GetChild(0), bomb) << "the unchanged cell stays";
    PlayerData::AddItems("Bomb", 3);
    // The count follows the timer event without another UpdatePlayerSpell call: 2 bombs plus 3
    // make "x5".
    TimersController::TimerUpdateChanged().Raise();
    EXPECT_EQ(row->FindChild("Bomb/Count")->GetComponent<ui::Label>()->GetText(), "x5");
}

// Two checks would fail here: the deck has no hero, and 1 stamina is below the cost. The hero
// check must win, so there is one warning with one button, no refill offer, and the stamina stays
// at 1.
TEST_F(DungeonInfoPopUpTest, PlayRefusesADeckWithoutAHeroBeforeAnythingElse) {
    PlayerDecks().clear();
    GiveDeck(0, "", {"Wolf"});
    PlayerData::SetSelectedDeck(0);
    SetResource(RT::Stamina, 1);  // short too
    OpenLevel(0, 0);
    ASSERT_TRUE(driver.Tap("PlayBTN"));
    WarningPopUpController* w = WarningPopUpController::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->labelText->GetText(), "No hero");
    ASSERT_EQ(w->messages.size(), 1u);
    EXPECT_EQ(ConfirmPurchasePopUpController::Instance(), nullptr);
    EXPECT_EQ(PlayerData::GetStamina(), 1);
}

// A full roster is a warning the player may pass, not a refusal. Opening it spends nothing; only
// its second button goes on to the battle. The deck has a hero and no units, which is enough to
// get this far.
TEST_F(DungeonInfoPopUpTest, AFullRosterWarnsAndItsBattleButtonStillSpendsAndLoads) {
    PlayerDecks().clear();
    GiveDeck(0, "Arthur", {});
    PlayerData::SetSelectedDeck(0);
    while (PlayerData::GetFreeCardSlots() > 0) PlayerData::AddNewCard("Wolf", false, true);
    // With hero slots still free, the warning below can only come from the full card slots.
    ASSERT_GT(PlayerData::GetFreeHeroSlots(), 0);
    SetResource(RT::Stamina, 10);
    OpenLevel(0, 0);
    ASSERT_TRUE(driver.Tap("PlayBTN"));
    WarningPopUpController* w = WarningPopUpController::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->labelText->GetText(), "Roster full");
    EXPECT_TRUE(w->closeEverywhere);
    ASSERT_EQ(w->messages.size(), 2u);
    EXPECT_EQ(PlayerData::GetStamina(), 10);
    // Calls the button's callback directly. The level costs 5, so 10 stamina becomes 5, the same
    // spend as a normal Play.
    w->messages[1]();  // Battle
    EXPECT_EQ(PlayerData::GetStamina(), 5);
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(engine().activeSceneIndex(), AppManager::BattleSceneForMode(AppManager::mode));
}

// Each parameter pairs a layout mode with the scene index its battle must load.
class PlayModeTest : public DungeonInfoPopUpTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PlayModeTest, FromTheMapTwoTapsOnPlaySpendStaminaOnceAndLoadTheBattleOfTheMode) {
    const auto [mode, scene] = GetParam();
    AppManager::mode = mode;
    PlayerDecks().clear();
    GiveDeck(0, "Arthur", {"Wolf"});
    PlayerData::SetSelectedDeck(0);
    // 12 covers two battles at 5 each. A double spend would therefore show up as 2, and could not
    // be hidden by a refusal for short stamina.
    SetResource(RT::Stamina, 12);
    // Level 1 is won and level 2 is open, so the second button on the map is one the player can
    // play.
    PlayerData::levelsProgress()[0].status = 2;
    PlayerData::levelsProgress()[1].status = 1;
    OpenMap();
    game.AdvanceSeconds(1.0);
    driver.TapAt(driver.ScreenPointOf(engine().Find("EpisodeController/Levels")->GetChild(1)));
    game.Step(2);
    ASSERT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1);

    ASSERT_TRUE(driver.Tap("PlayBTN"));
    EXPECT_EQ(PlayerData::GetStamina(), 7);
    // The request flag is set by the first tap, before the scene changes. It is what the repeated
    // calls below run into during the fade.
    EXPECT_TRUE(DungeonInfoPopUpController::instance->BattleRequested());
    // A second tap while the screen fades (and a direct call) changes nothing.
    driver.TapAt(driver.ScreenPointOf(engine().Find("PlayBTN")));
    // The direct call reaches the handler even if the fading screen swallows the tap, so the
    // handler itself has to refuse a second battle.
    DungeonInfoPopUpController::instance->OnPlayButtonClicked();
    EXPECT_EQ(PlayerData::GetStamina(), 7);
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(engine().activeSceneIndex(), scene);
    // Looks for an object of the loaded scene as well, so a changed index alone does not pass.
    EXPECT_NE(engine().Find("Scene" + std::to_string(scene)), nullptr);
}

// The scene indices do not simply follow the modes: index 3 is the deck editor, so modes 2 and 3
// load 4 and 5.
INSTANTIATE_TEST_SUITE_P(Modes, PlayModeTest,
                         ::testing::Values(std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 5}));

// 3 stamina is below the cost of 5, so Play leads to an offer instead of a battle. Accepting the
// offer only refills; the battle needs another tap on Play.
TEST_F(DungeonInfoPopUpTest, ShortStaminaOffersARefillForGemsAndStartsNoBattle) {
    PlayerDecks().clear();
    GiveDeck(0, "Arthur", {"Wolf"});
    PlayerData::SetSelectedDeck(0);
    SetResource(RT::Stamina, 3);
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    ASSERT_TRUE(driver.Tap("PlayBTN"));
    EXPECT_EQ(PlayerData::GetStamina(), 3);
    // The request flag must stay clear here, or the later tap on Play would be ignored as a
    // repeat.
    EXPECT_FALSE(p->BattleRequested());
    ConfirmPurchasePopUpController* offer = ConfirmPurchasePopUpController::Instance();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->productTextData->GetText(),
              "3 <sprite name=Arrow> <color=#00C800>" + std::to_string(PlayerData::GetResourceMaxValue(RT::Stamina)) + "</color>");
    EXPECT_EQ(offer->labelText->GetText(), "Refill stamina");
    EXPECT_EQ(p->saleValue, 20);
    ASSERT_EQ(offer->messages.size(), 1u);

    // Without the gems: the error warning, nothing spent.
    offer->messages[0]();
    WarningPopUpController* error = WarningPopUpController::Instance();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->labelText->GetText(), "Not enough gems");
    EXPECT_EQ(PlayerData::GetStamina(), 3);
    // With them: the stamina is full and the player taps Play again.
    SetResource(RT::Gem, 25);
    // The same callback runs a second time, so the failed attempt must leave it usable. At a price
    // of 20, 25 gems become 5.
    offer->messages[0]();
    EXPECT_EQ(PlayerData::GetGems(), 5);
    EXPECT_EQ(PlayerData::GetStamina(), PlayerData::GetResourceMaxValue(RT::Stamina));
    // The other tests reach the battle scene within this half second, so an index still at -1
    // shows that the refill started nothing.
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(engine().activeSceneIndex(), -1);
}

TEST_F(DungeonInfoPopUpTest, AnUnreadableRefillPriceOffersNothingRatherThanAFreeRefill) {
    // The price is stored as text. If this word were read as 0, the refill would cost nothing, so
    // the popup must make no offer at all.
    prices.prices[0].price = "twenty";
    PlayerDecks().clear();
    // The deck needs a hero, or Play would stop at the hero check and never get to the price.
    GiveDeck(0, "Arthur", {"Wolf"});
    SetResource(RT::Stamina, 0);
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    p->OnPlayButtonClicked();
    EXPECT_EQ(ConfirmPurchasePopUpController::Instance(), nullptr);
    EXPECT_EQ(PlayerData::GetStamina(), 0);
}

// The flag set here is the one the map reads when the player comes back from the editor, to reopen
// this level instead of starting on the furthest episode. It has to be set before the scene
// changes.
TEST_F(DungeonInfoPopUpTest, DeckEditAsksTheMenuToReopenThisLevelAndLoadsTheEditor) {
    DungeonInfoPopUpController* p = OpenLevel(0, 1);
    ASSERT_TRUE(driver.Tap("EditBTN"));
    EXPECT_TRUE(AppManager::AutoOpenCurrentLevel());
    EXPECT_EQ(Taps(), std::vector<std::string>{"Deck_tap"});
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
    (void)p;
}

TEST_F(DungeonInfoPopUpTest, BackClosesAtOnceAndAnEnemyTileOpensTheCardInformation) {
    DungeonInfoPopUpController* p = OpenLevel(0, 0);
    driver.TapAt(driver.ScreenPointOf(p->enemyContent->gameObject()->GetChild(0)));
    EXPECT_EQ(ShownCard(), "Archer");
    // The card information lies over the popup, so it is removed and a frame stepped before Back
    // is tapped.
    engine().Destroy(CardDeckInfoPopUp::Instance()->gameObject());
    game.Step();
    ASSERT_TRUE(driver.Tap("BackBTN"));
    EXPECT_EQ(DungeonInfoPopUpController::instance.get(), nullptr);
}

}  // namespace
}  // namespace runemarch::test
