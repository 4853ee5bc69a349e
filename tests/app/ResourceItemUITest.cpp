/*
 * Puts the loot tile on a canvas, fills it through SetResource or SetCard and reads back its icon,
 * amount text, colour and blocked look. Card pictures are not loaded: a hook from the fixture
 * appends the requested id to a list, which the tests inspect. ShowInfo is then called to see
 * which popup, if any, the content of the tile leads to, so the tile has to be filled first.
 */
#include "app/ResourceItemUIController.h"

#include <gtest/gtest.h>

#include "app/InfoPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

class LootTileTest : public MenuFixture {
protected:
    void SetUp() override {
        MakeServices();
        MenuLinks::getCardImage = [this](ui::Image*, const std::string& id) { pictures.push_back(id); };
    }
    ResourceItemUIController* Tile() {
        GameObject* o = Open("ResourceItemUI");
        o->SetParent(SceneCanvas(), false);
        return o->GetComponent<ResourceItemUIController>();
    }
    static std::string Text(ResourceItemUIController* t) { return t->amountText->GetText(); }
    static std::string RosterFull() { return LocalizationManager::Localize("Main.Text.RosterFull"); }
    static bool Blocked(ResourceItemUIController* t) { return t->blockIcon->activeSelf(); }

    // The card the open card information popup shows, if one is open.
    static const DeckCard* Shown() {
        // The pointer leads into the popup's own cardConfig, so it is good only while that popup
        // exists.
        CardDeckInfoPopUp* popUp = CardDeckInfoPopUp::Instance();
        return popUp ? &popUp->cardConfig : nullptr;
    }

    std::vector<std::string> pictures;
};

TEST_F(LootTileTest, AResourceShowsItsIconAndAmountAndBlockedLookComesAndGoes) {
    ResourceItemUIController* tile = Tile();
    tile->SetResource(RT::Herbs, 0, true);
    EXPECT_EQ(tile->resourceIcon->sprite->name(), "ResourcesIcons/Herbs");
    EXPECT_EQ(Text(tile), "x0");
    EXPECT_EQ(tile->amountText->color, (platform::engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(tile->resourceIcon->material, tile->grayscale);
    EXPECT_TRUE(Blocked(tile));

    // The same tile is filled again, so this call has to undo the red text, the grayscale material
    // and the block icon left by the first one.
    tile->SetResource(RT::Herbs, 5, false);
    EXPECT_EQ(Text(tile), "x5");
    EXPECT_EQ(tile->amountText->color, platform::engine::Color::White());
    EXPECT_EQ(tile->resourceIcon->material, nullptr);
    EXPECT_FALSE(Blocked(tile));
}

TEST_F(LootTileTest, DefeatWindowComparesEachCardWithTheFreeSlotsOfItsKind) {
    // Rank 1: 12 unit slots and 3 hero slots, all taken but two unit slots and three hero slots.
    for (int i = 0; i < 10; ++i) PlayerData::AddNewCard("Wolf", false, true);
    // num is compared with the free slots: with ten of twelve unit slots taken, Wolf at 1 and
    // Archer at 2 still fit. Arthur at 3 fits only because heroes have three free slots of their
    // own; Knight at 4 exceeds either count.
    struct Case {
        const char* id;
        int num;
        bool fits;
    } cases[] = {{"Wolf", 1, true}, {"Archer", 2, true}, {"Arthur", 3, true}, {"Knight", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ResourceItemUIController* tile = Tile();
        tile->SetCard(c.id, 1, true, c.num);
        EXPECT_EQ(Text(tile), c.fits ? std::string("X1") : RosterFull());
        EXPECT_EQ(Blocked(tile), !c.fits);
        ASSERT_NE(tile->card, nullptr);
        EXPECT_EQ(tile->card->CardName(), c.id);
        EXPECT_EQ(tile->resourceRect->sizeDelta(), (platform::engine::Vec2{137, 180}));
        // The tiles share one list, so the newest entry is the one this SetCard asked for.
        EXPECT_EQ(pictures.back(), std::string(c.id) + "_Image");
    }
}

TEST_F(LootTileTest, VictoryTileOfACardInTheRosterOpensNothingAndOneThatDidNotFitOpensItsInformation) {
    CardRef owned = PlayerData::AddNewCard("Wolf", false, true);
    ResourceItemUIController* added = Tile();
    added->SetCard(owned->GetPlayerDataId(), 1, false, 0);
    EXPECT_EQ(Text(added), "X1");
    EXPECT_EQ(pictures.back(), "Wolf_Image");
    added->ShowInfo();
    EXPECT_EQ(Shown(), nullptr);

    ResourceItemUIController* full = Tile();
    // One Wolf leaves slots free, yet the tile reads as full: with the defeat flag false, the
    // outcome hangs on whether the id belongs to an owned card, not on counting slots.
    full->SetCard("Knight", 1, false, 0);
    EXPECT_EQ(Text(full), RosterFull());
    EXPECT_TRUE(Blocked(full));
    full->ShowInfo();
    const DeckCard* shown = Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "Knight");
    EXPECT_EQ(shown->Level(), 1);
    EXPECT_EQ(shown->Count(), 0);
    EXPECT_EQ(shown->Exp(), 0);
    EXPECT_EQ(shown->RarityType(), GameSetting::RarityType::R2);
    EXPECT_EQ(shown->GroupType(), GameSetting::GroupTypes::Enemy);
    // The real popup, in mode Default: no buttons, no tile, shown over the screen.
    CardDeckInfoPopUp* popUp = CardDeckInfoPopUp::Instance();
    EXPECT_EQ(popUp->Card, nullptr);
    EXPECT_FALSE(popUp->buttons->activeSelf());
    EXPECT_TRUE(popUp->IsShown());
}

TEST_F(LootTileTest, ACardWithoutDefinitionShowsNoPictureAndOpensNothing) {
    for (bool defeat : {true, false}) {
        ResourceItemUIController* tile = Tile();
        // A leftover sprite is planted first, so the null below shows that SetCard clears the icon
        // and does not merely leave it unset.
        tile->resourceIcon->sprite = sprites.FindSprite("Stale");
        tile->SetCard("Gone", 1, defeat, 1);
        EXPECT_EQ(tile->resourceIcon->sprite, nullptr);
        EXPECT_EQ(tile->card, nullptr);
        tile->ShowInfo();
    }
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(LootTileTest, AResourceTileExplainsItselfNextToTheTile) {
    ResourceItemUIController* tile = Tile();
    tile->SetResource(RT::FireStone, 3, false);
    tile->ShowInfo();
    InfoPopUpController* info = InfoPopUpController::Instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->label, LocalizationManager::Localize("Info.Inventory.Materials.FireStoneLabel"));
    EXPECT_EQ(info->info, LocalizationManager::Localize("Info.Inventory.Materials.FireStone"));
    // Pointers are compared, so the popup must hold this very tile's rect and not one of equal
    // size.
    EXPECT_EQ(info->saveRect.get(), tile->mainRect.get());
}

}  // namespace
}  // namespace runemarch::test
