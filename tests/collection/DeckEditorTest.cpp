// The deck editor scene: pages, pools and capacity, use mode and saving on every change, roster
// slot purchase, the four sort keys.
#include <gtest/gtest.h>

#include "app/ConfirmPurchasePopUpController.h"
#include "app/WarningPopUpController.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "tests/collection/DeckEditorFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

class DeckEditorTest : public DeckEditorFixture {};

TEST_F(DeckEditorTest, SetsUpPagesPoolsMarksAndCapacity) {
    platform::system::LogCapture log;
    CardRef wolf = Own("Wolf"), archer = Own("Archer"), knight = Own("Knight"), arthur = Own("Arthur", GS::RarityType::R2, CT::Hero);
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
    EXPECT_EQ(editor->scrollSnap->CurrentPage(), 2);
    EXPECT_EQ(editor->deckNameText->text, "Deck 3");

    // Three owned units then nine empty tiles (capacity 12), the capacity text counts the owned.
    const std::vector<std::string> pool = PoolOrder(editor);
    ASSERT_EQ(pool.size(), 12u);
    for (size_t i = 3; i < pool.size(); ++i) EXPECT_EQ(pool[i], "") << i;
    EXPECT_EQ(editor->capacityText->text, "Roster 3/12");
    // Marks: Archer for decks 0 and 2, Wolf for deck 0 only; the new card keeps its label.
    CardUI* archerTile = editor->FindPoolCard("Archer.1");
    EXPECT_EQ(archerTile->UsedInDecks(), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(archerTile->inUseImage->activeSelf());
    EXPECT_TRUE(archerTile->usedInDecksNumbers[0]->activeSelf());
    EXPECT_FALSE(archerTile->usedInDecksNumbers[1]->activeSelf());
    EXPECT_TRUE(archerTile->usedInDecksNumbers[2]->activeSelf());
    EXPECT_EQ(editor->FindPoolCard("Wolf.1")->UsedInDecks(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(editor->FindPoolCard("Knight.1")->newLabel->activeSelf());
    EXPECT_EQ(PlayerData::DeckNewCardCount(), 0);
    EXPECT_EQ(PoolOrder(editor).size(), 12u);
}

}  // namespace
}  // namespace runemarch::test
