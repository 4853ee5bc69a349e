// The deck editor scene: pages, pools and capacity, use mode and saving on every change, roster
// slot purchase, the four sort keys.
#include <gtest/gtest.h>

#include "app/ConfirmPurchasePopUpController.h"
#include "app/WarningPopUpController.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "collection/RosterLayout.h"
#include "data/CampaignData.h"
#include "tests/collection/DeckEditorFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

// Drives the deck editor in its real scene and checks that tiles, player data and saved
// preferences agree after each action. Tests that open the editor stock PlayerData first, because
// the pools, pages and marks are built from it on loading. They then act through card taps, popup
// buttons or direct calls to the button handlers, and read the result from the tiles, from
// PlayerData and, for decks, from the stored strings. The last test builds locked tiles by hand
// and needs no editor.
class DeckEditorTest : public DeckEditorFixture {};

TEST_F(DeckEditorTest, SetsUpPagesPoolsMarksAndCapacity) {
    // The capture starts before the scene loads, so errors logged during setup are caught by the
    // loop below.
    platform::system::LogCapture log;
    CardRef wolf = Own("Wolf"), archer = Own("Archer"), knight = Own("Knight"), arthur = Own("Arthur", GS::RarityType::R2, CT::Hero);
    // Archer goes into decks 0 and 2 and Wolf into deck 0 only, which gives one tile with two
    // marks and one with a single mark. The empty hero id in deck 2 stands for no hero.
    PlayerData::SetDeck(arthur->GetPlayerDataId(), {wolf->GetPlayerDataId(), archer->GetPlayerDataId()}, 0);
    PlayerData::SetDeck("", {archer->GetPlayerDataId()}, 2);
    PlayerData::SetSelectedDeck(2);
    PlayerData::AddDeckNewCardCount(knight->GetPlayerDataId());

    DeckManager* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsSetUp());
    EXPECT_TRUE(editor->UnitsTabActive());
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::system::LogLevel::Error) << line.text;

    // Five pages of eight slots; deck 0 shows its units in order and its hero.
    for (int d = 0; d < 5; ++d) EXPECT_EQ(Page(editor, d)->GetDeckCards().size(), 8u) << d;
    EXPECT_EQ(Slot(editor, 0, 0)->GetFullCardId(), "Wolf.1");
    EXPECT_EQ(Slot(editor, 0, 1)->GetFullCardId(), "Archer.1");
    EXPECT_TRUE(Slot(editor, 0, 2)->IsEmpty());
    EXPECT_EQ(Page(editor, 0)->GetHeroCard()->GetFullCardId(), "Arthur.1");
    // Decks are counted from 0 but titled from 1: the selected deck 2 opens page 2 under the name
    // "Deck 3".
    EXPECT_EQ(editor->scrollSnap->CurrentPage(), 2);
    EXPECT_EQ(editor->deckNameText->text, "Deck 3");

    // Three owned units then nine empty tiles (capacity 12), the capacity text counts the owned.
    const std::vector<std::string> pool = PoolOrder(editor);
    // Only the active tab's pool is read, so Arthur, a hero, is not among the twelve: 3 units and
    // 9 empty tiles.
    ASSERT_EQ(pool.size(), 12u);
    for (size_t i = 3; i < pool.size(); ++i) EXPECT_EQ(pool[i], "") << i;
    EXPECT_EQ(editor->capacityText->text, "Roster 3/12");
    // Marks: Archer for decks 0 and 2, Wolf for deck 0 only; the new card keeps its label.
    CardUI* archerTile = editor->FindPoolCard("Archer.1");
    EXPECT_EQ(archerTile->UsedInDecks(), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(archerTile->inUseImage->activeSelf());
    // The number badges are indexed by deck, so decks 0 and 2 light entries 0 and 2 and leave
    // entry 1 dark.
    EXPECT_TRUE(archerTile->usedInDecksNumbers[0]->activeSelf());
    EXPECT_FALSE(archerTile->usedInDecksNumbers[1]->activeSelf());
    EXPECT_TRUE(archerTile->usedInDecksNumbers[2]->activeSelf());
    EXPECT_EQ(editor->FindPoolCard("Wolf.1")->UsedInDecks(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(editor->FindPoolCard("Knight.1")->newLabel->activeSelf());
    // Opening the editor has used up the count of new cards, yet the label above is still lit. The
    // tile must therefore take its label before the count is cleared.
    EXPECT_EQ(PlayerData::DeckNewCardCount(), 0);
    EXPECT_EQ(PoolOrder(editor).size(), 12u);
}

TEST_F(DeckEditorTest, EquippingSavesTheDeckAtOnceAndFreesTheReplacedCard) {
    CardRef wolf = Own("Wolf"), archer = Own("Archer"), knight = Own("Knight");
    Own("Arthur", GS::RarityType::R2, CT::Hero);
    PlayerData::SetDeck("", {wolf->GetPlayerDataId(), archer->GetPlayerDataId()}, 0);
    DeckManager* editor = OpenEditor();
    CardUI* knightTile = editor->FindPoolCard("Knight.1");
    // The parent is noted now because equipping moves the tile itself under "UseCards". The checks
    // below compare against this pointer to see that it came back.
    GameObject* pool = knightTile->gameObject()->parent();
    const int place = knightTile->gameObject()->GetSiblingIndex();

    // Equip from the popup: the card moves to the use area, the units tab makes the unit slots
    // targets and crosses the hero slot and every other pool tile out.
    PressInPopUp(knightTile, "EquipBTN");
    ASSERT_TRUE(editor->InUseMode());
    EXPECT_EQ(knightTile->gameObject()->parent()->name, "UseCards");
    EXPECT_TRUE(Slot(editor, 0, 0)->IsAvailableForSwap());
    EXPECT_TRUE(Page(editor, 0)->GetHeroCard()->unavailableUseCross->gameObject()->activeSelf());
    EXPECT_TRUE(editor->FindPoolCard("Wolf.1")->unavailableUseCross->gameObject()->activeSelf());
    EXPECT_FALSE(editor->DeckUI->enabled());
    // A second Equip while one waits is ignored.
    editor->CardUse(editor->FindPoolCard("Archer.1")->gameObject());
    // Archer still sitting in the pool shows that the second request did nothing; Knight remains
    // the waiting card.
    EXPECT_EQ(editor->FindPoolCard("Archer.1")->gameObject()->parent(), pool);

    // Into the filled first slot: the deck is stored and flushed in slot order, Wolf is free.
    Slot(editor, 0, 0)->CardTap();
    // In use mode a tap on a target slot places the waiting card, where outside it the same call
    // opens the card's popup.
    game.Step();
    EXPECT_FALSE(editor->InUseMode());
    EXPECT_EQ(knightTile->gameObject()->parent(), pool);
    EXPECT_EQ(Slot(editor, 0, 0)->GetFullCardId(), "Knight.1");
    // Knight takes position 0 from Wolf and Archer keeps position 1, so {Wolf, Archer} becomes
    // {Knight, Archer}. The tile went back to the pool, as the slot shows the card with a tile of
    // its own.
    EXPECT_EQ(PlayerData::PlayerDecks()[0].CardsIds, (std::vector<std::string>{"Knight.1", "Archer.1"}));
    // The saved string already matches the deck in memory although the editor is still open, so a
    // save put off until leaving would fail here.
    EXPECT_EQ(Preferences::GetString("SaveDeck_0"), PlayerData::DeckToString(PlayerData::PlayerDecks()[0]));
    EXPECT_TRUE(editor->FindPoolCard("Wolf.1")->UsedInDecks().empty());
    EXPECT_EQ(knightTile->UsedInDecks(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(Slot(editor, 1, 0)->BlockUI()) << "use mode over on every tile";
    (void)place;

    // The chosen tile itself takes a tap in use mode: it goes back to its place.
    CardUI* wolfTile = editor->FindPoolCard("Wolf.1");
    // The index is read just before the tile leaves, so the check afterwards proves that
    // cancelling keeps the roster's order and does not append the tile at the end.
    const int wolfPlace = wolfTile->gameObject()->GetSiblingIndex();
    editor->CardUse(wolfTile->gameObject());
    wolfTile->CardTap();
    game.Step();
    EXPECT_FALSE(editor->InUseMode());
    EXPECT_EQ(wolfTile->gameObject()->parent(), pool);
    EXPECT_EQ(wolfTile->gameObject()->GetSiblingIndex(), wolfPlace);
    // A drag of the editor's scroll leaves use mode as well.
    editor->CardUse(wolfTile->gameObject());
    editor->BeginDrag();
    EXPECT_FALSE(editor->InUseMode());

    // Unequip from a deck slot's popup empties the slot and stores the deck.
    game.AdvanceSeconds(0.5);
    PressInPopUp(Slot(editor, 0, 1), "UnequipBTN");
    EXPECT_TRUE(Slot(editor, 0, 1)->IsEmpty());
    // The stored list holds filled slots only: emptying slot 1 shortens it to one id and leaves no
    // blank entry behind.
    EXPECT_EQ(PlayerData::PlayerDecks()[0].CardsIds, (std::vector<std::string>{"Knight.1"}));
    EXPECT_TRUE(editor->FindPoolCard("Archer.1")->UsedInDecks().empty());

    // Paging shows another deck and stores nothing.
    auto stored = [] {
        std::vector<std::string> out;
        for (int d = 0; d < 5; ++d) out.push_back(Preferences::GetString("SaveDeck_" + std::to_string(d)));
        // A missing key is recorded as an empty string, so the snapshot also notices a
        // SelectedDeck key being created, even with value 0.
        out.push_back(Preferences::HasKey("SelectedDeck") ? std::to_string(Preferences::GetInt("SelectedDeck")) : "");
        return out;
    };
    const std::vector<std::string> before = stored();
    editor->OnPageSwitched(3);
    // The selection changes in memory at once, while the comparison below shows that neither the
    // decks nor SelectedDeck were written to preferences.
    EXPECT_EQ(PlayerData::SelectedDeck(), 3);
    EXPECT_EQ(editor->deckNameText->text, "Deck 4");
    EXPECT_EQ(stored(), before);
}

TEST_F(DeckEditorTest, FromTheHeroesTabOnlyTheHeroSlotTakesTheCard) {
    Own("Wolf");
    Own("Arthur", GS::RarityType::R2, CT::Hero);
    Own("Merlin", GS::RarityType::R2, CT::Hero);
    DeckManager* editor = OpenEditor();
    // The tab is switched before CardUse because the active tab decides which slots become
    // targets. Its capacity counts heroes alone: 2 owned of 3 places, without Wolf.
    editor->OnHeroesTabClicked();
    EXPECT_FALSE(editor->UnitsTabActive());
    EXPECT_EQ(editor->capacityText->text, "Roster 2/3");
    editor->CardUse(editor->FindPoolCard("Merlin.1")->gameObject());
    for (CardUI* slot : Page(editor, 0)->GetDeckCards()) EXPECT_TRUE(slot->unavailableUseCross->gameObject()->activeSelf());
    HeroCardUI* hero = Page(editor, 0)->GetHeroCard();
    EXPECT_TRUE(hero->IsAvailableForSwap());
    Slot(editor, 0, 0)->CardTap();  // a crossed slot ignores the tap
    EXPECT_TRUE(editor->InUseMode());
    hero->CardTap();
    EXPECT_FALSE(editor->InUseMode());
    EXPECT_EQ(PlayerData::PlayerDecks()[0].HeroID, "Merlin.1");
    EXPECT_TRUE(editor->FindPoolCard("Merlin.1")->IsUsedInCurrentDeck());

    // Back on the units tab, whose tiles were hidden meanwhile, the chosen card still shakes.
    editor->OnUnitsTabClicked();
    game.Step();
    CardUI* wolf = editor->FindPoolCard("Wolf.1");
    editor->CardUse(wolf->gameObject());
    float turned = 0;
    // The shake swings back and forth, so one frame could catch the card near zero. The largest
    // angle over 60 steps is kept instead.
    for (int i = 0; i < 60; ++i) {
        game.Step();
        turned = std::max(turned, std::abs(wolf->rectTransform()->localEulerAngles().z));
    }
    EXPECT_TRUE(wolf->IsShaking());
    EXPECT_GT(turned, 0.5f);
    // No step follows this call, so the rotation has to be reset directly and cannot wait for the
    // next update.
    editor->OpenCard();
    EXPECT_EQ(wolf->rectTransform()->localEulerAngles().z, 0.0f) << "still at once when use mode ends";
}

TEST_F(DeckEditorTest, RosterSlotsAreBoughtWithGemsOrLeadToTheShop) {
    AddStandIn("ShopPopUp", "ShopPopUpController");
    PricesInfo prices;
    prices.prices.emplace_back("Increase_Cards_Gap", PriceInfo::PurchasedCurrency::Gem, "50", PriceInfo::PurchasedProduct::Resource, "5", "Cards_Gap");
    // The prices are handed over by address. The loop at the end relies on this when it edits the
    // entry in place and expects the editor to see the new values.
    GlobalSetting::SetPricesInfo(&prices);
    global.cardsSlotsBuyAmount = 5;
    Own("Wolf");
    // 70 gems pay for one purchase at 50 and leave 20, too few for a second.
    SetResource(RT::Gem, 70);
    DeckManager* editor = OpenEditor();

    editor->OnAddSlotsClicked();
    ConfirmPurchasePopUpController* confirm = ConfirmPurchasePopUpController::Instance();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(editor->SaleValue(), 50);
    ASSERT_EQ(confirm->messages.size(), 1u);
    // Runs the callback given to the confirmation popup, standing in for a press on its button.
    confirm->messages[0]();
    EXPECT_EQ(PlayerData::GetGems(), 20);
    // One purchase widens both pools by 5: units go from 12 to 17 and heroes from 3 to 8. The tile
    // counts must follow without reloading the scene.
    EXPECT_EQ(PlayerData::UnitsPoolCount(), 17);
    EXPECT_EQ(PlayerData::HeroPoolCount(), 8);
    EXPECT_EQ(editor->UnitsRoot->gameObject()->childCount(), 17);
    EXPECT_EQ(editor->HeroesRoot->gameObject()->childCount(), 8);
    EXPECT_EQ(editor->capacityText->text, "Roster 1/17");

    // Too few gems: the warning leads to the shop; nothing is bought.
    editor->Purchase();
    ASSERT_NE(WarningPopUpController::Instance(), nullptr);
    EXPECT_EQ(PlayerData::UnitsPoolCount(), 17);
    EXPECT_EQ(PlayerData::GetGems(), 20);
    editor->OpenShop();
    EXPECT_TRUE(ShopOpened());

    // A price entry that sells nothing opens nothing.
    struct Row {
        const char* what;
        PriceInfo::PurchasedProduct product;
        const char* price;
    };
    for (const Row& row : {Row{"priced as gems", PriceInfo::PurchasedProduct::Gem, "50"}, Row{"no price", PriceInfo::PurchasedProduct::Resource, ""},
                           Row{"price 0", PriceInfo::PurchasedProduct::Resource, "0"}, Row{"not a number", PriceInfo::PurchasedProduct::Resource, "5x"}}) {
        // The confirmation from the first purchase, or from a failed row, would make the null
        // check below meaningless, so it is removed before each row.
        if (ConfirmPurchasePopUpController* open = ConfirmPurchasePopUpController::Instance())
            engine().Destroy(open->gameObject());
        game.Step();
        prices.prices[0].product = row.product;
        prices.prices[0].price = row.price;
        editor->OnAddSlotsClicked();
        EXPECT_EQ(ConfirmPurchasePopUpController::Instance(), nullptr) << row.what;
        // The sale value must drop back to 0 and not keep the earlier 50. In the last row "5x" has
        // to count as no price and not be read as 5.
        EXPECT_EQ(editor->SaleValue(), 0) << row.what;
    }
}

TEST_F(DeckEditorTest, EachSortKeyPutsLargerValuesFirstAndEmptyTilesLast) {
    // Rarity, level, strength and class differ between the cards; ties keep their order.
    CardRef a = Own("Alpha", GS::RarityType::R3, CT::Unit, 1), b = Own("Bravo", GS::RarityType::R1, CT::Unit, 5);
    CardRef c = Own("Charlie", GS::RarityType::R2, CT::Unit, 3), d = Own("Delta", GS::RarityType::R3, CT::Unit, 3);
    // The strengths lie a factor of ten apart, so the expected order is clear: Bravo 10000, Delta
    // 1000, Charlie 100, Alpha 10.
    GS::FindCardData("Alpha")->strength = 10;
    GS::FindCardData("Bravo")->strength = 10000;
    GS::FindCardData("Charlie")->strength = 100;
    GS::FindCardData("Delta")->strength = 1000;
    // Only Bravo and Delta are made ranged, so the class sort has two groups of two and must
    // settle each by the order it finds.
    GS::FindCardData("Bravo")->attackType = GS::AttackTypes::Range;
    GS::FindCardData("Delta")->attackType = GS::AttackTypes::Range;
    DeckManager* editor = OpenEditor();
    EXPECT_EQ(editor->CardsSortType(), DeckCardsSortType::Strength) << "every visit starts sorted by strength";

    struct Row {
        DeckCardsSortType key;
        std::vector<std::string> first;
    };
    // Each row sorts the order the row before it left (ties keep it).
    for (const Row& row : {Row{DeckCardsSortType::Strength, {"Bravo.1", "Delta.1", "Charlie.1", "Alpha.1"}},
                           Row{DeckCardsSortType::Rarity, {"Delta.1", "Alpha.1", "Charlie.1", "Bravo.1"}},
                           Row{DeckCardsSortType::AttackType, {"Delta.1", "Bravo.1", "Alpha.1", "Charlie.1"}},
                           Row{DeckCardsSortType::Level, {"Bravo.1", "Delta.1", "Charlie.1", "Alpha.1"}}}) {
        // Rarity leaves Delta, Alpha, Charlie, Bravo. AttackType then moves the ranged pair to the
        // front with Delta still before Bravo; run straight after Strength it would give Bravo
        // before Delta, so the rows cannot be swapped freely. Level puts Bravo (5) first, then
        // Delta before Charlie, both level 3.
        editor->SetCardsSortType(row.key);
        std::vector<std::string> order = PoolOrder(editor);
        ASSERT_EQ(order.size(), 12u);
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4), row.first) << EnumToString(row.key);
        for (size_t i = 4; i < order.size(); ++i) EXPECT_EQ(order[i], "") << "empty tiles last, " << EnumToString(row.key);
    }

    // The popup: the current key shows chosen; choosing it again closes without sorting.
    CardsSortPopUpController* popUp = editor->cardsSortPopUp.get();
    popUp->Show(DeckCardsSortType::Level);
    // Index 1 is the Level entry. Each entry has an active and an inactive object, and only one of
    // the two is shown.
    EXPECT_TRUE(popUp->activeBtns[1]->activeSelf());
    EXPECT_FALSE(popUp->incactiveBtns[1]->activeSelf());
    EXPECT_TRUE(popUp->incactiveBtns[0]->activeSelf());
    const std::vector<std::string> before = PoolOrder(editor);
    popUp->OnSortSelected(static_cast<int32_t>(DeckCardsSortType::Level));
    EXPECT_FALSE(popUp->IsVisible());
    EXPECT_EQ(PoolOrder(editor), before);
    EXPECT_EQ(editor->CardsSortType(), DeckCardsSortType::Level);

    // A release while it springs open leaves it open; the next one, anywhere, closes it.
    popUp->Show(DeckCardsSortType::Level);
    // This tap lands while the opening animation runs. Without the guard, the release of the very
    // press that opened the popup could close it again.
    driver.TapAt({40, 40});
    game.AdvanceSeconds(0.6);
    EXPECT_TRUE(popUp->IsVisible());
    EXPECT_EQ(popUp->canvasGroup->alpha, 1.0f);
    driver.TapAt({40, 40});
    EXPECT_FALSE(popUp->IsVisible());
    EXPECT_EQ(popUp->canvasGroup->alpha, 0.0f);
    // The sort button opens it on the current key.
    editor->OnSortClicked();
    EXPECT_TRUE(popUp->activeBtns[1]->activeSelf());
}

TEST_F(DeckEditorTest, CarriesTheNamesTheTutorialFinds) {
    Own("Wolf");
    Own("Arthur", GS::RarityType::R2, CT::Hero);
    PlayerData::SetDeck("Arthur.1", {"Wolf.1"}, 0);
    DeckManager* editor = OpenEditor();
    for (const char* name : {"DeckManagerMask_1", "DeckManagerMask_2", "TutorialDummy", "BuyUpgrade"})
        EXPECT_FALSE(engine().FindAll(name).empty()) << name;
    // The result screen waits hidden; once shown its OK button is found by path.
    GameObject* upgrade = engine().FindAll("BuyUpgrade")[0];
    upgrade->SetActive(true);
    EXPECT_NE(engine().Find("BuyUpgrade/Card/params/OkBtn"), nullptr);
    // Hidden again, so the lookups that follow run on the scene as it was loaded.
    upgrade->SetActive(false);
    GameObject* deckUi = engine().Find("DeckUI");
    ASSERT_NE(deckUi, nullptr);
    // The path counts children by position, so a sibling inserted ahead of the target at one of
    // these levels would lead to a different object.
    GameObject* container = deckUi->GetChild(0)->GetChild(1)->GetChild(3)->GetChild(1);
    EXPECT_EQ(container, editor->UnitsRoot->gameObject()) << "the roster's tiles at child path 0, 1, 3, 1";
    // The object's name lacks the copy number: the card's id is "Wolf.1", the tile is called
    // "Wolf".
    EXPECT_EQ(container->GetChild(0)->name, "Wolf") << "tiles are named after their card";
    GameObject* pages = engine().Find("PlayerDecksScroll");
    ASSERT_NE(pages, nullptr);
    EXPECT_NE(pages->GetComponent<PlayerDecksScroll>(), nullptr);
    EXPECT_NE(pages->GetComponent<platform::ui::HorizontalPageScroll>(), nullptr);
    GameObject* slots = engine().Find("PlayerDecksScroll/Viewport/Content/DeckBlock/DeckCards");
    ASSERT_NE(slots, nullptr);
    EXPECT_GE(slots->childCount(), 5);
    GameObject* hero = engine().Find("PlayerDecksScroll/Viewport/Content/DeckBlock/HeroCard");
    ASSERT_NE(hero, nullptr);
    // Five pages share these object names. Comparing with page 0 shows that the path resolves to
    // the first page, and that the hero tile is the third child of its holder.
    EXPECT_EQ(hero->GetChild(2)->GetComponent<HeroCardUI>(), Page(editor, 0)->GetHeroCard());
    GameObject* back = engine().Find("BackBTN");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->GetComponent<platform::ui::Canvas>(), nullptr);
    EXPECT_EQ(engine().FindAll("LevelUpBTN").size(), 1u) << "the panel's; the popup brings the other";
    editor->FindPoolCard("Wolf.1")->CardTap();
    game.AdvanceSeconds(0.6);
    // With the popup open, two objects carry this name, so a search by name alone is no longer
    // unique.
    EXPECT_EQ(engine().FindAll("LevelUpBTN").size(), 2u);
    EXPECT_FALSE(engine().FindAll("EquipBTN").empty());
}

TEST_F(DeckEditorTest, ALockedTileShowsWhereItsCardFirstDropsAndSortsEarlierUnlocksFirst) {
    // Archer lists dungeons 7 and 3 and is expected to show 7, so the first entry counts and not
    // the lowest. Knight is in neither list and covers the case without a drop: empty text and
    // level 0.
    std::vector<DropInfo> unitDrops{{"Archer", {7, 3}}, {"Wolf", {2}}}, heroDrops{{"Arthur", {12}}};
    GS::SetUnitsLootInfo(&unitDrops);
    GS::SetHeroesLootInfo(&heroDrops);
    struct Row {
        const char* name;
        const char* text;
        int32_t level;
    };
    for (const Row& row : {Row{"Archer", "Dungeon 7", 7}, Row{"Wolf", "Dungeon 2", 2}, Row{"Arthur", "Dungeon 12", 12}, Row{"Knight", "", 0}}) {
        GameObject* o = engine().CreateObject("Locked", SceneCanvas());
        auto* sorter = o->AddComponent<DeckCardSorter>();
        auto* locked = o->AddComponent<CardUILocked>();
        GameObject* text = engine().CreateObject("Text", o);
        // The label is linked by hand because the object is built without a template, and it must
        // be in place before Setup writes the text.
        locked->unlockText = text->AddComponent<platform::ui::Label>();
        locked->Setup(DeckCard(row.name, GS::RarityType::R1, GS::GroupTypes::Friend));
        EXPECT_EQ(locked->unlockText->text, row.text) << row.name;
        EXPECT_EQ(locked->unlockLevel, row.level) << row.name;
        // Larger values sort first, so 1 - level puts early dungeons ahead: Wolf gets -1, Archer
        // -6 and Arthur -11. Knight, with level 0, gets 1 and comes before them all.
        EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::Strength), 1 - row.level) << row.name;
    }
}

}  // namespace
}  // namespace runemarch::test
