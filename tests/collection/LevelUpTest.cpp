// Levelling by sacrifice and evolving in the deck editor: totals and clamps, the selection
// rules, paying, the result screens, and the tiles of cards that left the collection.
#include <gtest/gtest.h>

#include "app/AnalyticsManager.h"
#include "app/UiWidgets.h"
#include "app/WarningPopUpController.h"
#include "platform/system/Log.h"
#include "tests/collection/DeckEditorFixture.h"

namespace runemarch::test {
namespace {

// Plays levelling and evolving through the deck editor with cards put into PlayerData beforehand.
// StartLevelling opens a card's popup and enters level-up mode; taps on pool tiles then add
// sacrifices to the panel, and OnLevelUpButtonClicked pays, raises the card, removes the
// sacrifices and shows the result screen. Evolving goes through its own popup, and the editor
// spends the price. The tests compare panel, tiles, deck pages and stored cards, because one
// action has to change them all, and a refused one must leave the coins and cards as they were.
class LevelUpTest : public DeckEditorFixture {
protected:
    LevelUpBlockUI* Panel(DeckManager* editor) { return editor->levelUpPanel.get(); }
    // Level-up mode for the card, entered from its pool tile's popup.
    LevelUpBlockUI* StartLevelling(DeckManager* editor, const std::string& id) {
        // Returns null when the card has no pool tile or when the mode was not entered after the
        // tap, so callers assert on the panel before using it. The advance gives the card's popup
        // time to open before its button is tapped.
        CardUI* tile = editor->FindPoolCard(id);
        if (!tile) return nullptr;
        tile->CardTap();
        game.AdvanceSeconds(0.6);
        driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/LevelUpBTN");
        game.Step();
        return editor->IsLevelUpSet() ? Panel(editor) : nullptr;
    }
};

// Checks that TotalExp and ReachedLevel use the same rounded step. Level 4 has three steps behind
// it: 3 x 11 = 33, while 3 x 10.2 rounded up once is only 31. Starting from 31, one more point
// would give 32, still short of 33, and the card would drop to level 3.
TEST_F(LevelUpTest, TotalsUseTheStepsTheClampTakesSoALevelIsNeverLost) {
    struct Row {
        const char* what;
        float base;
        // level and exp are where the card starts and gain is what it receives; reached and rest
        // are the expected level and the experience left inside it.
        int32_t level, exp, gain, reached, rest;
    };
    // Steps of base 10.2 are taken up to 11 each; the sum to level 4 alone would be 31.
    for (const Row& row : {Row{"non-whole step, one point", 10.2f, 4, 0, 1, 4, 1},
                           Row{"non-whole step, a full step more", 10.2f, 4, 0, 11, 5, 0},
                           Row{"non-whole step, with experience", 10.2f, 4, 7, 5, 5, 1},
                           Row{"whole step", 40.0f, 2, 10, 30, 3, 0},
                           Row{"whole step, short of the next", 40.0f, 2, 10, 29, 2, 39},
                           Row{"no gain at all", 10.2f, 6, 3, 0, 6, 3}}) {
        global.baseExpValue = row.base;
        // For the whole step, level 2 with 10 gives 40 + 10 = 50. A gain of 30 makes 80, exactly
        // two steps, so level 3 with 0 left; a gain of 29 stays in level 2 with 39.
        const int32_t start = LevelUpBlockUI::TotalExp(row.level, row.exp);
        // Starts at -1, which no row expects, so a call that failed to write the rest would show.
        int32_t rest = -1;
        EXPECT_EQ(LevelUpBlockUI::ReachedLevel(start + row.gain, 30, row.level, rest), row.reached) << row.what;
        EXPECT_EQ(rest, row.rest) << row.what;
    }
    global.baseExpValue = 10.2f;
    EXPECT_EQ(LevelUpBlockUI::TotalExp(4, 0), 33);
    int32_t rest = 0;
    // Level 20 stands for 19 steps of 11, or 209. Reaching the maximum of 9 takes 8 steps, or 88,
    // and the other 121 are returned as the rest instead of being dropped.
    EXPECT_EQ(LevelUpBlockUI::ReachedLevel(LevelUpBlockUI::TotalExp(20, 0), 9, 1, rest), 9) << "cut at the maximum level";
    EXPECT_EQ(rest, 11 * 11);
}

TEST_F(LevelUpTest, TheIssuesLevelFourCardGivenOneExperienceStaysLevelFour) {
    global.baseExpValue = 10.2f;
    // Each rarity adds just 1, and a level 1 card has no steps behind it, so the Wolf is worth a
    // single point: the smallest gain there is.
    global.rarityExpAdditionValue = {1, 1, 1, 1, 1};
    Own("Knight", GS::RarityType::R2, CT::Unit, 4);
    Own("Wolf");
    SetResource(RT::Coin, 100);
    DeckManager* editor = OpenEditor();
    LevelUpBlockUI* panel = StartLevelling(editor, "Knight.1");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(editor->FindPoolCard("Wolf.1"));
    editor->FindPoolCard("Wolf.1")->CardTap();
    EXPECT_EQ(panel->Gain(), 1);
    EXPECT_FALSE(panel->updateLevelText->gameObject()->activeSelf()) << "no level gained";
    // The price is two coins for each point gained, so one point costs 2 and 98 of the 100 coins
    // remain.
    EXPECT_EQ(panel->goldForLevelUpText->text, "2");
    panel->OnLevelUpButtonClicked();
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->Level(), 4);
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->Exp(), 1);
    EXPECT_EQ(PlayerData::GetCoins(), 98);
}

// The full path with four sacrifices, two of which still stand in other decks. Their tiles must
// disappear from the pool and their slots must be emptied on pages that are not the open one.
TEST_F(LevelUpTest, LevellingPaysRaisesRemovesTheSacrificesAndEmptiesTheirTilesOnEveryPage) {
    // Knight at level 2 with 10 of 40; Wolf (level 1, rarity 1) gives 10, Archer (level 3,
    // rarity 2) 80 + 20, Merlin (level 1, rarity 2) 20; Merlin is the hero of deck 4 only, so
    // it can be chosen.
    CardRef knight = Own("Knight", GS::RarityType::R3, CT::Unit, 2);
    knight->SetExp(10);
    Own("Wolf");
    Own("Archer", GS::RarityType::R2, CT::Unit, 3);
    Own("Arthur", GS::RarityType::R2, CT::Hero);
    Own("Merlin", GS::RarityType::R2, CT::Hero);
    PlayerData::SetDeck("Merlin.1", {}, 4);
    Own("Footman");
    // Decks are counted from zero, so this is the fourth page; its first slot is checked again
    // after the sacrifice.
    PlayerData::SetDeck("", {"Footman.1"}, 3);
    SetResource(RT::Coin, 1000);
    AnalyticsManager::ResetStatics();
    DeckManager* editor = OpenEditor();
    LevelUpBlockUI* panel = StartLevelling(editor, "Knight.1");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(editor->DeckCards->activeSelf());
    EXPECT_FALSE(editor->FindPoolCard("Knight.1")->gameObject()->activeSelf()) << "its own tile is hidden";
    EXPECT_FALSE(editor->TryAddCardToLevelUp(editor->FindPoolCard("Knight.1"))) << "never its own sacrifice";
    EXPECT_EQ(panel->selectedCardsCountText->text, "0/10");

    editor->FindPoolCard("Wolf.1")->CardTap();
    editor->FindPoolCard("Archer.1")->CardTap();
    // Hero tiles are on another tab. The sacrifices chosen before the change must stay chosen,
    // which the count of four below confirms.
    editor->OnHeroesTabClicked();
    editor->FindPoolCard("Merlin.1")->CardTap();
    EXPECT_TRUE(editor->FindPoolCard("Merlin.1")->IsSelectedForLevelUp());
    // The other hero is now the last one: veiled and refused.
    CardUI* arthur = editor->FindPoolCard("Arthur.1");
    arthur->CardTap();
    EXPECT_FALSE(arthur->IsSelectedForLevelUp());
    EXPECT_TRUE(arthur->inUseFadeImage->activeSelf());
    // A unit of another deck is veiled in the pool; chosen all the same (the panel itself does
    // not look at decks), its slot on that page must not outlive it.
    EXPECT_TRUE(panel->TryAddCardToLevelUp(PlayerData::GetCard("Footman.1")));
    EXPECT_EQ(panel->Sacrifices().size(), 4u);
    // The Archer's 100 is two steps of 40 for level 3 plus 20 for its rarity. The others are level
    // 1 and give only their rarity's share.
    const int32_t gain = panel->Gain();
    EXPECT_EQ(gain, 10 + 100 + 20 + 10);
    EXPECT_EQ(panel->craftedExpText->text, "(+140)");
    EXPECT_EQ(panel->goldForLevelUpText->text, "280");

    // The counter runs to the new total in about addExpTime.
    game.AdvanceSeconds(3.5);
    // Once the counter has arrived, its speed must be back at 0, or it would run past the total.
    EXPECT_EQ(panel->CurrentExp(), panel->StartExp() + gain);
    EXPECT_EQ(panel->AddExpSpeed(), 0);

    panel->OnLevelUpButtonClicked();
    // 10 + 140 = 150 within level 2: levels 3, 4 and 5 take 40 each, 30 left.
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->Level(), 5);
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->Exp(), 30);
    // 140 points at two coins each cost 280, which leaves 720 of the 1000.
    EXPECT_EQ(PlayerData::GetCoins(), 720);
    for (const char* gone : {"Wolf.1", "Archer.1", "Merlin.1", "Footman.1"}) EXPECT_FALSE(PlayerData::HasCard(gone)) << gone;
    EXPECT_FALSE(editor->IsLevelUpSet());
    EXPECT_TRUE(editor->DeckCards->activeSelf());
    EXPECT_TRUE(Page(editor, 4)->GetHeroCard()->IsEmpty()) << "deck 4's hero slot no longer shows the sacrificed hero";
    EXPECT_TRUE(Slot(editor, 3, 0)->IsEmpty()) << "nor deck 3's first slot its unit";
    // Goes over every slot of all five pages: a slot is either empty or shows a card still in the
    // collection. This catches leftovers beyond the two slots named above.
    for (int d = 0; d < 5; ++d)
        for (CardUI* slot : Page(editor, d)->GetDeckCards()) EXPECT_TRUE(slot->IsEmpty() || PlayerData::HasCard(slot->GetFullCardId()));
    EXPECT_TRUE(editor->FindPoolCard("Knight.1")->gameObject()->activeSelf());
    // The pool tile must show the raised card's data too, not the level it was built with.
    EXPECT_EQ(editor->FindPoolCard("Knight.1")->GetCardData()->Level(), 5);
    EXPECT_EQ(editor->FindPoolCard("Wolf.1"), nullptr);

    // The result screen: the four cards fly in, then it has shown everything.
    CardUpgradeScreen* screen = CardUpgradeScreen::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // The pictures come in the order in which the sacrifices were chosen.
    EXPECT_EQ(screen->Cards(), (std::vector<std::string>{"Wolf_Image", "Archer_Image", "Merlin_Image", "Footman_Image"}));
    // Finish reports whether the show is complete. It is false at the start, cards are still in
    // flight after one second, and after five seconds none are left and it turns true.
    EXPECT_FALSE(screen->Finish());
    game.AdvanceSeconds(1.0);
    EXPECT_GT(screen->InFlight(), 0);
    game.AdvanceSeconds(4.0);
    EXPECT_TRUE(screen->Finish());
    EXPECT_EQ(screen->InFlight(), 0);
    ASSERT_TRUE(driver.Tap("BuyUpgrade/Card/params/OkBtn"));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(LevelUpTest, TheSelectionHasItsLimitsAndNothingIsPaidWithoutCoins) {
    Own("Knight", GS::RarityType::R1, CT::Unit, 1);
    // Owning the same card again gives it the next number, so these are Wolf.1 to Wolf.11: one
    // more than the limit.
    for (int i = 0; i < 11; ++i) Own("Wolf");
    Own("Archer", GS::RarityType::R1, CT::Unit, 1);
    // The Archer stands in deck 2 only, which is enough to keep it from being chosen.
    PlayerData::SetDeck("", {"Archer.1"}, 2);
    SetResource(RT::Coin, 10);
    DeckManager* editor = OpenEditor();
    LevelUpBlockUI* panel = StartLevelling(editor, "Knight.1");
    ASSERT_NE(panel, nullptr);

    // A card in any deck is veiled and cannot be chosen.
    CardUI* archer = editor->FindPoolCard("Archer.1");
    EXPECT_TRUE(archer->inUseFadeImage->activeSelf());
    archer->CardTap();
    EXPECT_FALSE(archer->IsSelectedForLevelUp());
    // Ten sacrifices at most; the eleventh is refused with a warning.
    for (int i = 1; i <= 10; ++i) editor->FindPoolCard("Wolf." + std::to_string(i))->CardTap();
    EXPECT_EQ(panel->selectedCardsCountText->text, "10/10");
    CardUI* eleventh = editor->FindPoolCard("Wolf.11");
    eleventh->CardTap();
    EXPECT_FALSE(eleventh->IsSelectedForLevelUp());
    ASSERT_NE(WarningPopUpController::Instance(), nullptr);
    EXPECT_EQ(panel->selectedCardsCountText->text, "10/10");
    // Deselecting gives the experience back.
    editor->FindPoolCard("Wolf.1")->CardTap();
    // A second tap on a chosen tile takes it out again, so nine of the ten remain.
    EXPECT_EQ(panel->Sacrifices().size(), 9u);

    // 9 wolves give 90 (200 coins) against 10 owned: the shop opens, nothing changes.
    panel->OnLevelUpButtonClicked();
    // A refused payment must leave everything in place: still in level-up mode, the sacrifices
    // owned and the level unchanged, so the player can go on after visiting the shop.
    EXPECT_TRUE(ShopOpened());
    EXPECT_TRUE(editor->IsLevelUpSet());
    EXPECT_TRUE(PlayerData::HasCard("Wolf.2"));
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->Level(), 1);
    // The close button leaves level-up mode and stays in the editor.
    editor->OnCloseClicked();
    EXPECT_FALSE(editor->IsLevelUpSet());
    // Leaving the mode clears both marks it put on the tiles: Wolf.2 was still chosen, and the
    // Archer was veiled for being in a deck.
    EXPECT_FALSE(editor->FindPoolCard("Wolf.2")->IsSelectedForLevelUp());
    EXPECT_FALSE(editor->FindPoolCard("Archer.1")->inUseFadeImage->activeSelf());
}

TEST_F(LevelUpTest, AtTheMaximumLevelFurtherSacrificesAreRefused) {
    // Rarity 1 tops out at level 9 (one below the first stage): 8 steps of 40.
    Own("Knight", GS::RarityType::R1, CT::Unit, 1);
    Own("Archer", GS::RarityType::R1, CT::Unit, 10);
    Own("Wolf");
    DeckManager* editor = OpenEditor();
    LevelUpBlockUI* panel = StartLevelling(editor, "Knight.1");
    ASSERT_NE(panel, nullptr);
    // A level 10 Archer gives 9 x 40 + 10 = 370, more than the 320 that lead from level 1 to level
    // 9, so this one sacrifice already reaches the maximum.
    editor->FindPoolCard("Archer.1")->CardTap();
    EXPECT_TRUE(panel->IsMaxLevelReached());
    CardUI* wolf = editor->FindPoolCard("Wolf.1");
    wolf->CardTap();
    // Refused for the level, not for the number chosen: only one of the ten places is taken.
    EXPECT_FALSE(wolf->IsSelectedForLevelUp());
    ASSERT_NE(WarningPopUpController::Instance(), nullptr);
    // The label shows levels gained, from 1 to 9, and not the level reached.
    EXPECT_EQ(panel->updateLevelText->text, "(+8)");
}

TEST_F(LevelUpTest, LevellingACardThatLeftTheCollectionSpendsNothing) {
    Own("Knight");
    Own("Wolf");
    SetResource(RT::Coin, 100);
    DeckManager* editor = OpenEditor();
    LevelUpBlockUI* panel = StartLevelling(editor, "Knight.1");
    ASSERT_NE(panel, nullptr);
    editor->FindPoolCard("Wolf.1")->CardTap();
    // The card disappears while the panel is open with a sacrifice chosen. The button must find
    // this out before it takes coins or removes the Wolf.
    PlayerData::RemoveCard("Knight.1");
    platform::system::LogCapture log;
    panel->OnLevelUpButtonClicked();
    EXPECT_EQ(PlayerData::GetCoins(), 100);
    EXPECT_TRUE(PlayerData::HasCard("Wolf.1"));
    // The result screen may not exist yet or may exist hidden; either counts as not shown.
    EXPECT_EQ(CardUpgradeScreen::Instance() ? CardUpgradeScreen::Instance()->gameObject()->activeSelf() : false, false);
}

// ------------------------------------------------------------------ evolving

class EvolveTest : public LevelUpTest {
protected:
    // The base set-up runs first and the prices are added after it. Entry 0 is the price of
    // reaching rarity 2 and entry 1 that of rarity 3; the second lists coins twice on purpose, to
    // test that equal resources are added up.
    void SetUp() override {
        LevelUpTest::SetUp();
        ResourcesPrice toTwo, toThree;
        toTwo.priceItems = {{RT::Coin, 100}, {RT::Soulstone, 5}};
        toThree.priceItems = {{RT::Coin, 60}, {RT::Coin, 60}};
        global.evolvePrice = {toTwo, toThree};
    }
    // Takes a pool tile or a deck slot, since both open the same card popup. Returns null when the
    // evolve popup did not appear.
    EvolvePopUpController* OpenEvolve(CardUI* tile) {
        tile->CardTap();
        game.AdvanceSeconds(0.6);
        driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/EvolveBTN");
        game.Step();
        GameObject* popUp = engine().Find("EvolvePopUp(Clone)");
        return popUp ? popUp->GetComponent<EvolvePopUpController>() : nullptr;
    }
};

TEST_F(EvolveTest, PricesByTargetRarityAndRefusalsWhenShort) {
    Own("Knight", GS::RarityType::R1, CT::Unit, 3);
    Own("Wolf", GS::RarityType::R2, CT::Unit, 1);
    SetResource(RT::Coin, 50);
    SetResource(RT::Soulstone, 3);
    DeckManager* editor = OpenEditor();
    EvolvePopUpController* popUp = OpenEvolve(editor->FindPoolCard("Knight.1"));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->EvolvePrice(), &global.evolvePrice[0]) << "rarity 2 uses the first entry";
    EXPECT_EQ(popUp->UpdatedRarity(), GS::RarityType::R2);
    std::vector<std::string> lines;
    for (const auto& child : popUp->resourcesRoot->gameObject()->children())
        lines.push_back(child->GetComponent<EvolveResourceItem>()->amountText->text);
    // Coins show only the price, while other resources show owned/needed. The red part marks the
    // shortage: the price for coins, 50 against 100, and the owned number for Soulstones, 3
    // against 5.
    EXPECT_EQ(lines, (std::vector<std::string>{"<color=#FF5A50>100</color>", "<color=#FF5A50>3</color>/5"}));
    EXPECT_FALSE(popUp->evolveButton->IsEnabled());
    // Called directly, past the disabled button, so the handler itself has to refuse. Rarity and
    // coins must stay as they were.
    popUp->OnEvolveClicked();
    EXPECT_EQ(PlayerData::GetCard("Knight.1")->RarityType(), GS::RarityType::R1);
    EXPECT_EQ(PlayerData::GetCoins(), 50);
    popUp->OnBackClicked();
    game.Step();

    // A price naming coins twice needs both together: 120, not 60.
    SetResource(RT::Coin, 100);
    // With 100 coins each entry of 60 would pass by itself, so only adding them up gives the right
    // answer.
    EXPECT_FALSE(EvolvePopUpController::HasResources(&global.evolvePrice[1]));
    SetResource(RT::Coin, 120);
    EXPECT_TRUE(EvolvePopUpController::HasResources(&global.evolvePrice[1]));
    SetResource(RT::Coin, 100);
    // Goes straight to the editor without the popup, because the editor has to check the price
    // again itself: 100 coins do not cover 120.
    editor->OnCardEvolved(&global.evolvePrice[1], PlayerData::GetCard("Wolf.1"), GS::RarityType::R3);
    EXPECT_EQ(PlayerData::GetCoins(), 100);
    EXPECT_EQ(PlayerData::GetCard("Wolf.1")->RarityType(), GS::RarityType::R2);
    // A card that has left the collection is not evolved and costs nothing.
    SetResource(RT::Coin, 500);
    // The reference is taken before the removal and keeps the card object usable. The editor must
    // therefore ask the collection whether the card is still there, not just whether it was given
    // one. The 500 coins rule out a refusal over the price.
    CardRef wolf = PlayerData::GetCard("Wolf.1");
    PlayerData::RemoveCard("Wolf.1");
    editor->OnCardEvolved(&global.evolvePrice[1], wolf, GS::RarityType::R3);
    EXPECT_EQ(PlayerData::GetCoins(), 500);
}

TEST_F(EvolveTest, EvolvingSpendsTheWholePriceAndShowsTheCardItBecame) {
    CardRef knight = Own("Knight", GS::RarityType::R1, CT::Unit, 3);
    PlayerData::SetDeck("", {"Knight.1"}, 0);
    SetResource(RT::Coin, 150);
    SetResource(RT::Soulstone, 5);
    DeckManager* editor = OpenEditor();
    // Opened from the deck slot this time, so the slot is the tile that has to show the change
    // afterwards.
    EvolvePopUpController* popUp = OpenEvolve(Slot(editor, 0, 0));
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->evolveButton->IsEnabled());
    popUp->OnEvolveClicked();
    game.Step();
    EXPECT_EQ(engine().Find("EvolvePopUp(Clone)"), nullptr);
    // The reference from before the evolution sees the new rarity, so the owned card is changed in
    // place and not replaced.
    EXPECT_EQ(knight->RarityType(), GS::RarityType::R2);
    // The price takes 100 of the 150 coins and all 5 Soulstones, so both entries were paid.
    EXPECT_EQ(PlayerData::GetCoins(), 50);
    EXPECT_EQ(PlayerData::GetResource(RT::Soulstone), 0);
    // The deck slot shows the new rarity; the result screen flies the two resources in.
    EXPECT_TRUE(Slot(editor, 0, 0)->stars[1]->activeSelf());
    CardEvolveScreen* screen = editor->cardEvolveScreen.get();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(screen->Resources(), (std::vector<GS::ResourceType>{RT::Coin, RT::Soulstone}));
    game.AdvanceSeconds(4.0);
    EXPECT_TRUE(screen->Finish());
    // Confirming hides the screen and also empties its resource list, so nothing from this
    // evolution is left for the next.
    editor->OnCardEvolvedOkClicked();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(screen->Resources().empty());
}

}  // namespace
}  // namespace runemarch::test
