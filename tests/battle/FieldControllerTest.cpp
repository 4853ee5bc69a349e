// The battle field: free slots, card queries, target sets, veils, liveness of lists and statics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/BattleFixture.h"

namespace runemarch::test {
namespace {

// Checks how the battle field answers questions about slots, cards and targets, on small grids
// built for the purpose. Cards are placed by flat index, counted row by row from 0, and answers
// are compared by name and in order, so a changed list order fails a test just as a wrong card
// does. The target searches also depend on the static AppManager::mode, which a test sets before
// it asks. Where objects are destroyed, one frame is stepped before the field is questioned again.
class FieldControllerTest : public BattleFixture {
protected:
    // A full 3 x 3 side of cards named "<prefix><flat>".
    std::vector<CardBase*> FillSide(GT side, const std::string& prefix, int count = 9) {
        // The number in each name is the card's flat index, so an expected list reads as
        // positions: on rows of three, "E5" stands in row 1, column 2.
        std::vector<CardBase*> out;
        for (int i = 0; i < count; ++i) out.push_back(Place(Define(prefix + std::to_string(i), 5), side, i));
        return out;
    }
};

TEST_F(FieldControllerTest, FreeSlotPrefersTheAskedIndexThenRowMajorOrder) {
    BuildGrids({3, 3, 3});
    struct Case {
        const char* what;
        std::vector<int> taken;
        int id;
        int expected;  // flat index, -1 for none
    };
    // With 1 and 4 taken, asking for 4 gives slot 0, the first free one and not the nearest. With
    // only 0 taken, asking for 42 gives slot 1.
    const std::vector<Case> cases = {
        {"id 0 takes the first free slot", {}, 0, 0},
        {"the hero slot 4 even while slot 0 is free", {}, 4, 4},
        {"a taken index falls back to the first free slot", {1, 4}, 4, 0},
        {"an index beyond the grid falls back", {0}, 42, 1},
        {"a full grid gives nothing", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, -1},
    };
    for (const Case& c : cases) {
        // A fresh friend grid for each case, as the cards and the probe of the case before would
        // otherwise still fill its slots.
        BuildGrid(field->friendsCardsPos, GT::Friend, {3, 3, 3});
        for (int t : c.taken) Place(Define("T" + std::to_string(t), 1), GT::Friend, t);
        // The probe is made but not placed: GetFreePosition has to write it into the slot itself,
        // which the last check of the loop reads back. The call claims a slot as well as finding
        // one.
        CardBase* probe = MakeCard(Define("Probe", 1), GT::Friend);
        GameObject* anchor = field->GetFreePosition(GT::Friend, probe, c.id);
        if (c.expected < 0) {
            EXPECT_EQ(anchor, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(anchor, nullptr) << c.what;
        EXPECT_EQ(anchor->name, "F" + std::to_string(c.expected)) << c.what;
        EXPECT_EQ(FlatOf(GT::Friend, probe), c.expected) << c.what << ": the card is recorded in the slot";
    }
}

TEST_F(FieldControllerTest, OtherGroupsGiveNothingAndCountsFollowTheGrid) {
    BuildGrids({3, 2});
    Place(Define("A", 3), GT::Enemy, 1);
    // Rows of 3 and 2 make five slots a side; A takes one of the enemy's, which leaves 4 there and
    // 5 for the friends.
    EXPECT_EQ(field->GetFreePositionCount(GT::Enemy), 4);
    EXPECT_EQ(field->GetFreePositionCount(GT::Friend), 5);
    // All names no single grid here, so the count is 0 and the pointer results are null, while
    // queries that return a list give an empty one. GetCardsByCompleteMove differs: it accepts All
    // and joins both sides.
    EXPECT_EQ(field->GetFreePositionCount(GT::All), 0);
    EXPECT_EQ(field->GetFreePosition(GT::All, nullptr, 0), nullptr);
    EXPECT_EQ(field->GetCards(GT::All), nullptr);
    EXPECT_TRUE(field->GetCardsIsAlive(true, GT::All).empty());
    EXPECT_TRUE(field->GetCards(GT::All, CT::Unit).empty());
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 1);
}

TEST_F(FieldControllerTest, QueriesFilterTheFieldListInOrder) {
    BuildGrids({3, 3, 3});
    CardBase* a = Place(Define("A", 3, CT::Unit, AT::Range, AP::Cross), GT::Enemy, 0);
    CardBase* b = Place(Define("B", 3, CT::Boss, AT::Melee, AP::All), GT::Enemy, 1);
    CardBase* c = Place(Define("C", 3, CT::Unit, AT::Range, AP::Default), GT::Enemy, 2);
    CardBase* f = Place(Define("F", 3), GT::Friend, 0);
    // Death is a flag and the card stays in the field list. C therefore still turns up by attack
    // type, card type and completed move; only the alive query tells it apart.
    c->Cntrl()->dead = true;
    b->SetCompleteMove(false);
    f->SetCompleteMove(false);

    EXPECT_EQ(Names(field->GetCardsIsAlive(true, GT::Enemy)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Names(field->GetCardsIsAlive(false, GT::Enemy)), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Names(field->GetCards(GT::Enemy, AT::Range)), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(field->GetCards(GT::Enemy, AP::All)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(field->GetCards(GT::Enemy, CT::Unit)), (std::vector<std::string>{"A", "C"}));
    // true asks for the busy cards; All lists the enemy side first.
    EXPECT_EQ(Names(field->GetCardsByCompleteMove(GT::Enemy, true)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(field->GetCardsByCompleteMove(GT::All, true)), (std::vector<std::string>{"B", "F"}));
    EXPECT_EQ(Names(field->GetCardsByCompleteMove(GT::Enemy, false)), (std::vector<std::string>{"A", "C"}));
    // The form without a filter hands out the field's own list, not a copy, so a caller walking it
    // sees cards come and go.
    EXPECT_EQ(field->GetCards(GT::Enemy), &field->enemiesCardsOnDesk);
    (void)a;
}

TEST_F(FieldControllerTest, LastCardsBossesAndHeroes) {
    BuildGrids({3, 3});
    EXPECT_TRUE(field->LastCardsBosses()) << "an empty enemy field counts as only bosses";
    EXPECT_TRUE(field->LastCardsHero());
    Place(Define("Boss", 9, CT::Boss), GT::Enemy, 0);
    Place(Define("Hero", 9, CT::Hero), GT::Friend, 0);
    EXPECT_TRUE(field->LastCardsBosses());
    EXPECT_TRUE(field->LastCardsHero());
    // One ordinary card on a side is enough to turn its answer. The bosses query reads the enemy
    // side and the hero query the friends: the hero placed above did not disturb the first, nor
    // the boss the second.
    Place(Define("Unit", 9), GT::Enemy, 1);
    Place(Define("Unit2", 9), GT::Friend, 1);
    EXPECT_FALSE(field->LastCardsBosses());
    EXPECT_FALSE(field->LastCardsHero());
}

TEST_F(FieldControllerTest, PatternTargetSetsAroundTheMiddleOfAFullGrid) {
    BuildGrids({3, 3, 3});
    FillSide(GT::Enemy, "E");
    CardBase* middle = At(GT::Enemy, 4);
    struct Case {
        int mode;
        AP pattern;
        std::vector<std::string> expected;
    };
    // The target comes first, then the rest of its row, then the rest of its column. E4 is row 1,
    // column 1: the row adds E3 and E5, the column E1 and E7. Mode 2 drops E1, which lies in row
    // 0. An unknown pattern value such as 77 yields the target alone.
    const std::vector<Case> cases = {
        {3, AP::Cross, {"E4", "E3", "E5", "E1", "E7"}},
        {2, AP::Cross, {"E4", "E3", "E5", "E7"}},  // the column part skips row 0 in mode 2
        {3, AP::LineHorizontal, {"E4", "E3", "E5"}},
        {3, AP::LineVertical, {"E4", "E1", "E7"}},
        {2, AP::LineVertical, {"E4", "E7"}},
        {3, AP::Default, {"E4"}},
        {3, static_cast<AP>(77), {"E4"}},
        {3, AP::All, {"E4", "E0", "E1", "E2", "E3", "E5", "E6", "E7", "E8"}},
        {2, AP::All, {"E4", "E0", "E1", "E2", "E3", "E5", "E6", "E7", "E8"}},  // row 0 included
    };
    for (const Case& c : cases) {
        AppManager::mode = c.mode;
        EXPECT_EQ(Names(field->GetCardsByAttackPattern(c.pattern, middle)), c.expected)
            << "mode " << c.mode << " pattern " << static_cast<int>(c.pattern);
    }
}

TEST_F(FieldControllerTest, RandomListsTheWholeSideInFieldOrderGravesIncluded) {
    BuildGrids({3, 3});
    // Slots 0, 5 and 2 are filled in that order, so field order and slot order differ: by slot,
    // Target would come before Grave. Unlike the other patterns, this one does not move the target
    // to the front, and no random pick is made at this point.
    CardBase* late = Place(Define("Late", 3), GT::Friend, 0);
    CardBase* grave = Place(Define("Grave", 3), GT::Friend, 5);
    CardBase* target = Place(Define("Target", 3), GT::Friend, 2);
    grave->Cntrl()->dead = true;
    EXPECT_EQ(Names(field->GetCardsByAttackPattern(AP::Random, target)),
              (std::vector<std::string>{"Late", "Grave", "Target"}));
    (void)late;
}

TEST_F(FieldControllerTest, LinePatternsOutsideTheSearchedRowsOrOnShortRows) {
    // Uneven rows: index 0 is row 0, 1 to 3 are row 1, 4 and 5 are row 2.
    BuildGrids({1, 3, 2});
    AppManager::mode = 2;
    CardBase* boss = Place(Define("Boss", 9, CT::Boss), GT::Enemy, 0);  // row 0
    for (int i = 1; i < 6; ++i) Place(Define("E" + std::to_string(i), 3), GT::Enemy, i);
    // E1 and E4 share the boss's column, yet neither is hit: in mode 2 a target in row 0 is
    // outside the search and gets only itself.
    EXPECT_EQ(Names(field->GetCardsByAttackPattern(AP::Cross, boss)), (std::vector<std::string>{"Boss"}));
    // Column 2 of row 1 (E3): row 2 has no column 2.
    EXPECT_EQ(Names(field->GetCardsByAttackPattern(AP::Cross, At(GT::Enemy, 3))),
              (std::vector<std::string>{"E3", "E1", "E2"}));
    // The attacker's pattern, on the grid of the target's side.
    CardBase* attacker = Place(Define("Lancer", 3, CT::Unit, AT::Melee, AP::LineVertical), GT::Friend, 1);
    // E1 is row 1, column 0, and the same column in row 2 is index 4. The boss above it in row 0
    // is left out by mode 2.
    EXPECT_EQ(Names(field->GetCardsByAttackPattern(attacker, At(GT::Enemy, 1))),
              (std::vector<std::string>{"E1", "E4"}));
}

TEST_F(FieldControllerTest, ADestroyedCardIsAbsentFromEveryListAndSlot) {
    BuildGrids({3, 3});
    CardBase* a = Place(Define("A", 3), GT::Enemy, 0);
    // Gone would match each query below if it still counted: it is on the field, busy, cached and
    // carries the pattern All.
    CardBase* gone = Place(Define("Gone", 3, CT::Unit, AT::Melee, AP::All), GT::Enemy, 1);
    CardBase* deckCard = MakeCard(Define("Deck", 3), GT::Enemy);
    field->enemiesCardsInDeck.push_back(deckCard);
    field->enemiesCardsOnCache.push_back(gone);
    gone->SetCompleteMove(false);
    platform::engine::Destroy(gone->gameObject());
    platform::engine::Destroy(deckCard->gameObject());
    // The frame lets the destruction take effect before the lists are read.
    game.Step(1);

    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 1);
    EXPECT_EQ(field->EnemiesCardsInDeckCount(), 0);
    EXPECT_EQ(Names(field->GetCardsIsAlive(true, GT::Enemy)), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(field->GetCardsByCompleteMove(GT::All, true).empty()) << "a destroyed busy card blocks no wait";
    EXPECT_TRUE(field->GetCards(GT::Enemy, AP::All).empty());
    EXPECT_EQ(Names(field->GetCardsByAttackPattern(AP::All, a)), (std::vector<std::string>{"A"}));
    EXPECT_EQ(field->GetFreePositionCount(GT::Enemy), 5) << "its slot reads free";
    // A null card is accepted, and getting the asked index 1 back, not a fallback, shows that the
    // slot is free.
    EXPECT_EQ(field->GetFreePosition(GT::Enemy, nullptr, 1)->name, "E1");
    field->CacheToDeck(GT::Enemy);
    EXPECT_EQ(field->EnemiesCardsInDeckCount(), 0) << "the cache moves only live cards";
    EXPECT_TRUE(field->enemiesCardsOnCache.empty());
}

TEST_F(FieldControllerTest, VeilsPickTheirCards) {
    BuildGrids({3, 3});
    CardBase* hurt = Place(Define("Hurt", 9), GT::Friend, 0);
    CardBase* whole = Place(Define("Whole", 9), GT::Friend, 1);
    CardBase* dead = Place(Define("Dead", 9), GT::Friend, 2);
    CardBase* spelled = Place(Define("Spelled", 9), GT::Friend, 3);
    CardBase* boss = Place(Define("Boss", 9, CT::Boss), GT::Enemy, 0);
    CardBase* grunt = Place(Define("Grunt", 9), GT::Enemy, 1);
    // Whole is the one friend left without damage, so the full-health veil must pick it and leave
    // the others to the veils that follow.
    hurt->Cntrl()->damage = 2;
    spelled->Cntrl()->damage = 1;
    dead->Cntrl()->damage = 1;
    dead->Cntrl()->dead = true;
    // The same pair, 3 and 2, is handed to the buff veil below, which finds the card by it.
    spelled->Cntrl()->UpdateSpellBuff(3, 2);
    auto active = [](CardBase* c) { return c->UI()->IsActive(); };

    // Hurt fits none of the next three veils and has to stay active through them all.
    field->SetFullHpFriendsInactive();
    EXPECT_TRUE(active(hurt));
    EXPECT_FALSE(active(whole));
    field->SetDeadFriendsInactive();
    EXPECT_FALSE(active(dead));
    field->SetUnderBuffFriendsInactive(3, 2);
    EXPECT_FALSE(active(spelled));
    EXPECT_TRUE(active(hurt));
    // Lifts the veils from every friend, the dead one included, so that in the next step the
    // highlight alone decides.
    field->SetAllFriendsActive();
    EXPECT_TRUE(active(whole) && active(dead) && active(spelled));
    hurt->UI()->isHighlight = true;
    field->SetUnhighlightFriendsInactive();
    EXPECT_TRUE(active(hurt));
    EXPECT_FALSE(active(whole));
    field->SetAllFriendsInactive();
    EXPECT_FALSE(active(hurt));

    field->SetBossEnemiesInactive();
    EXPECT_FALSE(active(boss));
    EXPECT_TRUE(active(grunt));
    field->SetAllEnemiesInactive();
    EXPECT_FALSE(active(grunt));
    field->SetAllEnemiesActive();
    EXPECT_TRUE(active(boss) && active(grunt));
}

TEST_F(FieldControllerTest, StaticInstancesReadEmptyOnceTheirObjectsAreDestroyed) {
    EXPECT_EQ(FieldController::instance(), field);
    EXPECT_EQ(GameAssetsManager::instance(), assets);
    EXPECT_EQ(AbilitiesController::instance(), abilities);
    std::vector<std::string> errors;
    // The test keeps burst alive to its end, so the null and empty answers below come from the
    // manager being gone, not from a lost layout.
    auto burst = platform::ui::ParseLayout(R"({"name": "Burst"})", "Burst.json", "Burst", errors);
    assets->summonFX = burst.get();
    assets->arrows.push_back(burst.get());
    EXPECT_EQ(GameAssetsManager::SummonFX(), burst.get());
    platform::engine::Destroy(scene);
    game.Step(1);
    EXPECT_EQ(FieldController::instance(), nullptr);
    EXPECT_EQ(GameAssetsManager::instance(), nullptr);
    EXPECT_EQ(AbilitiesController::instance(), nullptr);
    EXPECT_EQ(GameAssetsManager::SummonFX(), nullptr);
    EXPECT_TRUE(GameAssetsManager::Arrows().empty());
}

TEST_F(FieldControllerTest, TheSceneSetsTheGridsAsRowsOfAnchorPaths) {
    // Each inner array is one row of anchors, given as paths that begin with the root object's
    // name. Rows of two and one give the friends the three free slots counted at the end.
    const std::string text = R"({"objects": [
        {"name": "Field", "components": [{"type": "FieldController",
            "friendsCardsPos": [["Field/F0", "Field/F1"], ["Field/F2"]],
            "enemiesCardsPos": [["Field/E0"]], "friendsDeckPos": "Field/FD"}],
         "children": [{"name": "F0"}, {"name": "F1"}, {"name": "F2"}, {"name": "E0"}, {"name": "FD"}]}]})";
    std::vector<std::string> errors;
    auto layout = platform::ui::ParseLayout(text, "Field.json", "Field", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The fixture's own controller has to go first, or instance() could still answer with it when
    // the new one is checked.
    platform::engine::Destroy(scene);
    game.Step(1);
    GameObject* root = engine().Instantiate(*layout);
    auto* f = root->GetComponent<FieldController>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->friendsCardsPos.size(), 2u);
    ASSERT_EQ(f->friendsCardsPos[0].transformArray.size(), 2u);
    EXPECT_EQ(f->friendsCardsPos[1].transformArray[0].Transform()->name, "F2");
    EXPECT_EQ(f->enemiesCardsPos[0].transformArray[0].Transform()->name, "E0");
    EXPECT_EQ(f->FriendsDeckPos()->name, "FD");
    EXPECT_EQ(FieldController::instance(), f);
    EXPECT_EQ(f->GetFreePositionCount(GT::Friend), 3);
}

}  // namespace
}  // namespace runemarch::test
