// The level curve, strength and effect values, maximum levels and the deck power rating.
#include "tests/data/DataTestSupport.h"

#include "data/DeckCard.h"

namespace runemarch::test {
namespace {

using GS = GameSetting;
using R = GS::RarityType;

// Checks the numbers behind card strength: the level curve, the rarity bonus, the maximum levels
// and the deck rating built on top of them. A test builds cards and abilities through the fixture,
// links them by raw pointers and compares the rating with a figure worked out by hand. Most
// ratings use level 1 and rarity 1, where strength stays as configured and the rest of the sum is
// easy to read. The configuration is shared static state, so a test that changes it must do so
// after the checks that need the usual one.
class CardPowerTest : public DataTest {
public:
    void SetUp() override {
        DataTest::SetUp();
        UseConfig();  // multiplier 1.1, highest level 40, stage levels 10 20 30 40
    }
    // The fixture owns each card through a unique_ptr, so a reference handed out earlier stays
    // valid when the vector grows. Tests rely on this when they hold two cards at once. The name
    // is numbered after the push, so the first card is "Card1".
    CardData& Card(GS::AttackPattern pattern = GS::AttackPattern::Default, GS::AttackTypes type = GS::AttackTypes::Melee,
                   int strength = 16) {
        cards.push_back(std::make_unique<CardData>());
        CardData& c = *cards.back();
        c.cardName = "Card" + std::to_string(cards.size());
        c.attackPattern = pattern;
        c.attackType = type;
        c.strength = strength;
        return c;
    }
    // Makes an ability of the wanted type, owned by the fixture until the test ends. Cards only
    // store plain pointers to it, so it must outlive every rating of the card.
    template <class T>
    T& Ability() {
        abilities.push_back(std::make_unique<T>());
        return static_cast<T&>(*abilities.back());
    }
    std::vector<std::unique_ptr<CardData>> cards;
    std::vector<std::unique_ptr<PassiveAbility>> abilities;
};

TEST_F(CardPowerTest, LevelCurveExamples) {
    // The level is the exponent: 10 x 1.1^2 = 12.1, and 10 x 1.1^5 = 16.1051.
    EXPECT_NEAR(GS::TargetCalculatePower(10, 2), 12.1f, 1e-5f);
    EXPECT_NEAR(GS::TargetCalculatePower(10, 5), 16.1051f, 1e-4f);
    EXPECT_NEAR(GS::TargetCalculatePower(10, 10), 25.937f, 1e-3f);
    EXPECT_EQ(GS::CalculateEffectPower(10, 2), 12);
    EXPECT_EQ(GS::CalculateEffectPower(10, 5), 16);
    // The fraction is dropped, not rounded: 25.937 becomes 25.
    EXPECT_EQ(GS::CalculateEffectPower(10, 10), 25);
    // A small value grows along the linear term.
    EXPECT_EQ(GS::CalculateEffectPower(3, 2), 4);
    // 3 + (5 - 1) = 7, while 3 x 1.1^5 would give only about 4.8. For the value 10 above the power
    // is ahead instead: 16.1 against 14.
    EXPECT_EQ(GS::CalculateEffectPower(3, 5), 7);
    EXPECT_EQ(GS::CalculateEffectPower(3, 10), 12);
}

TEST_F(CardPowerTest, LevelCurveEdges) {
    // A value below 1 gives 0 at any level, so growth cannot lift it into a usable number.
    EXPECT_EQ(GS::TargetCalculatePower(0.9f, 1), 0.0f);
    EXPECT_EQ(GS::TargetCalculatePower(0.9f, 30), 0.0f);
    EXPECT_EQ(GS::TargetCalculatePower(1, 1), 1.0f);
    EXPECT_EQ(GS::TargetCalculatePower(10, 0), 10.0f);  // level 0 stays 0 and gives the value itself
    // Levels below 0 count as level 1, and the next two checks hold levels above 40 at 40.
    EXPECT_EQ(GS::TargetCalculatePower(10, -3), GS::TargetCalculatePower(10, 1));
    EXPECT_EQ(GS::TargetCalculatePower(10, 41), GS::TargetCalculatePower(10, 40));
    EXPECT_EQ(GS::TargetCalculatePower(10, 1000), GS::TargetCalculatePower(10, 40));
    // Rarity 3 raises the strength by 2 before the curve.
    EXPECT_EQ(GS::CalculateStrengthPower(10, 2, R::R3), GS::CalculateEffectPower(12, 2));
    // Level 1 adds no growth, so only the rarity bonus shows: 10 + 2 = 12.
    EXPECT_EQ(GS::CalculateStrengthPower(10, 1, R::R3), 12);
    // Growth past the 32-bit range saturates instead of wrapping.
    config->strengthMultiplier = 3;
    // Puts the changed multiplier into force before the next calculation.
    Apply();
    // 1000000 x 3^40 is far beyond what an int can hold, so the largest int is expected.
    EXPECT_EQ(GS::CalculateEffectPower(1000000, 40), 2147483647);
}

TEST_F(CardPowerTest, MaximumLevelByRarity) {
    // One level below the stage level of that rarity: 10 - 1 = 9 for the first, 40 - 1 = 39 for
    // the fourth.
    EXPECT_EQ(GS::GetMaxLevelByRarity(R::R1), 9);
    EXPECT_EQ(GS::GetMaxLevelByRarity(R::R4), 39);
    EXPECT_EQ(GS::GetMaxLevelByRarity(R::R5), 40);  // beyond the stage table: the highest level
    // A rarity below the first has no stage level either and also falls back to the highest level.
    EXPECT_EQ(GS::GetMaxLevelByRarity(static_cast<R>(0)), 40);
}

TEST_F(CardPowerTest, DeckPowerWorkedExample) {
    // Ranged, default pattern, strength power 16 (level 1, rarity 1), a buff of 4 every 2 turns
    // with BuffTurns 1: 16 x 1.5 = 24, plus 4 / 2 + 1 = 27.
    CardData& c = Card(GS::AttackPattern::Default, GS::AttackTypes::Range, 16);
    auto& buff = Ability<BuffAbilityObject>();
    buff.buffValue = 4;
    buff.turns = 2;
    buff.buffTurns = 1;
    buff.buffValueTypes = GS::ValueTypes::Percent;  // taken as configured at every level
    // The null in front shows that empty entries in the list are passed over.
    c.startPassiveAbility = {nullptr, &buff};
    EXPECT_EQ(GS::CalculationCardPower(&c, 1, R::R1, GS::GroupTypes::Friend), 27);
    EXPECT_EQ(GS::CalculationCardPower(&c, 1, R::R1, GS::GroupTypes::Enemy), 27);  // the side does not count
}

TEST_F(CardPowerTest, AttackPatternMultipliers) {
    struct Case { GS::AttackPattern pattern; int targets; int power; };
    using P = GS::AttackPattern;
    // With strength 10 the factor can be read off the result: Cross rates 4 x 10 = 40. Random
    // counts its targets plus one, so 3 targets give 4 x 10 = 40, and it stops at five times,
    // which is why 4 and 9 targets both give 50.
    for (Case k : {Case{P::Default, 0, 10}, Case{P::All, 0, 50}, Case{P::Cross, 0, 40}, Case{P::LineVertical, 0, 20},
                   Case{P::LineHorizontal, 0, 30}, Case{P::Random, 1, 20}, Case{P::Random, 3, 40}, Case{P::Random, 4, 50},
                   Case{P::Random, 9, 50}}) {
        CardData& c = Card(k.pattern, GS::AttackTypes::Melee, 10);
        c.attackTargetCount = k.targets;
        EXPECT_EQ(GS::CalculationCardPower(&c, 1, R::R1, GS::GroupTypes::Friend), k.power)
            << EnumToString(k.pattern) << " " << k.targets;
    }
}

TEST_F(CardPowerTest, LastAbilityOfAKindCountsAndLockedOpenedAbilitiesDoNot) {
    CardData& c = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
    auto& weak = Ability<HealAbilityObject>();
    weak.healValue = 1;
    weak.healTurns = 1;
    auto& strong = Ability<HealAbilityObject>();
    strong.healValue = 7;
    strong.healTurns = 2;
    // Only the last heal may count. Adding both would give 10 + 1 + 3 = 14.
    c.startPassiveAbility = {&weak, &strong};
    // 10 + 7 / 2 (whole-number division) = 13.
    EXPECT_EQ(GS::CalculationCardPower(&c, 1, R::R1, GS::GroupTypes::Friend), 13);

    CardData& locked = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
    auto& res = Ability<ResurrectionAbilityObject>();
    res.target = GS::AbilityTargetTypes::Self;
    // The place in this list picks the stage level, so the first entry waits for level 10.
    locked.openPassiveAbility = {&res};  // opens at level 10
    // Levels 9 and 10 sit on either side of the opening. The strength itself grows between them,
    // so it is computed here and only the 5 for the resurrection is written out.
    EXPECT_EQ(GS::CalculationCardPower(&locked, 9, R::R1, GS::GroupTypes::Friend), GS::CalculateStrengthPower(10, 9, R::R1));
    EXPECT_EQ(GS::CalculationCardPower(&locked, 10, R::R1, GS::GroupTypes::Friend),
              GS::CalculateStrengthPower(10, 10, R::R1) + 5);
}

TEST_F(CardPowerTest, AbilityWorth) {
    // The lambdas capture nothing, so the test is passed in for them to create abilities on. The
    // extra is what the ability adds to the plain rating of 10.
    struct Case { const char* what; std::function<void(CardPowerTest&, CardData&)> give; int extra; };
    const Case cases[] = {
        {"poison", [](CardPowerTest& t, CardData& c) {
             auto& e = t.Ability<EffectAbilityObject>();
             // Turns times damage: 3 x 4 = 12.
             e.damageTypes = GS::DamageTypes::Poison; e.effectTurns = 3; e.effectDamage = 4;
             c.startPassiveAbility = {&e}; }, 12},
        {"frost", [](CardPowerTest& t, CardData& c) {
             auto& e = t.Ability<EffectAbilityObject>();
             // Frost is worth 2 for each turn: 3 x 2 = 6.
             e.damageTypes = GS::DamageTypes::Frost; e.effectTurns = 3;
             c.startPassiveAbility = {&e}; }, 6},
        {"lightning", [](CardPowerTest& t, CardData& c) {
             auto& e = t.Ability<EffectAbilityObject>();
             // Lightning is worth 1 for each turn, so 3 turns add 3.
             e.damageTypes = GS::DamageTypes::Lightning; e.effectTurns = 3;
             c.startPassiveAbility = {&e}; }, 3},
        {"debuff", [](CardPowerTest& t, CardData& c) {
             auto& d = t.Ability<DebuffAbilityObject>();
             // 9 / 2 stays 4.5 until the whole sum is floored, unlike the heal, which divides in
             // whole numbers.
             d.debuffValue = 9; d.turns = 2; d.debuffValueTypes = GS::ValueTypes::Percent;
             c.startPassiveAbility = {&d}; }, 4},  // floor of 14.5
        {"resurrect allies 3", [](CardPowerTest& t, CardData& c) {
             auto& r = t.Ability<ResurrectionAbilityObject>();
             // Each resurrection is worth 2: 3 x 2 = 6.
             r.target = GS::AbilityTargetTypes::Allies; r.resurrectionCount = 3;
             c.startPassiveAbility = {&r}; }, 6},
        {"resurrect allies 9", [](CardPowerTest& t, CardData& c) {
             auto& r = t.Ability<ResurrectionAbilityObject>();
             // Two apiece would make 18, but 16 is expected, so the worth does not keep rising
             // with the count.
             r.target = GS::AbilityTargetTypes::All; r.resurrectionCount = 9;
             c.startPassiveAbility = {&r}; }, 16},
        {"resurrect allies unlimited", [](CardPowerTest& t, CardData& c) {
             auto& r = t.Ability<ResurrectionAbilityObject>();
             r.target = GS::AbilityTargetTypes::All; r.resurrectionCount = 0;
             c.startPassiveAbility = {&r}; }, -2},
        {"spell block", [](CardPowerTest& t, CardData& c) {
             c.startPassiveAbility = {&t.Ability<SpellBlockAbilityObject>()}; }, 0},
    };
    for (const Case& k : cases) {
        CardData& c = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
        k.give(*this, c);
        EXPECT_EQ(GS::CalculationCardPower(&c, 1, R::R1, GS::GroupTypes::Friend), 10 + k.extra) << k.what;
    }
}

TEST_F(CardPowerTest, SummonAndTransformation) {
    CardData& summoned = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 9);
    // Rarity 2 adds 1 to the configured 9.
    summoned.rarityType = R::R2;  // rated at its own rarity: strength 10 at level 1
    CardData& summoner = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
    auto& s = Ability<SummoningAbilityObject>();
    s.summonCard = &summoned;
    s.summonTurns = 3;
    summoner.startPassiveAbility = {&s};
    // The summoned card's rating is shared over the summon turns in whole numbers: 10 / 3 = 3, so
    // 13 in all.
    EXPECT_EQ(GS::CalculationCardPower(&summoner, 1, R::R1, GS::GroupTypes::Friend), 10 + 10 / 3);

    // A transformation halves the whole sum, the card's own strength included.
    CardData& into = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 21);
    CardData& shifter = Card(GS::AttackPattern::Cross, GS::AttackTypes::Melee, 10);
    auto& t = Ability<TransformationAbilityObject>();
    t.transformationCard = &into;
    shifter.startPassiveAbility = {&t};
    // The Cross pattern is applied before the halving: 10 x 4 = 40, plus 21 is 61, and half of
    // that without the fraction is 30.
    EXPECT_EQ(GS::CalculationCardPower(&shifter, 1, R::R1, GS::GroupTypes::Friend), (40 + 21) / 2);
}

TEST_F(CardPowerTest, CyclesAndMissingCardsEnd) {
    // A summons B, B transforms into A: the repeated A rates 0 inside B's rating.
    CardData& a = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
    CardData& b = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 20);
    auto& summon = Ability<SummoningAbilityObject>();
    summon.summonCard = &b;
    // One turn leaves B's rating undivided in A's sum.
    summon.summonTurns = 1;
    a.startPassiveAbility = {&summon};
    auto& turn = Ability<TransformationAbilityObject>();
    turn.transformationCard = &a;
    b.startPassiveAbility = {&turn};
    // B inside A: (20 + 0) / 2 = 10; A: 10 + 10 = 20.
    EXPECT_EQ(GS::CalculationCardPower(&a, 1, R::R1, GS::GroupTypes::Friend), 20);
    // An ability without its card.
    CardData& lone = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 8);
    // Its card is never set, so the ability must add nothing and leave the plain strength of 8.
    auto& empty = Ability<SummoningAbilityObject>();
    lone.startPassiveAbility = {&empty};
    EXPECT_EQ(GS::CalculationCardPower(&lone, 1, R::R1, GS::GroupTypes::Friend), 8);
    EXPECT_EQ(GS::CalculationCardPower(nullptr, 1, R::R1, GS::GroupTypes::Friend), 0);
}

TEST_F(CardPowerTest, OpenedAbilityWithoutAStageLevelIsSkippedWithALogLine) {
    CardData& c = Card(GS::AttackPattern::Default, GS::AttackTypes::Melee, 10);
    auto& r = Ability<ResurrectionAbilityObject>();
    r.target = GS::AbilityTargetTypes::Self;
    // The configuration has four stage levels, for entries 0 to 3, so entry 4 has none to look up.
    c.openPassiveAbility = {nullptr, nullptr, nullptr, nullptr, &r};  // the fifth has no stage level
    platform::system::LogCapture log;
    // Level 40 is the highest there is, so a level that is too low cannot be the reason the
    // ability is left out.
    EXPECT_EQ(GS::CalculationCardPower(&c, 40, R::R1, GS::GroupTypes::Friend), GS::CalculateStrengthPower(10, 40, R::R1));
    EXPECT_TRUE(log.Contains("no stage level for opened ability 4"));
    // Without a global configuration the opened abilities are not considered at all.
    GlobalSetting::Set(nullptr);
    // Drops the line logged above, which would otherwise make the empty check fail.
    log.Clear();
    GS::CalculationCardPower(&c, 40, R::R1, GS::GroupTypes::Friend);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CardPowerTest, DeckCardGettersFromTheFixture) {
    LoadFixture();
    DeckCard archer("Archer", 1, 5, R::R2, GS::GroupTypes::Friend, 0);
    EXPECT_EQ(archer.GetCardBasePower(), 7);
    EXPECT_EQ(archer.GetCardPower(), GS::CalculateStrengthPower(7, 5, R::R2));
    // Rarity 2 uses the second stage level: 20 - 1 = 19.
    EXPECT_EQ(archer.GetMaxRarityLevel(), 19);
    // Ranged Random pattern with 3 targets: strength x 4 x 1.5; its Poison effect (the last effect,
    // one turn, damage scaled to level 5) adds turns x damage.
    const int strength = GS::CalculateStrengthPower(7, 5, R::R2);
    // With a single turn, turns times damage is just the scaled damage.
    const int poison = GS::CalculateEffectPower(4, 5);
    // The multiplied strength is cut to a whole number first, and the poison is added afterwards.
    EXPECT_EQ(archer.GetCardDeckPower(), static_cast<int>(static_cast<float>(strength) * 4.0f * 1.5f) + poison);
    // The fixture's Ghost turns into itself: the rating ends, halving its own strength.
    DeckCard ghost("Ghost", 1, 1, R::R3, GS::GroupTypes::Friend, 0);
    // The repeated Ghost rates 0, so the sum is (14 + 0) / 2 = 7, where 14 is its strength at
    // rarity 3.
    EXPECT_EQ(ghost.GetCardDeckPower(), 14 / 2);
}

}  // namespace
}  // namespace runemarch::test
