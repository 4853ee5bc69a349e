// The deck editor with the game's own content, reached from the menu as a player does: taps on the
// real scene equip a card, level one and evolve one, and the back button returns to the menu.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "app/WarningPopUpController.h"
#include "collection/DeckManager.h"
#include "collection/EvolvePopUpController.h"
#include "collection/LevelUpBlockUI.h"
#include "data/GlobalSetting.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/LayoutFile.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;
using GS = GameSetting;

class DeckEditorPlaythroughTest : public ShellFixture {
protected:
    DeckEditorPlaythroughTest() : library(ShellTemplates::LayoutsFolder()) { platform::ui::AssetLinks::templates = &library; }
    ~DeckEditorPlaythroughTest() override {
        if (platform::ui::AssetLinks::templates == &library) platform::ui::AssetLinks::templates = nullptr;
    }
    // Tiles are named after their card, so copies share a name: tap them where they are.
    void Tap(CardUI* tile) { driver.TapAt(driver.ScreenPointOf(tile->gameObject())); }
    platform::ui::LayoutLibrary library;
};

TEST_F(DeckEditorPlaythroughTest, FromTheMenuEquipLevelEvolveAndBack) {
    Preferences::SetInt("TutorialDisable", 1);
    ASSERT_TRUE(BootGame(engine()));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
    game.AdvanceSeconds(6.0);  // the first visit's intro
    ASSERT_TRUE(driver.Tap("DeckBTN"));
    const bool setUp = game.StepUntil([&] { return DeckManager::Instance() && DeckManager::Instance()->IsSetUp(); }, 60 * 4);
    ASSERT_TRUE(setUp) << "scene " << engine().activeSceneIndex() << ", editor " << (DeckManager::Instance() != nullptr);
    game.AdvanceSeconds(1.0);
    DeckManager* editor = DeckManager::Instance();
    EXPECT_EQ(engine().activeSceneIndex(), 3);
    EXPECT_FLOAT_EQ(AppManager::Instance()->FadeValue(), 0.0f) << "the fade panel opened once the editor was set up";
    ASSERT_GE(editor->UnitPool().size(), 3u) << "the start deck's units";

    // Equip: the first card not in the deck into the first empty slot.
    PlayerDeckController* page = editor->deckControllers[0].get();
    CardUI* free = nullptr;
    for (const auto& t : editor->UnitPool())
        if (t && !t->IsUsedInAnyDeck()) free = t.get();
    if (!free) {
        // Every owned unit is in the start deck: take one out first.
        CardUI* slot = page->GetDeckCards()[0];
        Tap(slot);
        game.AdvanceSeconds(0.6);
        ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/UnequipBTN"));
        game.AdvanceSeconds(0.6);
        for (const auto& t : editor->UnitPool())
            if (t && !t->IsUsedInAnyDeck()) free = t.get();
    }
    ASSERT_NE(free, nullptr);
    const std::string id = free->GetFullCardId();
    Tap(free);
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/EquipBTN"));
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(editor->InUseMode());
    CardUI* target = nullptr;
    for (CardUI* slot : page->GetDeckCards())
        if (!target && slot->IsEmpty()) target = slot;
    ASSERT_NE(target, nullptr);
    Tap(target);
    game.AdvanceSeconds(0.6);
    EXPECT_FALSE(editor->InUseMode());
    EXPECT_EQ(target->GetFullCardId(), id);
    const auto& stored = PlayerData::PlayerDecks()[0].CardsIds;
    EXPECT_NE(std::find(stored.begin(), stored.end(), id), stored.end());

    // Level the hero of the deck with a spare unit: add one, reopen the editor.
    PlayerData::AddNewCard(editor->UnitPool()[0]->GetCardData()->Name(), false, true);
    PlayerData::AddResource(GS::ResourceType::Coin, 100000);
    AppManager::LoadScene(AppManager::kDeckEditorScene);
    game.AdvanceSeconds(0.6);  // the fade closes, the scene loads again
    ASSERT_TRUE(game.StepUntil([&] { return DeckManager::Instance() && DeckManager::Instance()->IsSetUp(); }, 60 * 4));
    game.AdvanceSeconds(1.0);
    editor = DeckManager::Instance();
    HeroCardUI* hero = editor->deckControllers[PlayerData::SelectedDeck()]->GetHeroCard();
    ASSERT_FALSE(hero->IsEmpty());
    const std::string heroId = hero->GetFullCardId();
    const int32_t level = hero->GetCardData()->Level();
    Tap(hero);
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/LevelUpBTN"));
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(editor->IsLevelUpSet());
    // The first free card on screen, in the roster's order.
    CardUI* sacrifice = nullptr;
    for (const auto& child : editor->UnitsRoot->gameObject()->children())
        if (auto* t = child->GetComponent<CardUI>(); !sacrifice && t && !t->IsEmpty() && !t->IsUsedInAnyDeck()) sacrifice = t;
    ASSERT_NE(sacrifice, nullptr);
    Tap(sacrifice);
    game.AdvanceSeconds(0.2);
    ASSERT_TRUE(sacrifice->IsSelectedForLevelUp());
    const std::string sacrificed = sacrifice->GetFullCardId();
    ASSERT_TRUE(driver.Tap("LevelUpPanel/LevelUpBTN"));
    game.AdvanceSeconds(0.2);
    EXPECT_FALSE(PlayerData::HasCard(sacrificed));
    const CardRef levelled = PlayerData::GetCard(heroId);
    EXPECT_TRUE(levelled->Level() > level || levelled->Exp() > 0);
    ASSERT_TRUE(game.StepUntil([] { return CardUpgradeScreen::Instance() && CardUpgradeScreen::Instance()->Finish(); }, 60 * 8));
    ASSERT_TRUE(driver.Tap("BuyUpgrade/Card/params/OkBtn"));
    game.Step();
    EXPECT_EQ(engine().Find("BuyUpgrade"), nullptr);

    // Evolve the hero with the price the content asks for its next rarity.
    const GS::RarityType next = static_cast<GS::RarityType>(static_cast<int>(levelled->RarityType()) + 1);
    const ResourcesPrice* price = GlobalSetting::GetResourcePriceForEvolve(next);
    ASSERT_NE(price, nullptr);
    for (const ResourcePriceItem& item : price->priceItems) PlayerData::AddResource(item.resourceType, item.resourceAmount);
    Tap(hero);
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/EvolveBTN"));
    game.AdvanceSeconds(0.6);
    ASSERT_TRUE(driver.Tap("EvolvePopUp(Clone)/Background/EvolveBTN"));
    game.AdvanceSeconds(0.2);
    EXPECT_EQ(levelled->RarityType(), next);
    game.AdvanceSeconds(5.0);
    ASSERT_TRUE(driver.Tap("EvolveResult/Card/params/OkBtn"));
    game.Step();

    ASSERT_TRUE(driver.Tap("BackBTN"));
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 4));
}

}  // namespace
}  // namespace runemarch::test
