// The scripted player's judgement on small made-up fields: which battle item it casts, at whom,
// and when it buys stamina instead of waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ItemData.h"
#include "tools/player/PlayerRules.h"

namespace rp = runemarch::player;
using runemarch::GameSetting;
using runemarch::ItemAttack;
using runemarch::ItemDefence;
using TT = GameSetting::TargetTypes;
using AP = GameSetting::AttackPattern;

namespace {

// The second number is the health already lost, which is what a heal can restore; hp is what is
// left.
rp::FieldCard Card(int32_t hp, int32_t damage = 0) {
    rp::FieldCard c;
    c.hp = hp;
    c.damage = damage;
    return c;
}
rp::FieldCard Boss(int32_t hp) {
    rp::FieldCard c = Card(hp);
    c.boss = true;
    return c;
}
// A grave keeps its place in the field, so the indices of the cards after it do not shift.
rp::FieldCard Grave() {
    rp::FieldCard c = Card(0);
    c.dead = true;
    return c;
}

ItemAttack Attack(int32_t damage, AP pattern = AP::Default, int32_t spread = 0) {
    ItemAttack a;
    a.itemName = "attack";
    a.damage = damage;
    a.attackPattern = pattern;
    a.attackTargetCount = spread;
    return a;
}

ItemDefence Heal(int32_t value, TT target = TT::Target) {
    ItemDefence d;
    d.itemName = "heal";
    d.healValue = value;
    d.healTarget = target;
    return d;
}

// Every other enemy is reached (a spread over the whole side).
std::vector<int32_t> EveryEnemy(const std::vector<rp::FieldCard>& enemies) {
    // The indices include graves and the card aimed at; leaving out what does not count is up to
    // the caller.
    std::vector<int32_t> all;
    for (int32_t i = 0; i < static_cast<int32_t>(enemies.size()); ++i) all.push_back(i);
    return all;
}

}  // namespace

// With a damage of 4, a card of at most 4 health dies. Otherwise the sides' total health decides:
// 30 against 9 + 12 is ahead and the item is kept, 5 against 21 is behind and it goes to the 12.
TEST(PlayerRules, AnAttackItemIsCastWhenItKillsOrWhenTheSideIsBehind) {
    struct Case {
        const char* what;
        std::vector<rp::FieldCard> friends, enemies;
        int32_t target;  // -1: not cast
    };
    const ItemAttack dart = Attack(4);
    const std::vector<Case> cases = {
        {"a kill goes to the killable card, not the strongest", {Card(30)}, {Card(9), Card(3), Card(12)}, 1},
        {"the biggest kill among several", {Card(30)}, {Card(2), Card(4), Card(12)}, 1},
        {"ahead and nothing dies: kept for later", {Card(30)}, {Card(9), Card(12)}, -1},
        {"behind and nothing dies: at the strongest", {Card(5)}, {Card(9), Card(12)}, 1},
        {"a boss waits while others stand", {Card(3)}, {Boss(2), Card(20)}, 1},
        {"a boss left alone is aimed at", {Card(30)}, {Grave(), Boss(4)}, 1},
        {"only graves: nothing to aim at", {Card(30)}, {Grave()}, -1},
    };
    for (const Case& c : cases) {
        // The item sits in slot 2 although it is the only one in the list, which proves that the
        // result carries the slot number and not the list index. The last number is how many are
        // left.
        const rp::ItemCast cast = rp::ChooseCast({{2, &dart, 1}}, c.friends, c.enemies, {});
        // The target has meaning only when a slot was chosen, so a negative slot is mapped to -1
        // first.
        EXPECT_EQ(c.target, cast.slot < 0 ? -1 : cast.target) << c.what;
        if (cast.slot >= 0) {
            EXPECT_EQ(2, cast.slot) << c.what;
            EXPECT_TRUE(cast.atEnemy) << c.what;
        }
    }
}

TEST(PlayerRules, ASpreadCountsWhatItReachesAndARandomOneOnlyOnAverage) {
    const std::vector<rp::FieldCard> enemies = {Card(10), Card(3), Card(10)};
    // Gives the same list whatever the aim, so the aimed card is in it as well; the worth expected
    // below counts that card only once.
    const rp::PatternHits all = [&](const ItemAttack&, int32_t) { return EveryEnemy(enemies); };

    // The whole side: 4 on each big card, the small one's 3 twice (it dies).
    const rp::ItemCast wide = rp::AimAttack(Attack(4, AP::All), enemies, all);
    EXPECT_TRUE(wide.kills);
    EXPECT_EQ(4 + 3 + 3 + 4, wide.worth);
    EXPECT_EQ(0, wide.target) << "equal worth anywhere: the strongest card, first in field order";

    // One more card at random: tapping the small card makes its death sure; of the two others
    // one is hit, worth the mean of them.
    const rp::ItemCast random = rp::AimAttack(Attack(4, AP::Random, 1), enemies, all);
    // By the same count, a tap on a big card would bring 4 plus the mean of 6 and 4, so 9 against
    // the 10 here, and the kill would be left to chance.
    EXPECT_EQ(1, random.target);
    EXPECT_TRUE(random.kills);
    EXPECT_EQ(3 + 3 + 4, random.worth);
}

// The measure differs by item: a heal must restore its full value, one for everyone twice that
// value, and a buff or immortality needs a side that is behind. An item for everyone reports
// target 0.
TEST(PlayerRules, ADefenceItemIsCastOnlyWhenItDoesItsMeasureOfGood) {
    ItemDefence cleanser;
    cleanser.itemName = "cleanser";
    cleanser.removePoison = true;
    cleanser.immunityMoves = 1;
    ItemDefence horn;
    horn.itemName = "horn";
    horn.buffValue = 3;
    horn.buffMoves = 2;
    horn.buffTarget = TT::All;
    ItemDefence ward;
    ward.itemName = "ward";
    ward.immortalMoves = 1;
    rp::FieldCard poisoned = Card(10);
    poisoned.poison = true;
    // Carries the horn's own value and moves, so another cast would add nothing.
    rp::FieldCard hornedAlready = Card(4);
    hornedAlready.spellBuff = 3;
    hornedAlready.spellBuffMoves = 2;

    struct Case {
        const char* what;
        const ItemDefence* item;
        std::vector<rp::FieldCard> friends, enemies;
        int32_t target;  // -1: not cast
    };
    // The salve needs a card that has lost 6: 7 lost is enough, 5 is not. The balm needs 8 over
    // the whole side: 3 + 3 falls short, 4 + 4 meets it.
    const ItemDefence salve = Heal(6), balm = Heal(4, TT::All);
    // In the first immortality row the side is behind, 26 to 35, and the enemy of 20 would kill
    // either card, so the larger one is protected. In the second it leads 46 to 15.
    const std::vector<Case> cases = {
        {"a heal goes to the most hurt card", &salve, {Card(5, 2), Card(3, 7), Grave()}, {Card(9)}, 1},
        {"a heal that would restore less than it can is kept", &salve, {Card(5, 5)}, {Card(9)}, -1},
        {"a heal for everyone needs twice its value restored", &balm, {Card(5, 3), Card(5, 3)}, {Card(9)}, -1},
        {"... and is cast once the side has lost that much", &balm, {Card(5, 4), Card(5, 4)}, {Card(9)}, 0},
        {"a cleanse goes to the poisoned card", &cleanser, {Card(10), poisoned}, {Card(30)}, 1},
        {"nothing to cleanse", &cleanser, {Card(10)}, {Card(30)}, -1},
        {"a buff for everyone when behind", &horn, {Card(4), Card(4)}, {Card(30)}, 0},
        {"no buff when ahead", &horn, {Card(20), Card(20)}, {Card(30)}, -1},
        {"no buff for cards that carry it already", &horn, {hornedAlready, hornedAlready}, {Card(30)}, -1},
        {"immortality for a card the strongest enemy would kill", &ward, {Card(6), Card(20)}, {Card(15), Card(20)}, 1},
        {"no immortality when ahead", &ward, {Card(6), Card(40)}, {Card(15)}, -1},
    };
    for (const Case& c : cases) {
        const rp::ItemCast cast = rp::ChooseCast({{0, c.item, 1}}, c.friends, c.enemies, {});
        EXPECT_EQ(c.target, cast.slot < 0 ? -1 : cast.target) << c.what;
        if (cast.slot >= 0) {
            EXPECT_FALSE(cast.atEnemy) << c.what;
        }
    }
}

// Items are compared by worth relative to their own measure: the dart reaches 6 / 4 = 1.5, the
// salve 6 / 6 = 1. With none of the dart left the salve is chosen, and with both used up the slot
// is -1.
TEST(PlayerRules, TheItemFurthestAboveItsMeasureGoesFirstAndASpentOneNever) {
    const ItemAttack dart = Attack(4);
    const ItemDefence salve = Heal(6);
    const std::vector<rp::FieldCard> friends = {Card(5, 6)};
    const std::vector<rp::FieldCard> enemies = {Card(3), Card(20)};
    // The dart kills a 3-HP card (worth 6 for a damage of 4); the salve restores its full 6.
    EXPECT_EQ(1, rp::ChooseCast({{0, &salve, 1}, {1, &dart, 1}}, friends, enemies, {}).slot);
    EXPECT_EQ(0, rp::ChooseCast({{0, &salve, 1}, {1, &dart, 0}}, friends, enemies, {}).slot);
    EXPECT_EQ(-1, rp::ChooseCast({{0, &salve, 0}, {1, &dart, 0}}, friends, enemies, {}).slot);
}

TEST(PlayerRules, StaminaIsBoughtOnlyForALongWaitWithGemsToSpare) {
    // 8 points short at 5 minutes a point: a 40-minute wait; 100 gems held of 400 had.
    const auto offer = [](auto change) {
        // Each call builds a fresh offer and lets the case change only what it is about, so the
        // other values stay those of a purchase that goes through.
        rp::StaminaOffer o;
        o.stamina = 0;
        o.cost = 8;
        o.maxStamina = 20;
        o.regenSeconds = 300;
        o.gems = 100;
        o.price = 20;
        o.gemsHad = 400;
        o.gemsOnStamina = 0;
        change(o);
        return o;
    };
    struct Case {
        const char* what;
        rp::StaminaOffer offer;
        bool buy;
    };
    using O = rp::StaminaOffer;
    // The waits are 5 x 300 s = 25 minutes at stamina 3 and 6 x 300 s = 30 minutes at stamina 2,
    // where the limit itself counts as long. For the quarter, 20 spent plus 20 now is 40: exactly
    // a quarter of 160, but more than the 39.75 of 159.
    const std::vector<Case> cases = {
        {"a long wait and gems to spare", offer([](O&) {}), true},
        {"enough stamina: nothing to buy", offer([](O& o) { o.stamina = 8; }), false},
        {"a 25-minute wait is waited", offer([](O& o) { o.stamina = 3; }), false},
        {"exactly half an hour is bought", offer([](O& o) { o.stamina = 2; }), true},
        {"the gems do not cover it", offer([](O& o) { o.gems = 19; }), false},
        {"stamina so far and this refill within a quarter of all gems had",
         offer([](O& o) { o.gemsOnStamina = 20, o.gemsHad = 160; }), true},
        {"... and beyond it", offer([](O& o) { o.gemsOnStamina = 20, o.gemsHad = 159; }), false},
        {"a refill that cannot reach the cost", offer([](O& o) { o.maxStamina = 7; }), false},
        {"no readable price", offer([](O& o) { o.price = -1; }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.buy, rp::ShouldBuyStamina(c.offer)) << c.what;
    EXPECT_DOUBLE_EQ(2400.0, rp::StaminaWait(offer([](O&) {})));
    // One point above the cost gives a wait of zero, not a negative one.
    EXPECT_DOUBLE_EQ(0.0, rp::StaminaWait(offer([](O& o) { o.stamina = 9; })));
}
