// The ability engine: buff and debuff tables, filters, synergy, heal and the resurrection lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/BattleFixture.h"

namespace runemarch::test {
namespace {

// Fixture whose tests follow one pattern: define card data, attach abilities, place cards on a
// side, then run the ability controller and read its tables or the state of the cards.
class AbilitiesTest : public BattleFixture {
protected:
    AbilitiesTest() { BuildGrids({3, 3, 3}); }

    // A healer with period 2 acts when its turn count is 2 but not when it is 1; the default of 1
    // sets no such pause. The returned definition lets a test add filters or a list of named
    // cards.
    HealAbilityObject* GiveHeal(CardData* d, TT target, int32_t value, int32_t period = 1) {
        auto* h = Give<HealAbilityObject>(d);
        h->target = target;
        h->healValue = value;
        h->healTurns = period;
        return h;
    }
    // Charges of 0 mean unlimited, which the placed card then reports as a count of -1. The turns
    // become the grave countdown of the card that is brought back.
    ResurrectionAbilityObject* GiveResurrection(CardData* d, int32_t charges, int32_t turns) {
        auto* r = Give<ResurrectionAbilityObject>(d);
        r->target = TT::Allies;
        r->resurrectionCount = charges;
        r->resurrectionTurns = turns;
        return r;
    }
    static int32_t Sum(const AbilitiesController::IntTable& t) {
        int32_t s = 0;
        for (int32_t v : t) s += v;
        return s;
    }
};

// A side has one table for melee and one for range, each with five slots by damage type. A buff
// without filters therefore writes 2 x 5 = 10 slots and leaves the other side's tables at zero.
TEST_F(AbilitiesTest, ABuffOfAllFiltersFillsAllTenSlotsOfItsSide) {
    CardData* d = Define("Banner", 10);
    auto* b = GiveBuff(d, TT::All, 2);
    b->buffTurns = 1;
    Place(d, GT::Friend, 0);
    abilities->BuffUpdate(GT::Friend);
    EXPECT_EQ(abilities->buffMeleeFriends, (AbilitiesController::IntTable{2, 2, 2, 2, 2}));
    EXPECT_EQ(abilities->buffRangeFriends, (AbilitiesController::IntTable{2, 2, 2, 2, 2}));
    EXPECT_EQ(abilities->buffTurnsRangeFriends, (AbilitiesController::IntTable{1, 1, 1, 1, 1}));
    EXPECT_EQ(Sum(abilities->buffMeleeEnemies), 0);
    EXPECT_EQ(abilities->Buff(GT::Friend, AT::Range, 3), 2);
    // A lookup needs one particular side, so All gives 0. Slot 7 lies beyond the five slots and
    // also gives 0 instead of reading past the table.
    EXPECT_EQ(abilities->Buff(GT::All, AT::Range, 3), 0);
    EXPECT_EQ(abilities->Buff(GT::Friend, AT::Range, 7), 0);
}

// The attack type picks the table and the damage type picks the slot: Fire is slot 3 and Default
// is slot 0. Percent values go to a table of their own, so 25 % is never mixed with flat points.
TEST_F(AbilitiesTest, FiltersPickTablesAndSlots) {
    CardData* d = Define("Hexer", 10);
    auto* b = GiveBuff(d, TT::Allies, 4);
    b->buffAttackType = AAT::Range;
    b->buffDamageType = ADT::Fire;
    auto* x = Give<DebuffAbilityObject>(d);
    x->debuffValue = 25;
    x->debuffValueTypes = VT::Percent;
    x->debuffAttackType = AAT::Mellee;
    x->debuffDamageType = ADT::Default;
    x->debuffTurns = 2;
    Place(d, GT::Enemy, 0);
    abilities->BuffUpdate(GT::All);
    EXPECT_EQ(abilities->buffRangeEnemies, (AbilitiesController::IntTable{0, 0, 0, 4, 0}));
    EXPECT_EQ(Sum(abilities->buffMeleeEnemies), 0);
    EXPECT_EQ(abilities->debuffMeleeEnemiesPct[0], 25.0f);
    EXPECT_EQ(abilities->debuffTurnsMeleeEnemies[0], 2);
    // Enemy debuffs are read by the player's cards.
    EXPECT_EQ(abilities->DebuffPct(GT::Friend, AT::Melee, 0), 25.0f);
    EXPECT_EQ(abilities->DebuffPct(GT::Enemy, AT::Melee, 0), 0.0f);

    CardData* fireArcher = Define("FireArcher", 10, CT::Unit, AT::Range);
    GiveEffect(fireArcher, DT::Fire);
    CardBase* reached = Place(fireArcher, GT::Enemy, 1);
    CardBase* plain = Place(Define("PlainArcher", 10, CT::Unit, AT::Range), GT::Enemy, 2);
    CardBase* victim = Place(Define("Victim", 20), GT::Friend, 0);
    // The hexer is counted a second time here, yet the fire archer gets 4 and not 8: an update
    // rebuilds the tables and does not add to the old ones.
    abilities->BuffUpdate(GT::All);
    EXPECT_EQ(S(reached)->buff, 4) << "the Fire filter reaches a card whose own effect is Fire";
    EXPECT_EQ(S(plain)->buff, 0);
    // The victim has no effect of its own, so it reads melee slot 0, and the percentage is turned
    // into points from its base HP: 20 * 25 / 100 = 5.
    EXPECT_EQ(S(victim)->buff, -5) << "25 % of 20";
    // Turns that come from a debuff are reported with a minus sign, so its 2 turns read as -2.
    EXPECT_EQ(S(victim)->EffectTurnsBuff(), -2);
}

// Three sources are silenced in two ways, by lightning or by a turn count of 1 against a period of
// 2. One of them works through a list of named cards, which has to obey the same rule.
TEST_F(AbilitiesTest, StunnedOrOffPeriodSourcesAddNothingSynergyIncluded) {
    CardData* friendCard = Define("Friend", 10);
    CardData* a = Define("Stunned", 10);
    GiveBuff(a, TT::All, 3);
    CardData* b = Define("OffPeriod", 10);
    GiveBuff(b, TT::All, 3, 2);
    CardData* c = Define("Synergist", 10);
    GiveBuff(c, TT::Allies, 3)->cardBuffID = {friendCard};
    CardBase* stunned = Place(a, GT::Friend, 0);
    CardBase* offPeriod = Place(b, GT::Friend, 1);
    CardBase* synergist = Place(c, GT::Friend, 2);
    CardBase* target = Place(friendCard, GT::Friend, 3);
    S(stunned)->lightning = true;
    S(offPeriod)->turnsCount = 1;
    S(synergist)->lightning = true;
    abilities->BuffUpdate(GT::Friend);
    EXPECT_EQ(Sum(abilities->buffMeleeFriends), 0);
    EXPECT_TRUE(abilities->synergyBuffFriendsCards.empty());
    EXPECT_EQ(S(target)->buff, 0);
    // Wakes two of the three sources. The target then gets 3 from the ordinary tables and 3 from
    // the card that names it, while the first source stays stunned and adds nothing.
    S(offPeriod)->turnsCount = 2;
    S(synergist)->lightning = false;
    abilities->BuffUpdate(GT::Friend);
    EXPECT_EQ(abilities->synergyBuffFriendsCards.size(), 1u);
    EXPECT_EQ(S(target)->buff, 3 + 3);
}

// A card named in a list gets the value once per entry: the knight is listed twice by the lord, so
// 2 * 2 = 4. The squire is listed once and gets 2, and the bard's percentage passes it by because
// the bard does not name it.
TEST_F(AbilitiesTest, SynergyCountsEveryNamingEntryAndTakesPercentCeilings) {
    CardData* knight = Define("Knight", 25);
    CardData* squire = Define("Squire", 25);
    CardData* lord = Define("Lord", 10);
    GiveBuff(lord, TT::All, 2)->cardBuffID = {knight, knight, squire};
    CardData* bard = Define("Bard", 10);
    GiveBuff(bard, TT::All, 10, 1, VT::Percent)->cardBuffID = {knight};
    CardData* curse = Define("Curse", 10);
    Give<DebuffAbilityObject>(curse)->cardBuffID = {knight};
    // Must come straight after the Give above, since back() has to be the entry just added and not
    // the one given next.
    curse->startPassiveAbility.back() = nullptr;  // an empty entry is skipped
    auto* hex = Give<DebuffAbilityObject>(curse);
    hex->debuffValue = 1;
    hex->cardBuffID = {knight};
    Place(lord, GT::Friend, 0);
    Place(bard, GT::Friend, 1);
    CardBase* k = Place(knight, GT::Friend, 2);
    CardBase* s = Place(squire, GT::Friend, 3);
    Place(curse, GT::Enemy, 0);
    abilities->BuffUpdate(GT::All);
    EXPECT_EQ(abilities->SynergyBuff(GT::Friend, k), 4) << "named twice";
    EXPECT_EQ(abilities->SynergyBuffPct(GT::Friend, k), 10.0f);
    // A debuff is looked up by the side that suffers it, so the enemy's hex is found under Friend.
    EXPECT_EQ(abilities->SynergyDebuff(GT::Friend, k), 1);
    // Percentages are rounded up to whole points before the sum: 4 + 3 - 1 = 6.
    EXPECT_EQ(S(k)->buff, 4 + 3 - 1) << "10 % of base HP 25 is 2.5: 3 points";
    EXPECT_EQ(S(s)->buff, 2);
}

// A death does not clear the flag by itself. The dead warden's block lasts until the next update
// of the enemy side, so code that reads the flag needs that update first.
TEST_F(AbilitiesTest, TheSpellBlockFlagFollowsLivingEnemies) {
    CardData* d = Define("Warden", 10);
    Give<SpellBlockAbilityObject>(d);
    CardBase* w = Place(d, GT::Enemy, 0);
    abilities->BuffUpdate(GT::Enemy);
    EXPECT_TRUE(abilities->SpellBlockAbilityEnemies());
    S(w)->dead = true;
    abilities->BuffUpdate(GT::Friend);
    EXPECT_TRUE(abilities->SpellBlockAbilityEnemies()) << "only the enemy wipe clears it";
    abilities->BuffUpdate(GT::Enemy);
    EXPECT_FALSE(abilities->SpellBlockAbilityEnemies());
}

// Four healers with different values act on six cards, so the amount healed tells who reached a
// card. The frozen healer has the largest value, 9, which would stand out if it healed anyone.
TEST_F(AbilitiesTest, HealersHealThroughTheirTargetsAndFilters) {
    CardData* poisoner = Define("Poisoner", 20);
    GiveEffect(poisoner, DT::Poison);
    CardData* plainDef = Define("Plain", 20);
    CardData* poisonHealer = Define("PoisonHealer", 20);
    GiveHeal(poisonHealer, TT::All, 3)->healDamageType = ADT::Poison;
    CardData* defaultHealer = Define("DefaultHealer", 20);
    GiveHeal(defaultHealer, TT::Allies, 2)->healDamageType = ADT::Default;
    CardData* selfish = Define("Selfish", 20);
    GiveHeal(selfish, TT::Self, 5);
    CardData* frozen = Define("Frozen", 20);
    GiveHeal(frozen, TT::All, 9);
    CardBase* p = Place(poisoner, GT::Enemy, 0);
    CardBase* q = Place(plainDef, GT::Enemy, 1);
    CardBase* h1 = Place(poisonHealer, GT::Enemy, 2);
    CardBase* h2 = Place(defaultHealer, GT::Enemy, 3);
    CardBase* h3 = Place(selfish, GT::Enemy, 4);
    CardBase* h4 = Place(frozen, GT::Enemy, 5);
    for (CardBase* c : {p, q, h1, h2, h3, h4}) {
        // Damage of 10 exceeds the largest total healing here, so no expected value is cut off at
        // zero. CalculationHP then brings the cards' HP in line with the damage written directly.
        S(c)->damage = 10;
        S(c)->CalculationHP();
    }
    S(h4)->frost = true;
    abilities->HealTarget(GT::Enemy);
    EXPECT_EQ(S(p)->damage, 10 - 3) << "the Poison filter heals the poisoner only";
    EXPECT_EQ(S(q)->damage, 10 - 2) << "the Default filter heals cards without an effect";
    EXPECT_EQ(S(h2)->damage, 10) << "an Allies healer skips itself";
    EXPECT_EQ(S(h1)->damage, 10 - 2);
    // Gets 5 from its own Self heal and 2 from the Default healer, as it has no effect of its own:
    // 10 - 7 = 3.
    EXPECT_EQ(S(h3)->damage, 10 - 5 - 2);
    EXPECT_EQ(S(h4)->damage, 10 - 2) << "a frozen healer heals nobody, itself neither";
}

// With a list, the named cards are healed once per entry: 2 * 2 = 4 takes the pet from 9 to 5. The
// keeper targets All but does not name itself, so its own damage stays at 9.
TEST_F(AbilitiesTest, AHealerNamingCardsHealsEachNamingEntryOnItsPeriod) {
    CardData* pet = Define("Pet", 20);
    CardData* keeper = Define("Keeper", 20);
    auto* h = GiveHeal(keeper, TT::All, 2, 2);
    h->cardHealID = {pet, pet};
    CardBase* k = Place(keeper, GT::Friend, 0);
    CardBase* p = Place(pet, GT::Friend, 1);
    S(k)->damage = S(p)->damage = 9;
    S(k)->turnsCount = 1;
    abilities->HealTarget(GT::All);
    EXPECT_EQ(S(p)->damage, 9) << "off its period";
    S(k)->turnsCount = 2;
    abilities->HealTarget(GT::All);
    EXPECT_EQ(S(p)->damage, 9 - 4);
    EXPECT_EQ(S(k)->damage, 9);
}

// The three resurrectors have different turn values, 2, 4 and 3, so the returned number reveals
// which one answered.
TEST_F(AbilitiesTest, ResurrectorsAreAskedByChargesUnlimitedLast) {
    CardData* two = Define("Two", 10);
    GiveResurrection(two, 2, 2);
    CardData* unlimited = Define("Unlimited", 10);
    GiveResurrection(unlimited, 0, 4);
    CardData* five = Define("Five", 10);
    GiveResurrection(five, 5, 3);
    CardBase* a = Place(two, GT::Friend, 0);
    CardBase* u = Place(unlimited, GT::Friend, 1);
    CardBase* f = Place(five, GT::Friend, 2);
    CardBase* dying = Place(Define("Dying", 10), GT::Friend, 3);
    // The card has to be dead before the lookups, as they ask who can bring it back.
    S(dying)->dead = true;

    ResurrectionData ask = abilities->Resurrection(dying, false);
    EXPECT_TRUE(ask.IsAvailable());
    EXPECT_EQ(ask.Turns(), 3) << "the one with 5 charges first";
    EXPECT_EQ(f->ResurrectionAbility()->ResurrectionCount(), 5) << "a lookup without resurrect spends nothing";
    // The stored list keeps field order; the ranking by charges belongs to the lookup.
    EXPECT_EQ(Names(abilities->resurrectionFriendsCards), (std::vector<std::string>{"Two", "Unlimited", "Five"}));
    // Each lookup orders again: ties keep field order, so Two takes its turn once Five is down to 2.
    std::vector<int32_t> turns;
    for (int i = 0; i < 9; ++i) turns.push_back(abilities->Resurrection(dying, true).Turns());
    // Five drops from 5 to 2 over three answers. At 2 against 2 the tie goes to Two, then Five
    // leads with 2 against 1, then Two wins the tie at 1, and Five spends its last. With both
    // empty, the unlimited one answers the remaining two calls.
    EXPECT_EQ(turns, (std::vector<int32_t>{3, 3, 3, 2, 3, 2, 3, 4, 4})) << "the unlimited one last";
    // The unlimited count is still -1 after answering twice, so using it takes nothing away.
    EXPECT_EQ(u->ResurrectionAbility()->ResurrectionCount(), -1);
    // The other two have no charges left, so freezing this one leaves nobody to answer.
    S(u)->frost = true;
    EXPECT_FALSE(abilities->Resurrection(dying, false).IsAvailable()) << "a frozen resurrector is no candidate";
    (void)a;
}

// Either route is enough: being named in the list or matching the filters. The archer passes by
// its range attack, while the brute fails both until the list names it.
TEST_F(AbilitiesTest, AResurrectorsListOrItsFiltersDecide) {
    CardData* archer = Define("Archer", 10, CT::Unit, AT::Range);
    CardData* picky = Define("Picky", 10);
    auto* r = GiveResurrection(picky, 3, 2);
    r->cardResurrectionID = {Define("Someone", 1)};
    r->resurrectionAttackType = AAT::Range;
    CardBase* p = Place(picky, GT::Enemy, 0);
    CardBase* dyingArcher = Place(archer, GT::Enemy, 1);
    CardBase* dyingMelee = Place(Define("Brute", 10), GT::Enemy, 2);
    S(dyingArcher)->dead = S(dyingMelee)->dead = true;
    EXPECT_TRUE(abilities->Resurrection(dyingArcher, false).IsAvailable())
        << "a list that does not name the card still lets its filters decide";
    EXPECT_FALSE(abilities->Resurrection(dyingMelee, false).IsAvailable());
    // The list is changed after the card was placed and the next lookup already follows it, so
    // lookups read the definition as it is at that moment.
    r->cardResurrectionID = {Define("Brute", 10)};
    EXPECT_TRUE(abilities->Resurrection(dyingMelee, false).IsAvailable()) << "named by the list";
    EXPECT_FALSE(abilities->Resurrection(p, false).IsAvailable()) << "never itself";

    // Through the card state: the grave countdown is the resurrector's.
    S(dyingArcher)->CalculationIsDead();
    EXPECT_TRUE(dyingArcher->CompleteMove()) << "in the grave";
    EXPECT_EQ(S(dyingArcher)->resurrectionTurns, 2);
    EXPECT_EQ(p->ResurrectionAbility()->ResurrectionCount(), 2);
}

}  // namespace
}  // namespace runemarch::test
