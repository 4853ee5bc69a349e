// Dealing, refills and summons: decks, the dealing lock, fixed hero and boss slots, removal,
// deck and cache moves, summon batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "tests/battle/BattleFixture.h"

namespace runemarch::test {
namespace {

// Fills decks from DeckCard lists, starts deals or summons on the field controller and steps the
// game until the flow flags report the end. Definitions must be registered with Define before a
// deck is set, since an entry without one adds no card. Results are read as card names, as flat
// grid slots in field order and as times from the battle trace. Tests that need a tighter field
// replace a side's three-by-three grid with a smaller one before they place or deal cards.
class DealingTest : public BattleFixture {
protected:
    DealingTest() {
        BuildGrids({3, 3, 3});
        enemyLabel = MakeLabel("EnemyCount");
        friendLabel = MakeLabel("FriendCount");
        field->enemiesDeckText = enemyLabel;
        field->friendsDeckText = friendLabel;
        // The trace has to be on before the first deal, since DealTimes and the summon count read
        // what it recorded.
        BattleTrace::SetEnabled(true);
    }
    platform::ui::Label* MakeLabel(const std::string& name) {
        GameObject* o = engine().CreateObject(name, scene);
        platform::ui::EnsureRect(o);
        return o->AddComponent<platform::ui::Label>();
    }
    // The group is Enemy even for entries that go into the player's deck; SetFriendsCards gives
    // those cards the Friend group itself.
    static DeckCard Entry(const std::string& name, int32_t count = 1, int32_t exp = 0) {
        return DeckCard(name, count, 1, RT::R1, GT::Enemy, exp);
    }
    // Flat slot of every field card of a side, in field order.
    std::vector<int> Slots(GT side) {
        std::vector<int> out;
        // The slots are not sorted. {1, 0, 2, 3} means that the first card to join the field
        // stands in slot 1 and the second in slot 0.
        for (const auto& r : *field->GetCards(side)) out.push_back(FlatOf(side, r.get()));
        return out;
    }
    // Both sides' deals land in one list in the order they were recorded, so a test must know who
    // deals when to read the indexes.
    std::vector<double> DealTimes() {
        std::vector<double> out;
        for (const auto& e : BattleTrace::Entries())
            if (e.kind == BattleTrace::Deal) out.push_back(e.time);
        return out;
    }
    // Needs both sides finished and the dealing lock free. A test that deals only one side waits
    // on that side's own flag instead.
    bool Dealt() {
        return flow->HandedOutEnemiesCards() && flow->HandedOutFriendsCards() && !flow->GivesCards();
    }

    platform::ui::Label* enemyLabel = nullptr;
    platform::ui::Label* friendLabel = nullptr;
};

TEST_F(DealingTest, DecksAreBuiltWithCountsForTheEnemyAndOnceForThePlayer) {
    Define("Wolf", 5);
    Define("Bear", 7);
    // Ghost has no definition, so its two copies drop out: 3 Wolf and 1 Bear make the 4 on the
    // label.
    field->SetEnemiesCards({Entry("Wolf", 3), Entry("Ghost", 2), Entry("Bear")}, false);
    // The player's count of 3 is ignored and one Wolf is made, so the label shows 2. The 40 is
    // experience and reaches the card through Tap().
    field->SetFriendsCards({Entry("Wolf", 3, 40), Entry("Bear")}, false);
    EXPECT_EQ(Names(field->enemiesCardsInDeck), (std::vector<std::string>{"Wolf", "Wolf", "Wolf", "Bear"}));
    EXPECT_EQ(Names(field->friendsCardsInDeck), (std::vector<std::string>{"Wolf", "Bear"}));
    EXPECT_EQ(enemyLabel->text, "4");
    EXPECT_EQ(friendLabel->text, "2");
    EXPECT_TRUE(flow->SetEnemiesCards());
    EXPECT_TRUE(flow->SetFriendsCards());
    CardBase* first = field->friendsCardsInDeck.front().get();
    EXPECT_EQ(first->GroupTypes(), GT::Friend);
    EXPECT_EQ(first->Tap()->experienceValue, 40);
    EXPECT_EQ(first->UI()->PosDeck(), field->FriendsDeckPos()->transform().position());
    // Each copy in the enemy's deck is a card object of its own, not one card listed three times.
    EXPECT_NE(field->enemiesCardsInDeck[0].get(), field->enemiesCardsInDeck[1].get());
    // A card in the deck counts as busy until it has been dealt and has landed.
    EXPECT_FALSE(first->CompleteMove());
}

TEST_F(DealingTest, InMode3HeroAndBossStandFirstThenEachSideDealsInTurn) {
    AppManager::mode = 3;
    Define("Hero", 20, CT::Hero);
    Define("Boss", 30, CT::Boss);
    for (const char* n : {"E1", "E2", "E3", "F1", "F2"}) Define(n, 5);
    // The boss is second in the list and the hero second in the other, so standing first on the
    // field must come from their type and not from the deck order.
    field->SetEnemiesCards({Entry("E1"), Entry("Boss"), Entry("E2"), Entry("E3")}, false);
    field->SetFriendsCards({Entry("F1"), Entry("Hero"), Entry("F2")}, false);
    field->GiveEnemiesCards(0.0f);
    field->GiveFriendsCards(0.0f);
    game.Step(1);
    EXPECT_EQ(FlatOf(GT::Friend, field->friendsCardsOnDesk.front().get()), 4) << "the hero slot, slot 0 free";
    EXPECT_EQ(FlatOf(GT::Enemy, field->enemiesCardsOnDesk.front().get()), 1) << "the boss slot";
    EXPECT_TRUE(field->friendsCardsOnDesk.front()->CompleteMove()) << "placed at once";
    // The second card on the desk is E1, caught while it flies. It joins the field list at the
    // start of its flight, not at the landing.
    ASSERT_TRUE(game.StepUntil([this] { return field->EnemiesCardsOnDeskCount() == 2; }, 600));
    // With true, GetCardsByCompleteMove returns the cards that are still moving, so an empty
    // result means that all have landed.
    EXPECT_EQ(Names(field->GetCardsByCompleteMove(GT::Enemy, true)), (std::vector<std::string>{"E1"}))
        << "the card on its way in is busy, the boss is not";
    ASSERT_TRUE(game.StepUntil([this] { return Dealt(); }, 600));
    EXPECT_EQ(Names(field->enemiesCardsOnDesk), (std::vector<std::string>{"Boss", "E1", "E2", "E3"}));
    // Dealt cards take the lowest free slot and skip the one already held: the boss has 1, so E1
    // gets 0, E2 gets 2 and E3 gets 3.
    EXPECT_EQ(Slots(GT::Enemy), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(Names(field->friendsCardsOnDesk), (std::vector<std::string>{"Hero", "F1", "F2"}));
    EXPECT_EQ(Slots(GT::Friend), (std::vector<int>{4, 0, 1}));
    EXPECT_TRUE(field->GetCardsByCompleteMove(GT::All, true).empty());
    EXPECT_EQ(enemyLabel->text, "0");
    // Boss and hero, then three enemy cards 0.15 s apart, then the player's after the enemy's landed.
    const std::vector<double> t = DealTimes();
    // Seven deals: indexes 0 and 1 are the boss and the hero, 2 to 4 the enemy's cards, 5 and 6
    // the player's.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_NEAR(t[3] - t[2], 0.15, 0.02);
    EXPECT_NEAR(t[4] - t[3], 0.15, 0.02);
    EXPECT_GT(t[5] - t[4], 0.3) << "the player's side waits for the enemy's cards to land";
    EXPECT_NEAR(t[6] - t[5], 0.15, 0.02);
    EXPECT_GE(Played("Card_drop"), 1);
}

TEST_F(DealingTest, InMode1TheBossIsDealtLikeAnyCard) {
    AppManager::mode = 1;
    Define("Boss", 30, CT::Boss);
    Define("E1", 5);
    Define("Hero", 20, CT::Hero);
    field->SetEnemiesCards({Entry("E1"), Entry("Boss")}, false);
    field->SetFriendsCards({Entry("Hero")}, false);
    field->GiveEnemiesCards(0.0f);
    field->GiveFriendsCards(0.0f);
    ASSERT_TRUE(game.StepUntil([this] { return Dealt(); }, 600));
    // Slot 1 is also the boss slot of mode 3, so the slots alone prove little. E1 standing before
    // Boss in the field order shows that the boss waited its turn.
    EXPECT_EQ(Names(field->enemiesCardsOnDesk), (std::vector<std::string>{"E1", "Boss"}));
    EXPECT_EQ(Slots(GT::Enemy), (std::vector<int>{0, 1}));
    EXPECT_EQ(Slots(GT::Friend), (std::vector<int>{0})) << "the mode-1 hero slot is 0";
}

TEST_F(DealingTest, AHeldBackPlayerDeckDealsNothingAndStillReportsFinished) {
    Define("Hero", 20, CT::Hero);
    Define("F1", 5);
    field->SetFriendsCards({Entry("Hero"), Entry("F1")}, false);
    // This test sets no enemy deck, so the flag that SetEnemiesCards would raise is set by hand.
    flow->SetSetEnemiesCards(true);
    field->SetBlockGiveFriendCard(true);
    field->GiveFriendsCards(0.0f);
    ASSERT_TRUE(game.StepUntil([this] { return flow->HandedOutFriendsCards(); }, 600));
    EXPECT_EQ(Names(field->friendsCardsOnDesk), (std::vector<std::string>{"Hero"})) << "the hero still stands";
    EXPECT_EQ(Names(field->friendsCardsInDeck), (std::vector<std::string>{"F1"}));
    // The lock must be released even when the deck deals nothing, or whatever waits for the
    // dealing to end would hang.
    EXPECT_FALSE(flow->GivesCards());
}

TEST_F(DealingTest, NothingToDealStartsNothingAndAFullGridStopsTheDeal) {
    // Raised beforehand, so the check below can tell that an empty deal does not reset it.
    flow->SetHandedOutFriendsCards(true);
    field->GiveFriendsCards(0.0f);
    EXPECT_FALSE(field->giveFriendCard.IsRunning());
    EXPECT_TRUE(flow->HandedOutFriendsCards()) << "left as it was";

    BuildGrid(field->enemiesCardsPos, GT::Enemy, {2});
    Define("E", 5);
    field->SetEnemiesCards({Entry("E", 3)}, false);
    field->GiveEnemiesCards(0.0f);
    // Waits for the coroutine handle as well as the flag, so the next GiveEnemiesCards is judged
    // with no earlier deal still running.
    ASSERT_TRUE(game.StepUntil([this] { return flow->HandedOutEnemiesCards() && !field->giveEnemiesCard; }, 600));
    // Two slots for three cards: two are dealt and one stays in the deck.
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 2);
    EXPECT_EQ(field->EnemiesCardsInDeckCount(), 1) << "the rest waits for a refill";
    field->GiveEnemiesCards(0.0f);
    EXPECT_FALSE(field->giveEnemiesCard.IsRunning()) << "a full grid starts nothing";
}

TEST_F(DealingTest, DefeatAndReviveRebuildThePlayersDeckInOrder) {
    for (const char* n : {"Early", "Never1", "Never2", "Late"}) Define(n, 5);
    CardBase* early = Place(Define("EarlyCard", 5), GT::Friend, 0);
    CardBase* late = Place(Define("LateCard", 5), GT::Friend, 1);
    field->SetFriendsCards({Entry("Never1"), Entry("Never2")}, false);
    // CleanPosition moves a removed player card to the cache, and DeckToCache appends the undealt
    // ones. The cache thus keeps the order of leaving, and CacheToDeck returns 1 + 2 + 1 = 4 cards
    // in that order.
    field->CleanPosition(early, GT::Friend);  // removed during the battle
    field->DeckToCache(GT::Friend);            // the defeat
    EXPECT_EQ(friendLabel->text, "0");
    field->CleanPosition(late, GT::Friend);   // removed by the defeat, later
    field->CacheToDeck(GT::Friend);            // the revive
    EXPECT_EQ(Names(field->friendsCardsInDeck),
              (std::vector<std::string>{"EarlyCard", "Never1", "Never2", "LateCard"}));
    EXPECT_TRUE(field->friendsCardsOnCache.empty());
    EXPECT_EQ(friendLabel->text, "4");
}

TEST_F(DealingTest, ASummonWithoutAFreeSlotGoesToTheTopOfThePile) {
    BuildGrid(field->enemiesCardsPos, GT::Enemy, {3});
    CardData* imp = Define("Imp", 3);
    Define("Queued", 5);
    field->SetEnemiesCards({Entry("Queued")}, false);
    CardBase* summoner = nullptr;
    // Three cards fill the three slots, so the summon finds none free. The last one placed serves
    // as the summoner.
    for (int i = 0; i < 3; ++i) summoner = Place(Define("S" + std::to_string(i), 5), GT::Enemy, i);
    const Vec3 p = summoner->gameObject()->transform().position();
    field->SummoningCard(imp, 2, RT::R4, {p.x, p.y}, GT::Enemy);
    EXPECT_TRUE(flow->SummonAnimation());
    ASSERT_TRUE(game.StepUntil([this] { return !flow->SummonAnimation(); }, 600));
    // The front of the list is the top of the pile, so the summoned card is dealt before the one
    // already queued.
    EXPECT_EQ(Names(field->enemiesCardsInDeck), (std::vector<std::string>{"Imp", "Queued"}));
    EXPECT_EQ(enemyLabel->text, "2");
    // -1 is the idle value. Together with the empty summonCardBase it shows that the batch left
    // nothing behind for the next one.
    EXPECT_EQ(field->freePosCount, -1);
    EXPECT_TRUE(field->summonCardBase.empty());
    field->SummoningCard(nullptr, 1, RT::R1, {0, 0}, GT::Enemy);
    EXPECT_FALSE(flow->SummonAnimation()) << "a missing definition adds nothing";
}

TEST_F(DealingTest, ABatchTakesTheFreeSlotsItHasAndSendsTheRestToThePile) {
    BuildGrid(field->friendsCardsPos, GT::Friend, {3});
    CardBase* summoner = Place(Define("Caller", 5), GT::Friend, 0);
    CardData* imp = Define("Imp", 3);
    const Vec3 p = summoner->gameObject()->transform().position();
    // No step runs between the three calls, so they form one batch. One slot of three is taken, so
    // two summons land and the third goes to the deck.
    for (int i = 0; i < 3; ++i) field->SummoningCard(imp, 1, RT::R1, {p.x, p.y}, GT::Friend);
    game.AdvanceSeconds(0.25);
    EXPECT_EQ(field->FriendsCardsOnDeskCount(), 3) << "the two landing summons join the field at once";
    EXPECT_EQ(field->GetCardsByCompleteMove(GT::Friend, true).size(), 2u) << "busy until their bolides land";
    ASSERT_TRUE(game.StepUntil([this] { return !flow->SummonAnimation(); }, 600));
    EXPECT_EQ(Slots(GT::Friend), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(field->GetCardsByCompleteMove(GT::Friend, true).empty());
    EXPECT_EQ(field->FriendsCardsInDeckCount(), 1);
    // The card sent to the pile keeps its summon mark, so it can still be told apart once it is
    // dealt.
    EXPECT_TRUE(field->friendsCardsInDeck.front()->Cntrl()->GetSummon());
}

TEST_F(DealingTest, ASummonMadeWhileABatchFliesWaitsForTheNextBatch) {
    BuildGrid(field->enemiesCardsPos, GT::Enemy, {3, 3});
    CardBase* summoner = Place(Define("Caller", 5), GT::Enemy, 0);
    CardData* imp = Define("Imp", 3);
    const Vec3 p = summoner->gameObject()->transform().position();
    // The offset (6, -9) is about 10.8 units long, for which AttackTime with a divisor of 1 gives
    // roughly 1.1 s. The batch is therefore still in the air 0.3 s later, when the second summon
    // is made.
    field->SummoningCard(imp, 1, RT::R1, {p.x + 6.0f, p.y - 9.0f}, GT::Enemy);  // a long flight
    game.AdvanceSeconds(0.3);
    ASSERT_TRUE(flow->SummonAnimation());
    field->SummoningCard(imp, 1, RT::R1, {p.x, p.y}, GT::Enemy);
    // The new summon is parked instead of joining the flying batch, whose landings are counted
    // against the size it started with.
    EXPECT_EQ(field->PendingSummonCount(), 1u);
    EXPECT_EQ(field->summonCardBase.size(), 1u) << "the flying batch keeps its size";
    ASSERT_TRUE(game.StepUntil([this] { return !flow->SummonAnimation(); }, 600));
    // The caller and the two summons make 3; a batch counted twice would end the animation early
    // or give a wrong total.
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 3) << "both summons landed, each batch counted once";
    EXPECT_EQ(field->PendingSummonCount(), 0u);
    EXPECT_TRUE(field->GetCardsByCompleteMove(GT::Enemy, true).empty());
    EXPECT_EQ(BattleTrace::Count(BattleTrace::Summon), 2);
}

TEST_F(DealingTest, FlightTimeIsTheRootOfTheDistanceOverThree) {
    EXPECT_FLOAT_EQ(FieldController::AttackTime({0, 0, 0}, {0, 9, 0}, 1.0f), 1.0f);
    // The points lie 4 and 3 apart, so the distance is 5: the root of 5 over 3 is 0.745, and
    // dividing by 0.5 gives about 1.49 s. The last argument divides the time, so a smaller value
    // means a slower flight.
    EXPECT_FLOAT_EQ(FieldController::AttackTime({1, 1, 0}, {5, 4, 0}, 0.5f), std::sqrt(5.0f) / 3.0f / 0.5f);
}

TEST_F(DealingTest, TheRealCardTemplateDealsToo) {
    UseCardTemplate();
    Define("Hero", 20, CT::Hero);
    Define("F1", 5);
    field->SetFriendsCards({Entry("Hero"), Entry("F1")}, false);
    flow->SetSetEnemiesCards(true);
    field->GiveFriendsCards(0.0f);
    ASSERT_TRUE(game.StepUntil([this] { return flow->HandedOutFriendsCards(); }, 600));
    EXPECT_EQ(Slots(GT::Friend), (std::vector<int>{4, 0}));
    // Index 1, because the hero joined the field first. Its slot is the first of the first row,
    // which is flat slot 0.
    CardBase* f1 = field->friendsCardsOnDesk[1].get();
    const Vec3 slot = field->friendsCardsPos[0].transformArray[0].Transform()->transform().position();
    EXPECT_NEAR(f1->gameObject()->transform().position().x, slot.x, 1e-4);
    EXPECT_NEAR(f1->gameObject()->transform().position().y, slot.y, 1e-4);
}

}  // namespace
}  // namespace runemarch::test
