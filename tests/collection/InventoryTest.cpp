// The inventory: its tabs, the battle item slots with choice mode, the item information popup and
// the materials page, on the real templates.
#include <gtest/gtest.h>

#include "app/UiWidgets.h"
#include "app/ResourceItemUIController.h"
#include "collection/DeckItem.h"
#include "tests/collection/InventoryFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

// Drives the inventory through taps and direct controller calls, then compares three views of the
// same state: the cells on screen, the controllers' fields and the stored PlayerData. What a test
// owns or has equipped is mostly put into PlayerData before OpenInventory, so that the page is
// first built from it; later changes reach the open page through taps or its one-second tick,
// which is why simulated time is advanced before checking. The grid and the slot row are read by
// child name, where "Empty" stands for a cell without an item.
class InventoryTest : public InventoryFixture {};

// The names are joined into one string, so a missing, misspelt or swapped entry changes the
// result. The last member being 3 fixes the numbering from 0 without gaps. No fixture is needed,
// as only static tables are read.
TEST(InventoryNames, EnumerationTablesCarryTheirMembersNames) {
    using T = BattleItemUIController::ItemType;
    using P = InventoryPopUpController::ActivePanel;
    EXPECT_EQ(EnumToString(T::None) + EnumToString(T::CraftItem) + EnumToString(T::BattleItem) + EnumToString(T::Spell),
              "NoneCraftItemBattleItemSpell");
    EXPECT_EQ(static_cast<int>(T::Spell), 3);
    EXPECT_EQ(EnumToString(P::Null) + EnumToString(P::Craft) + EnumToString(P::Items) + EnumToString(P::Materials),
              "NullCraftItemsMaterials");
    EXPECT_EQ(static_cast<int>(P::Materials), 3);
}

// Builds each template alone, without a parent, and looks at the errors the build collected.
// SCOPED_TRACE puts the template's name into a failure message, which the loop would otherwise
// hide.
TEST_F(InventoryTest, EveryInventoryTemplateBuildsWithoutErrors) {
    for (const char* name : {"InventoryPopUp", "BattleItemUI", "BattleItemEmpty", "ItemInfoPopUp", "InventoryItemInfoPopUp",
                             "CraftInfoPopUp", "CraftQueueInfoPopUp", "CraftQueueCell", "CraftQueueEmpty"}) {
        SCOPED_TRACE(name);
        auto* t = dynamic_cast<const ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        engine().BeginBuild();
        auto result = t->BuildWithErrors(nullptr);
        engine().EndBuild();
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        // The roots are destroyed in each round so that one template's objects do not stay around
        // while the next is built.
        for (GameObject* root : result.roots) engine().Destroy(root);
    }
}

// With nothing owned, the grid holds one placeholder for each of the fixture's three items. Only
// active children are counted there, so hidden cells do not disturb the result, while the slot row
// is compared with all its children.
TEST_F(InventoryTest, ANewPlayerSeesFourEmptySlotsAndOnePlaceholderPerItem) {
    OpenInventory(Panel::Items);
    InventorySpellController* tab = ItemsTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(ChildNames(tab->contentDeck->gameObject()), (std::vector<std::string>(4, "Empty")));
    EXPECT_EQ(ChildNames(tab->contentAll->gameObject(), true), (std::vector<std::string>(3, "Empty")));
}

// Follows the page panels and the pressed state of the tab buttons together, since a change of tab
// has to update both the page being left and the one being entered.
TEST_F(InventoryTest, TabsShowOnePageAtATimeAndThePressedTabTakesNoTaps) {
    InventoryPopUpController* inv = OpenInventory(Panel::Materials);
    ASSERT_NE(inv, nullptr);
    EXPECT_FALSE(inv->craftPanel->activeSelf());
    EXPECT_FALSE(inv->itemsPanel->activeSelf());
    EXPECT_TRUE(inv->materialsPanel->activeSelf());
    EXPECT_TRUE(inv->materialsBTN->isPressed);
    ASSERT_TRUE(driver.Tap("InventoryPopUp(Clone)/SafeArea/Tabs/CraftBTN"));
    EXPECT_EQ(inv->activePanel, Panel::Craft);
    EXPECT_TRUE(inv->craftPanel->activeSelf());
    EXPECT_FALSE(inv->materialsPanel->activeSelf());
    EXPECT_FALSE(inv->materialsBTN->isPressed);
    EXPECT_TRUE(inv->craftBTN->isPressed);
    ASSERT_TRUE(driver.Tap("InventoryPopUp(Clone)/SafeArea/Tabs/CraftBTN"));  // the pressed tab does nothing
    EXPECT_EQ(inv->activePanel, Panel::Craft);

    ASSERT_TRUE(driver.Tap("InventoryPopUp(Clone)/SafeArea/CloseBTN"));
    // One step lets the close take effect before the static instance and the scene object are both
    // expected to be gone.
    game.Step(1);
    EXPECT_EQ(InventoryPopUpController::instance.get(), nullptr);
    EXPECT_EQ(engine().Find("InventoryPopUp(Clone)"), nullptr);
}

TEST_F(InventoryTest, MaterialsPageShowsChipsAndMaterialsOnlyBlockedWhenNoneAreOwned) {
    SetResource(RT::Herbs, 7);
    // Stamina is owned here on purpose: having some must not bring it onto the page.
    SetResource(RT::Stamina, 9);
    InventoryPopUpController* inv = OpenInventory(Panel::Materials);
    GameObject* page = inv->materialsContent->gameObject();
    const auto shown = InventoryPopUpController::ShownMaterials();
    ASSERT_EQ(page->childCount(), static_cast<int>(shown.size()));
    EXPECT_EQ(shown.size(), 26u);  // 3 chips and 23 materials: no stamina, currencies or card counters
    EXPECT_EQ(shown.front(), RT::SummonChip);
    EXPECT_EQ(shown[3], RT::Soulstone);
    EXPECT_EQ(shown.back(), RT::UnicornHorn);
    // Tiles follow the order of ShownMaterials, so tile i is compared with entry i. Herbs are the
    // one listed material owned, so theirs is the only tile without the block icon.
    for (int i = 0; i < page->childCount(); ++i) {
        auto* tile = page->GetChild(i)->GetComponent<ResourceItemUIController>();
        ASSERT_TRUE(tile->resourceType.has_value());
        EXPECT_EQ(*tile->resourceType, shown[static_cast<size_t>(i)]);
        EXPECT_EQ(tile->blockIcon->activeSelf(), *tile->resourceType != RT::Herbs) << i;
    }
    // Filled again in place.
    inv->SetPanel(Panel::Craft);
    // Coming back to the page fills it a second time; the count must stay at 26 and not grow to
    // 52.
    inv->SetPanel(Panel::Materials);
    EXPECT_EQ(page->childCount(), static_cast<int>(shown.size()));
}

TEST_F(InventoryTest, CraftCellsBelowTheUnlockRankAreGreyAndUntappable) {
    InventoryPopUpController* inv = OpenInventory(Panel::Craft);
    GameObject* grid = inv->craftContent->gameObject();
    // The cells follow the order in which the fixture added its items: Bomb at 0, Potion at 1,
    // Star at 2. The indices below depend on it.
    ASSERT_EQ(grid->childCount(), 3);
    auto* star = grid->GetChild(2)->GetComponent<BattleItemUIController>();
    // The Star unlocks at rank 5, which a player with one point of experience has not reached,
    // while the Bomb needs only rank 1. The lock must show in every part of the cell: cover, text,
    // grey picture and disabled button.
    EXPECT_TRUE(star->IsLocked());
    EXPECT_TRUE(star->block->activeSelf());
    EXPECT_EQ(star->blockText->GetText(), "Rank 5");
    EXPECT_EQ(star->itemImage->material, star->grayscale);
    EXPECT_FALSE(star->buttonScript->IsEnabled());
    auto* bomb = grid->GetChild(0)->GetComponent<BattleItemUIController>();
    EXPECT_FALSE(bomb->IsLocked());
    EXPECT_FALSE(bomb->block->activeSelf());
    EXPECT_EQ(bomb->amountText->color, (platform::engine::Color{1, 0, 0, 1})) << "not owned: red";
}

// Runs the whole circle on one open page: equip into an empty slot, replace an occupied one, then
// unequip. After each step the stored slots, the row and the equipped marks in the grid must
// agree.
TEST_F(InventoryTest, EquipAndUnequipThroughChoiceMode) {
    PlayerData::AddItems("Bomb", 2);
    PlayerData::AddItems("Potion", 1);
    OpenInventory(Panel::Items);
    InventorySpellController* tab = ItemsTab();
    GameObject* row = tab->contentDeck->gameObject();
    // The Star is not owned, so a placeholder follows the two owned items.
    EXPECT_EQ(ChildNames(tab->contentAll->gameObject(), true), (std::vector<std::string>{"Bomb", "Potion", "Empty"}));

    // The Bomb's information offers Equip; Equip enters choice mode.
    driver.TapAt(driver.ScreenPointOf(GridCell("Bomb")->gameObject()));
    game.AdvanceSeconds(1.0);
    ItemInfoPopUpController* info = ItemInfoPopUpController::instance.get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textLabel->GetText(), "Bomb");
    EXPECT_TRUE(info->equipBTN->activeSelf());
    EXPECT_FALSE(info->unequipBTN->activeSelf());
    ASSERT_TRUE(driver.Tap("InventoryItemInfoPopUp(Clone)/Window/EquipBTN"));
    game.AdvanceSeconds(1.0);
    // Choice mode swaps the item grid for the panel with the chosen item and makes the slots
    // shake; a tap on a slot then completes the equipping and undoes all of this.
    EXPECT_TRUE(InventorySpellController::isChoiceMode);
    EXPECT_FALSE(tab->itemPanel->activeSelf());
    EXPECT_TRUE(tab->choicePanel->activeSelf());
    // The chosen item is shown although it was set without its picture's flip.
    GameObject* chosen = tab->contentChoice->gameObject()->GetChild(0);
    EXPECT_EQ(chosen->GetComponent<BattleItemUIController>()->canvasGroup->alpha, 1.0f);
    for (int i = 0; i < row->childCount(); ++i)
        EXPECT_TRUE(row->GetChild(i)->GetComponent<BattleItemChoiceController>()->IsShaking()) << i;

    // Tapping the third slot puts the Bomb there.
    driver.TapAt(driver.ScreenPointOf(row->GetChild(2)));
    game.AdvanceSeconds(1.0);
    EXPECT_FALSE(InventorySpellController::isChoiceMode);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "Bomb", ""}));
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"Empty", "Empty", "Bomb", "Empty"}));
    EXPECT_TRUE(GridCell("Bomb")->icon->activeSelf());
    EXPECT_FALSE(GridCell("Potion")->icon->activeSelf());
    EXPECT_TRUE(tab->itemPanel->activeSelf());
    EXPECT_FALSE(tab->choicePanel->activeSelf());
    EXPECT_EQ(tab->contentChoice->gameObject()->childCount(), 0);
    for (int i = 0; i < row->childCount(); ++i) {
        GameObject* cell = row->GetChild(i);
        // An empty cell and a filled one carry different controllers, so each is asked only where
        // it is present. No cell may go on shaking after the choice, including the one just
        // filled.
        if (auto* empty = cell->GetComponent<BattleItemChoiceController>()) {
            EXPECT_FALSE(empty->IsShaking()) << i;
        }
        if (auto* item = cell->GetComponent<BattleItemUIController>()) {
            EXPECT_FALSE(item->IsShaking()) << i;
        }
    }

    // Tapping an occupied slot in choice mode replaces its item.
    tab->SetChoiceMode(GameSetting::ItemData("Potion"));
    game.AdvanceSeconds(1.0);
    driver.TapAt(driver.ScreenPointOf(row->GetChild(2)));
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "Potion", ""}));
    EXPECT_FALSE(GridCell("Bomb")->icon->activeSelf());
    EXPECT_TRUE(GridCell("Potion")->icon->activeSelf());

    // An equipped item offers only Unequip, which empties every slot holding it.
    PlayerData::EquipBattleItemsDeck(0, "Potion");
    driver.TapAt(driver.ScreenPointOf(GridCell("Potion")->gameObject()));
    game.AdvanceSeconds(1.0);
    info = ItemInfoPopUpController::instance.get();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->equipBTN->activeSelf());
    ASSERT_TRUE(driver.Tap("InventoryItemInfoPopUp(Clone)/Window/UnequipBTN"));
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>(4, "Empty")));
}

TEST_F(InventoryTest, ASlotWhoseItemHasNoDefinitionShowsEmptyAndKeepsTheRowInSlotOrder) {
    PlayerData::AddItems("Bomb", 1);
    // "Vanished" is owned and equipped but is not among the fixture's items, so looking up its
    // definition finds nothing.
    PlayerData::AddItems("Vanished", 1);
    PlayerData::EquipBattleItemsDeck(0, "Vanished");
    PlayerData::EquipBattleItemsDeck(1, "Bomb");
    OpenInventory(Panel::Items);
    InventorySpellController* tab = ItemsTab();
    GameObject* row = tab->contentDeck->gameObject();
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"Empty", "Bomb", "Empty", "Empty"}));
    ASSERT_EQ(tab->itemsDeck.size(), 4u);
    // The controller's own list must match the row child by child. If the undefined item were
    // skipped instead of shown as an empty cell, the Bomb would slide to index 0 and a tap would
    // reach the wrong slot.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tab->itemsDeck[i].get(), row->GetChild(static_cast<int>(i))) << i;

    // Its cell is a real slot: choice mode fills it, and the refresh on the tick keeps the row.
    tab->SetChoiceMode(GameSetting::ItemData("Bomb"));
    game.AdvanceSeconds(1.0);
    driver.TapAt(driver.ScreenPointOf(row->GetChild(0)));
    // One and a half seconds reach past the one-second tick, so the row is checked after a refresh
    // as well as after the tap.
    game.AdvanceSeconds(1.5);
    // One owned Bomb may stand in two slots; equipping it in the first does not take it out of the
    // second.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Bomb", "Bomb", "", ""}));
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"Bomb", "Bomb", "Empty", "Empty"}));
}

TEST_F(InventoryTest, ACountThatRisesWhileOpenPlaysTheCellsEffectOnce) {
    PlayerData::AddItems("Bomb", 1);
    OpenInventory(Panel::Items);
    // The pointer is kept across the refresh, so the count must be updated in this same cell and
    // not by building a new one.
    BattleItemUIController* cell = GridCell("Bomb");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->amountText->GetText(), "x1");
    EXPECT_EQ(cell->count, 1);
    PlayerData::AddItems("Bomb", 2);
    // Slightly more than one second, so the tick has surely passed: 1 owned plus 2 added gives x3.
    game.AdvanceSeconds(1.1);  // the tick refreshes the tab
    EXPECT_EQ(cell->amountText->GetText(), "x3");
    EXPECT_FALSE(cell->full);
}

TEST_F(InventoryTest, ItemInformationFillsTheDescriptionAndLogsAMismatch) {
    PlayerData::AddItems("Bomb", 2);
    GameObject* popUp = Open("ItemInfoPopUp");
    auto* info = popUp->GetComponent<ItemInfoPopUpController>();
    info->Set(GameSetting::ItemData("Bomb"));
    // The places are filled from the Bomb's fields in order: damage 4, effectPower 1 and
    // effectMoves 2.
    EXPECT_EQ(info->textInfo->GetText(), "4 damage and a burn of 1 for 2 moves");
    EXPECT_EQ(info->textCountText->GetText(), "You have: 2");
    EXPECT_EQ(info->equipBTN.get(), nullptr) << "the shared popup has no buttons";

    // The capture starts after the Bomb's text was filled, so it counts only what the Star logs.
    platform::system::LogCapture log;
    info->Set(GameSetting::ItemData("Star"));  // one number for two places
    // The Star supplies only its damage of 8 for two places. The text then stays unfilled as a
    // whole, instead of showing one number and one bare place.
    EXPECT_EQ(info->textInfo->GetText(), "{0} damage to {1} enemies");
    EXPECT_EQ(log.Count("Null parameters: Star"), 1u);
    EXPECT_EQ(info->textCountText->GetText(), "You have: 0");
    EXPECT_EQ(info->textCountText->color, (platform::engine::Color{1, 0, 0, 1}));
}

// Covers a name that is found, a lookup that fails after an earlier success, and one that never
// succeeds. Only the last leaves the item without a definition.
TEST_F(InventoryTest, ABattleItemResolvesItsDefinitionByName) {
    DeckItem bomb("Bomb", 2);
    bomb.UpdateItemData(false);
    EXPECT_EQ(bomb.GetItemData(), GameSetting::ItemData("Bomb"));
    // Forcibly, a name the configuration lost keeps the definition it had.
    bomb.Name = "Vanished";
    bomb.UpdateItemData(true);
    EXPECT_EQ(bomb.GetItemData(), GameSetting::ItemData("Bomb"));
    // Started after the forced lookup above, so the single message counted belongs to the item
    // created next.
    platform::system::LogCapture log;
    DeckItem lost("Vanished", 1);
    lost.UpdateItemData(false);
    EXPECT_EQ(lost.GetItemData(), nullptr);
    EXPECT_EQ(log.Count("no item definition named Vanished"), 1u);
}

}  // namespace
}  // namespace runemarch::test
