// The computer's choice of attacker and target at both difficulties: frozen cards and bosses
// held back, the hard preferences by current HP and by abilities, graves first, and the hero
// spared while anything else of the player's stands.
#include "app/AppManager.h"
#include "platform/system/SharedRandom.h"
#include "tests/battle/FlowFixture.h"

namespace runemarch::test {
namespace {

class AITest : public FlowFixture {
protected:
    void SetHard(bool hard) { shell->SetHardMode(hard ? AppManager::Difficult::Hard : AppManager::Difficult::Default); }
    CardBase* Attacker() {
        ai->GetAttackCard();
        return ai->attackCard.get();
    }
    CardBase* Target() {
        ai->GetTargetCard();
        return ai->targetCard.get();
    }
};

TEST_F(AITest, ABossAttacksOnlyWhenItIsTheLastLivingCard) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "default");
        SetHard(hard);
        CardBase* boss = AddCard(GT::Enemy, "Boss", 40, 1, AT::Melee, AP::Default, CT::Boss);
        CardBase* minion = AddCard(GT::Enemy, "Minion", 3, 0);
        minion->Cntrl()->frost = true;
        // A frozen companion still counts: the boss stays back and the computer passes.
        EXPECT_EQ(Attacker(), nullptr);
        minion->Cntrl()->dead = true;  // in the grave: the boss is the only living card
        EXPECT_EQ(Attacker(), boss);
        field->enemiesCardsOnDesk.clear();
        engine().Destroy(boss->gameObject());
        engine().Destroy(minion->gameObject());
        game_().Step();
    }
}

TEST_F(AITest, NoAttackerOrNoTargetMeansThePassAndNoAttackStarts) {
    AddCard(GT::Friend, "Hero", 20, 4, AT::Melee, AP::Default, CT::Hero);
    EXPECT_FALSE(ai->Attack());  // no computer card
    CardBase* ice = AddCard(GT::Enemy, "Ice", 5, 0);
    ice->Cntrl()->frost = true;
    EXPECT_FALSE(ai->Attack());  // only frozen ones
    EXPECT_EQ(attack->attackCard.get(), nullptr);
    ice->Cntrl()->frost = false;
    EXPECT_TRUE(ai->Attack());
    EXPECT_EQ(attack->attackCard.get(), ice);
    EXPECT_EQ(ai->attackCard.get(), nullptr);  // handed over and forgotten
}

TEST_F(AITest, HardPrefersALowHpCardThatHitsSeveralAndThenTheWeakestTarget) {
    SetHard(true);
    AddCard(GT::Enemy, "Spear", 3, 0, AT::Melee, AP::LineVertical);
    CardBase* cross = AddCard(GT::Enemy, "Cross", 5, 1, AT::Melee, AP::Cross);
    AddCard(GT::Enemy, "Giant", 9, 2);
    AddCard(GT::Friend, "Hero", 2, 4, AT::Melee, AP::Default, CT::Hero);
    AddCard(GT::Friend, "Strong", 8, 0);
    CardBase* weak = AddCard(GT::Friend, "Weak", 4, 1);
    EXPECT_EQ(Attacker(), cross);
    EXPECT_TRUE(ai->mass);
    EXPECT_EQ(Target(), weak);  // the 2 HP hero is spared
}

TEST_F(AITest, HardWithPlainPatternsSendsTheStrongestAtTheMostUsefulCard) {
    SetHard(true);
    AddCard(GT::Enemy, "A", 4, 0);
    AddCard(GT::Enemy, "B", 7, 1);
    CardBase* c = AddCard(GT::Enemy, "C", 7, 2);
    CardBase* strong = AddCard(GT::Friend, "Strong", 9, 0);
    CardBase* healer = AddCard(GT::Friend, "Healer", 3, 1);
    // Ties keep field order; the last of the sorted list (highest HP, latest among equals) attacks.
    EXPECT_EQ(Attacker(), c);
    EXPECT_FALSE(ai->mass);
    EXPECT_EQ(Target(), strong);
    auto heal = std::make_unique<HealAbilityObject>();
    healer->healAbility = std::make_unique<HealAbility>(*heal, 0);
    definitions.push_back(std::move(heal));
    EXPECT_EQ(Target(), healer);
}

TEST_F(AITest, AGraveIsHitFirstAtBothDifficulties) {
    AddCard(GT::Enemy, "Orc", 5, 0);
    AddCard(GT::Friend, "Hero", 20, 4, AT::Melee, AP::Default, CT::Hero);
    CardBase* early = AddCard(GT::Friend, "EarlyGrave", 0, 0);
    AddCard(GT::Friend, "Alive", 1, 1);
    CardBase* late = AddCard(GT::Friend, "LateGrave", 0, 2);
    early->Cntrl()->dead = true;
    late->Cntrl()->dead = true;
    for (bool hard : {false, true}) {
        SetHard(hard);
        for (uint64_t seed : {1u, 2u, 3u}) {
            platform::system::SharedRandom::Seed(seed);
            EXPECT_EQ(Target(), late);
        }
    }
}

TEST_F(AITest, TheHeroIsTargetedOnlyWhenNothingElseStands) {
    CardBase* hero = AddCard(GT::Friend, "Hero", 20, 4, AT::Melee, AP::Default, CT::Hero);
    EXPECT_EQ(Target(), hero);
    // A field of heroes only keeps them: there is still a target.
    CardBase* second = AddCard(GT::Friend, "Hero2", 20, 3, AT::Melee, AP::Default, CT::Hero);
    CardBase* t = Target();
    EXPECT_TRUE(t == hero || t == second);
    CardBase* unit = AddCard(GT::Friend, "Unit", 30, 0);
    for (uint64_t seed : {4u, 5u, 6u}) {
        platform::system::SharedRandom::Seed(seed);
        EXPECT_EQ(Target(), unit);
    }
}

TEST_F(AITest, DefaultChoosesAtRandomAmongTheFreeCards) {
    SetHard(false);
    CardBase* a = AddCard(GT::Enemy, "A", 5, 0);
    CardBase* b = AddCard(GT::Enemy, "B", 5, 1);
    CardBase* frozen = AddCard(GT::Enemy, "Frozen", 5, 2);
    frozen->Cntrl()->frost = true;
    bool sawA = false, sawB = false;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        platform::system::SharedRandom::Seed(seed);
        CardBase* pick = Attacker();
        EXPECT_NE(pick, frozen);
        sawA = sawA || pick == a;
        sawB = sawB || pick == b;
    }
    EXPECT_TRUE(sawA && sawB);
}

}  // namespace
}  // namespace runemarch::test
