// One attack from choice to settling: flight times, the melee counter with the defender's HP
// taken when the attack started, ranged and frozen defenders, which cards a pattern hits, the
// random trim, splash hits one flight later, and the projectile each card throws.
#include <cmath>

#include "tests/battle/FlowFixture.h"

namespace runemarch::test {
namespace {

// Plays single attacks through AttackController on cards set straight into slots, and reads the
// outcome from each card's controller and the field's lists. A typical test adds cards, sets flags
// such as frost or dead by hand, starts the attack with Strike, then either advances the clock
// part way to catch a hit in flight or lets SettleAttack run it out. FinishAttack comes before
// another strike on the same field. Tests that loop over cases share one field, so they empty the
// slots, destroy the cards and clear the cache lists between rounds.
class AttackTest : public FlowFixture {};

// The time is the square root of the distance, divided by 15 and then by the part. Slots 9 apart
// give 3 / 15 = 0.2 s, and part 3 cuts that to about 0.067 s. A distance of 25 gives 5 / 15, so
// far targets take longer, but less than in proportion.
TEST_F(AttackTest, FlightTimeIsTheRootOfTheSlotDistanceOverFifteen) {
    struct Case {
        const char* what;
        Vec3 from, to;
        int32_t part;
        float seconds;
    };
    const Case cases[] = {
        {"front rows 9 apart", {0, -4.5f, 0}, {0, 4.5f, 0}, 1, 0.2f},
        {"a third of it", {0, -4.5f, 0}, {0, 4.5f, 0}, 3, 0.2f / 3},
        {"diagonal 3-4-5, 25 apart", {0, 0, 0}, {15, 20, 0}, 1, 5.0f / 15},
        {"same slot", {1, 1, 0}, {1, 1, 0}, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(AttackController::FlightTime(c.from, c.to, c.part), c.seconds, 1e-6f);
    }
}

TEST_F(AttackTest, MeleeHitLandsAfterOneFlightAndTheDefenderStrikesBackFirst) {
    CardBase* knight = AddCard(GT::Friend, "Knight", 10, 1);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 4, 1);
    Strike(knight, orc);
    // Both cards are busy from the moment the attack starts, not only the attacker.
    EXPECT_FALSE(knight->CompleteMove());
    EXPECT_FALSE(orc->CompleteMove());
    // Stops short of the landing, so the orc must still show its full 4 HP.
    game_().AdvanceSeconds(0.15);  // flight is 0.2 s
    EXPECT_EQ(Hp(orc), 4);
    ASSERT_TRUE(SettleAttack());
    // The orc dies from this attack and still strikes back with the 4 HP it had at the start.
    EXPECT_TRUE(IsDead(orc));
    // A card killed by the hit also gives up its slot, so the side counts as empty once the attack
    // has settled.
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 0);
    EXPECT_EQ(Hp(knight), 6);
    EXPECT_FALSE(game->AttackAnimation());
}

TEST_F(AttackTest, CounterAttackExamples) {
    struct Case {
        const char* what;
        int32_t attackerHp, defenderHp;
        AT attackType;
        bool frozenDefender;
        int32_t attackerAfter, defenderAfter;
    };
    // The melee row tells the snapshot from the remaining HP. The defender drops from 12 to 5 but
    // strikes back with 12, which kills the attacker with 7. A counter taken from the remaining 5
    // would leave it 2.
    const Case cases[] = {
        {"melee trade", 7, 12, AT::Melee, false, 0, 5},
        {"ranged takes no counter", 7, 12, AT::Range, false, 7, 5},
        {"frozen defender does not strike back", 7, 12, AT::Melee, true, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardBase* a = AddCard(GT::Friend, "A", c.attackerHp, 4, c.attackType);
        CardBase* d = AddCard(GT::Enemy, "D", c.defenderHp, 4);
        // Set before the strike so that the whole attack sees the defender as frozen or not.
        d->Cntrl()->frost = c.frozenDefender;
        Strike(a, d);
        ASSERT_TRUE(SettleAttack());
        attack->FinishAttack();
        EXPECT_EQ(d->Cntrl()->hpTarget, c.defenderAfter);
        // An expected 0 stands for a dead attacker, which is checked by its flag instead of its
        // HP.
        if (c.attackerAfter == 0) EXPECT_TRUE(a->Cntrl()->dead);
        else EXPECT_EQ(a->Cntrl()->hpTarget, c.attackerAfter);
        // Clear the field for the next case.
        for (CardBase* card : {a, d}) {
            // The slot is freed while the card still exists, because the next case puts new cards
            // into slot 4 on both sides.
            field->CleanPosition(card, card->GroupTypes());
            engine().Destroy(card->gameObject());
        }
        field->friendsCardsOnCache.clear();
        field->enemiesCardsOnCache.clear();
        game_().Step(3);
    }
}

TEST_F(AttackTest, DefenderEffectReachesOnlyMeleeAttackersButItsDefenceBuffAlwaysGrows) {
    CardBase* brute = AddCard(GT::Friend, "Brute", 20, 3);
    CardBase* archer = AddCard(GT::Friend, "Archer", 20, 5, AT::Range);
    CardBase* toad = AddCard(GT::Enemy, "Toad", 50, 4);
    GiveEffect(toad, DT::Poison, 2, 3, IT::Default);
    GiveSelfBuff(toad, IT::Defense, 3);
    // With 50 HP the toad outlasts two attackers of 20 HP each, so one toad can show both cases
    // and let its buff add up.
    toad->Cntrl()->frost = true;  // frozen: no counter, its effect still passes on

    Strike(archer, toad);
    ASSERT_TRUE(SettleAttack());
    attack->FinishAttack();
    EXPECT_FALSE(archer->Cntrl()->poison);
    // The defence buff grows by its value of 3 per attack taken, whatever the attack type: 3 after
    // the archer, 6 after the brute.
    EXPECT_EQ(toad->Cntrl()->selfBuff, 3);

    Strike(brute, toad);
    ASSERT_TRUE(SettleAttack());
    attack->FinishAttack();
    EXPECT_TRUE(brute->Cntrl()->poison);
    EXPECT_EQ(brute->Cntrl()->hpTarget, 20);  // frozen: no counter
    EXPECT_EQ(toad->Cntrl()->selfBuff, 6);
}

TEST_F(AttackTest, HeroesAndBossesAreLeftOutUnlessThePatternFindsNothingElse) {
    CardBase* sweeper = AddCard(GT::Friend, "Sweeper", 5, 4, AT::Melee, AP::LineHorizontal);
    CardBase* left = AddCard(GT::Enemy, "Left", 30, 3);
    CardBase* boss = AddCard(GT::Enemy, "Boss", 30, 4, AT::Melee, AP::Default, CT::Boss);
    CardBase* right = AddCard(GT::Enemy, "Right", 30, 5);
    Strike(sweeper, left);
    // The boss stands in slot 4 between the two units, yet only slots 3 and 5 are targeted.
    ASSERT_EQ(attack->targetCards.size(), 2u);
    EXPECT_EQ(attack->targetCards[0].get(), left);
    EXPECT_EQ(attack->targetCards[1].get(), right);
    // A card that is not a target is never made busy, unlike the defenders that are.
    EXPECT_TRUE(boss->CompleteMove());
    ASSERT_TRUE(SettleAttack());
    EXPECT_EQ(Hp(boss), 30);
    EXPECT_EQ(Hp(right), 25);
    attack->FinishAttack();

    // A row of bosses only is hit whole.
    field->CleanPosition(left, GT::Enemy);
    field->CleanPosition(right, GT::Enemy);
    engine().Destroy(left->gameObject());
    engine().Destroy(right->gameObject());
    CardBase* boss2 = AddCard(GT::Enemy, "Boss2", 30, 5, AT::Melee, AP::Default, CT::Boss);
    game_().Step(2);
    // The sweeper had 5 HP and met Left's counter of 30, so a new attacker is needed. A ranged one
    // takes no counter.
    CardBase* fresh = AddCard(GT::Friend, "Fresh", 6, 3, AT::Range, AP::LineHorizontal);
    Strike(fresh, boss);
    ASSERT_EQ(attack->targetCards.size(), 2u);
    ASSERT_TRUE(SettleAttack());
    // The first sweep left this boss at 30, so 30 - 6 = 24 here comes from the second attack
    // alone.
    EXPECT_EQ(Hp(boss), 24);
    EXPECT_EQ(Hp(boss2), 24);
}

TEST_F(AttackTest, SplashHitsLandOneFlightAfterThePrimaryWithTheSnapshotHp) {
    CardBase* mage = AddCard(GT::Friend, "Mage", 6, 1, AT::Range, AP::LineVertical);
    CardBase* front = AddCard(GT::Enemy, "Front", 20, 1);
    CardBase* middle = AddCard(GT::Enemy, "Middle", 20, 4);
    GiveEffect(mage, DT::Fire, 1, 2, IT::Default);
    Strike(mage, front);
    // Ranged: 0.1 s wind-up, then a 0.2 s flight to the front card.
    game_().AdvanceSeconds(0.32);
    // The primary hit is due at 0.1 + 0.2 = 0.3 s, just before this check at 0.32 s, while the
    // splash is still on its way.
    EXPECT_EQ(front->Cntrl()->damage, 6);
    EXPECT_EQ(middle->Cntrl()->damage, 0);
    // The splash flies one attack flight (0.2 s) from the front card to the one behind it.
    game_().AdvanceSeconds(0.21);
    // The clock is now at 0.53 s, past the splash's landing at 0.5 s. The card behind takes the
    // mage's full 6, not a reduced share, and the fire effect too.
    EXPECT_EQ(middle->Cntrl()->damage, 6);
    EXPECT_TRUE(middle->Cntrl()->fire);
    ASSERT_TRUE(SettleAttack());
}

TEST_F(AttackTest, RandomTrimKeepsThePrimaryAndTheCountAndEndsOnAnySet) {
    struct Case {
        const char* what;
        int32_t extra;
        size_t hit;
    };
    // The expected number is one primary plus the extra count, held between 1 and 5. An extra of 9
    // would ask for 10 and gets the 5 cards there are. The row with -4 matters because a trim that
    // waits for an exact size would never end on it.
    const Case cases[] = {
        {"count 0: the target alone", 0, 1},
        {"count 2: the target and two more", 2, 3},
        {"count beyond the side: all five", 9, 5},
        {"a negative count still ends, with the target alone", -4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardBase* thrower = AddCard(GT::Friend, "Thrower", 1, 4, AT::Range, AP::Random);
        thrower->attackTargetCount = c.extra;
        std::vector<CardBase*> enemies;
        for (int i = 0; i < 5; ++i) enemies.push_back(AddCard(GT::Enemy, "E" + std::to_string(i), 50, i));
        Strike(thrower, enemies[2]);
        // Targets are fixed when the attack starts, so they can be counted before anything lands.
        ASSERT_EQ(attack->targetCards.size(), c.hit);
        // Only the presence of the struck card is checked, since the trim is random and its order
        // is not part of the rule.
        bool primary = false;
        for (const auto& r : attack->targetCards) primary = primary || r.get() == enemies[2];
        EXPECT_TRUE(primary);
        ASSERT_TRUE(SettleAttack());
        attack->FinishAttack();
        for (CardBase* e : enemies) {
            field->CleanPosition(e, GT::Enemy);
            engine().Destroy(e->gameObject());
        }
        field->CleanPosition(thrower, GT::Friend);
        engine().Destroy(thrower->gameObject());
        field->friendsCardsOnCache.clear();
        field->enemiesCardsOnCache.clear();
        game_().Step(2);
    }
}

TEST_F(AttackTest, AGraveThatIsHitTakesNoEffectAndLeavesTheField) {
    CardBase* viper = AddCard(GT::Friend, "Viper", 5, 4, AT::Range);
    GiveEffect(viper, DT::Poison, 2, 3);
    CardBase* grave = AddCard(GT::Enemy, "Grave", 0, 4);
    // The grave is made by hand, with both the flag and the HP set, so no earlier attack is needed
    // to kill it.
    grave->Cntrl()->dead = true;
    grave->Cntrl()->hpTarget = 0;
    Strike(viper, grave);
    ASSERT_TRUE(SettleAttack());
    EXPECT_FALSE(grave->Cntrl()->poison);
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 0);
    // The grave ends up on its own side's cache list, not just out of its slot.
    ASSERT_EQ(field->enemiesCardsOnCache.size(), 1u);
    EXPECT_EQ(field->enemiesCardsOnCache[0].get(), grave);
}

TEST_F(AttackTest, ProjectileAndHitEffectFollowTheStrikersAbilities) {
    CardBase* plain = AddCard(GT::Friend, "Plain", 1, 0);
    EXPECT_EQ(AttackController::ProjectileIndex(plain), 0);
    struct Case {
        DT element;
        int32_t index;
    };
    // The same card is given one element after another, and the index must follow the latest one.
    for (const Case c : {Case{DT::Poison, 1}, Case{DT::Frost, 2}, Case{DT::Fire, 3}, Case{DT::Lightning, 4}}) {
        GiveEffect(plain, c.element, 1, 1);
        EXPECT_EQ(AttackController::ProjectileIndex(plain), c.index);
    }
    // An attack self buff wins over the element.
    GiveSelfBuff(plain, IT::Attack, 2);
    EXPECT_EQ(AttackController::ProjectileIndex(plain), 5);
    // A defence self buff does not count.
    GiveSelfBuff(plain, IT::Defense, 2);
    // With the attack buff replaced, the index falls back to 4, the lightning effect left from the
    // loop's last round.
    EXPECT_EQ(AttackController::ProjectileIndex(plain), 4);
    // Without templates no projectile is made, and the attack still resolves.
    EXPECT_EQ(attack->CreateArrow(plain), nullptr);
}

TEST_F(AttackTest, AttackSelfBuffGrowsOnEveryAttackUnlessStunned) {
    CardBase* berserk = AddCard(GT::Friend, "Berserk", 30, 4, AT::Range);
    // The dummy's 500 HP survives both attacks, and being ranged keeps the attacker clear of a 500
    // HP counter.
    CardBase* dummy = AddCard(GT::Enemy, "Dummy", 500, 4);
    GiveSelfBuff(berserk, IT::Attack, 4);
    Strike(berserk, dummy);
    ASSERT_TRUE(SettleAttack());
    attack->FinishAttack();
    EXPECT_EQ(berserk->Cntrl()->selfBuff, 4);
    // The stun flag is set by hand between the attacks. The second attack still settles, but the
    // buff stays at 4 instead of reaching 8.
    berserk->Cntrl()->lightning = true;
    Strike(berserk, dummy);
    ASSERT_TRUE(SettleAttack());
    EXPECT_EQ(berserk->Cntrl()->selfBuff, 4);
}

TEST_F(AttackTest, TheInstanceReadsEmptyOnceDestroyedAndAStrayStartDoesNotHang) {
    // No attacker chosen: nothing to resolve, and the loop is not left waiting.
    game->SetAttackAnimation(true);
    attack->StartAttack();
    EXPECT_FALSE(game->AttackAnimation());
    ASSERT_EQ(AttackController::instance(), attack);
    // After the destroy and one step the static accessor must give null, not a pointer to the dead
    // component.
    engine().Destroy(attack);
    game_().Step();
    EXPECT_EQ(AttackController::instance(), nullptr);
}

TEST_F(AttackTest, PlayerSelectionChoosesThenStartsTheMoveAndStrayTapsWaitForTheMove) {
    CardBase* knight = AddCard(GT::Friend, "Knight", 5, 1);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 9, 1);
    // An enemy first: nothing.
    attack->CheckAvailableTargetsToAttack(orc);
    EXPECT_EQ(attack->targetCard.get(), nullptr);
    attack->CheckAvailableTargetsToAttack(knight);
    EXPECT_EQ(attack->attackCard.get(), knight);
    // The reset drops the chosen attacker, so the knight has to be tapped again before the orc can
    // become a target.
    attack->ResetAvailableTargets();
    EXPECT_EQ(attack->attackCard.get(), nullptr);
    attack->CheckAvailableTargetsToAttack(knight);
    attack->CheckAvailableTargetsToAttack(orc);
    EXPECT_EQ(attack->targetCard.get(), orc);
    EXPECT_TRUE(game->MoveRunning());
    // While the move runs a tap on another card changes nothing.
    CardBase* other = AddCard(GT::Friend, "Other", 5, 2);
    attack->CheckAvailableTargetsToAttack(other);
    EXPECT_EQ(attack->attackCard.get(), knight);
}

}  // namespace
}  // namespace runemarch::test
