// Card, ability and item definitions: authoring rules, ability records, card instances and sort keys.
#include "tests/data/DataTestSupport.h"

#include "data/AbilityRecords.h"
#include "data/DeckCard.h"
#include "data/DeckCardSorter.h"
#include "platform/engine/Engine.h"

namespace runemarch::test {
namespace {

using GS = GameSetting;
using R = GS::RarityType;

// Most tests build definitions as local objects, write their fields directly and call OnValidate
// by hand, since the authoring rules take effect only in that call. Ability records are then made
// from a definition and, where values scale, a card level. Tests that find cards by name load the
// fixture; the others use UseConfig when they need global numbers.
class DefinitionsTest : public DataTest {};

TEST_F(DefinitionsTest, CardAuthoringRules) {
    CardData c;
    c.attackPattern = GS::AttackPattern::Cross;
    c.attackTargetCount = 3;
    c.cardType = GS::CardTypes::Hero;
    c.maxResurrectionCount = 2;
    c.OnValidate();
    EXPECT_EQ(c.AttackTargetCount(), 0);
    EXPECT_EQ(c.MaxResurrectionCount(), 0);
    c.attackPattern = GS::AttackPattern::Random;
    // The first OnValidate overwrote the fields with 0, so both values have to be authored again
    // before the rules run with Random and Unit.
    c.attackTargetCount = 3;
    c.cardType = GS::CardTypes::Unit;
    c.maxResurrectionCount = 2;
    c.OnValidate();
    EXPECT_EQ(c.AttackTargetCount(), 3);
    EXPECT_EQ(c.MaxResurrectionCount(), 2);
}

TEST_F(DefinitionsTest, AbilityAuthoringRules) {
    CardData ally;
    // A self buff that grows on attack, turned into a synergy bonus.
    BuffAbilityObject buff;
    buff.targetType = GS::AbilityTargetTypes::Self;
    buff.inflictType = GS::InflictTypes::Attack;
    buff.turns = 3;
    buff.maxBuffValue = 20;
    buff.buffAttackType = GS::AbilityAttackTypes::Range;
    buff.buffDamageType = GS::AbilityDamageTypes::Fire;
    // The card list is what triggers the resets: with at least one card in it, target, inflict
    // type, attack and damage filters all go back to their general values, and the cap and turns
    // become 0.
    buff.cardBuffID = {&ally};
    buff.OnValidate();
    EXPECT_EQ(buff.TargetType(), GS::AbilityTargetTypes::All);
    EXPECT_EQ(buff.InflictType(), GS::InflictTypes::Default);
    EXPECT_EQ(buff.AttackType(), GS::AbilityAttackTypes::All);
    EXPECT_EQ(buff.DamageType(), GS::AbilityDamageTypes::All);
    EXPECT_EQ(buff.MaxBuffValue(), 0.0f);
    EXPECT_EQ(buff.Turns(), 0);
    // The configuration must be set before the record is built, because records scale their values
    // with global numbers. The record also raises the definition's 0 turns to 1.
    UseConfig();
    EXPECT_EQ(BuffAbility(buff, 1).Turns(), 1);

    // Without a list only a self buff keeps a cap; a negative cap is 0.
    BuffAbilityObject allies;
    allies.targetType = GS::AbilityTargetTypes::Allies;
    allies.maxBuffValue = 5;
    allies.OnValidate();
    EXPECT_EQ(allies.MaxBuffValue(), 0.0f);
    // Without a card list the definition ends at 1 turn, where the synergy buff above ended at 0.
    EXPECT_EQ(allies.Turns(), 1);
    BuffAbilityObject self;
    self.targetType = GS::AbilityTargetTypes::Self;
    self.maxBuffValue = 5;
    self.OnValidate();
    EXPECT_EQ(self.MaxBuffValue(), 5.0f);
    self.maxBuffValue = -1;
    self.OnValidate();
    EXPECT_EQ(self.MaxBuffValue(), 0.0f);

    DebuffAbilityObject debuff;
    debuff.debuffAttackType = GS::AbilityAttackTypes::Mellee;
    debuff.debuffDamageType = GS::AbilityDamageTypes::Poison;
    debuff.cardBuffID = {&ally};
    debuff.OnValidate();
    EXPECT_EQ(debuff.AttackType(), GS::AbilityAttackTypes::All);
    EXPECT_EQ(debuff.DamageType(), GS::AbilityDamageTypes::All);
    // A debuff with a card list resets its filters as a buff does, but its turns stay at 1 and do
    // not drop to 0.
    EXPECT_EQ(debuff.Turns(), 1);

    for (auto element : {GS::DamageTypes::Frost, GS::DamageTypes::Lightning, GS::DamageTypes::Fire}) {
        EffectAbilityObject e;
        e.damageTypes = element;
        e.effectDamage = 5;
        e.OnValidate();
        // Of the three elements only fire keeps the authored 5. The element's name is added to the
        // output because the loop shares one line for all of them.
        EXPECT_EQ(e.EffectDamage(), element == GS::DamageTypes::Fire ? 5 : 0) << EnumToString(element);
        EXPECT_EQ(e.EffectTurns(), 1);
    }

    HealAbilityObject heal;
    heal.target = GS::AbilityTargetTypes::Self;
    heal.healAttackType = GS::AbilityAttackTypes::Range;
    heal.healDamageType = GS::AbilityDamageTypes::Frost;
    heal.cardHealID = {&ally};
    heal.OnValidate();
    EXPECT_EQ(heal.Target(), GS::AbilityTargetTypes::All);
    EXPECT_EQ(heal.HealAttackType(), GS::AbilityAttackTypes::All);
    EXPECT_EQ(heal.HealDamageType(), GS::AbilityDamageTypes::All);

    TransformationAbilityObject t;
    t.OnValidate();
    EXPECT_EQ(t.TransformationTurns(), 1);
}

TEST_F(DefinitionsTest, RecordsScaleToTheCardLevel) {
    // Multiplier 1.05 maps 10 at level 4 to 13 (the linear term 4 + 10 - 1).
    UseConfig().strengthMultiplier = 1.05f;
    // UseConfig has already handed over its own multiplier of 1.1, so the changed value counts
    // only after this second call.
    Apply();
    // The expected 13s below all rest on this result, so the test stops here if it does not hold.
    ASSERT_EQ(GS::CalculateEffectPower(10, 4), 13);
    BuffAbilityObject def;
    def.targetType = GS::AbilityTargetTypes::Self;
    def.buffValue = 10.8f;
    def.maxBuffValue = 21.6f;
    def.turns = 0;
    BuffAbility rec(def, 4);
    // The fraction is dropped: 10.8 gives 13 just as 10 does, while rounding up to 11 would give
    // at least 4 + 11 - 1 = 14.
    EXPECT_EQ(rec.BuffValue(), 13.0f);
    // The cap keeps its authored ratio to the value: 21.6 / 10.8 = 2, and 2 times the scaled 13 is
    // 26.
    EXPECT_FLOAT_EQ(rec.MaxBuffValue(), 26.0f);
    EXPECT_EQ(rec.Turns(), 1);

    def.buffValueTypes = GS::ValueTypes::Percent;
    // Percentages do not grow with the level and keep their fraction, so levels 1, 4 and 40 all
    // give 10.8.
    for (int level : {1, 4, 40}) EXPECT_FLOAT_EQ(BuffAbility(def, level).BuffValue(), 10.8f);
    // The authored cap is still 21.6 here, but a ratio to 0 would mean dividing by zero, so the
    // record reports no cap.
    def.buffValue = 0;
    EXPECT_EQ(BuffAbility(def, 4).MaxBuffValue(), 0.0f);  // no ratio to keep

    CardData a, b;
    a.cardName = "A";
    b.cardName = "B";
    DebuffAbilityObject debuff;
    debuff.debuffValue = 10.8f;
    debuff.cardBuffID = {&a, &b};
    DebuffAbility drec(debuff, 4);
    EXPECT_EQ(drec.DebuffValue(), 13.0f);
    // The debuff record turns the card pointers into card names, so it holds its own strings and
    // not the definitions.
    EXPECT_EQ(drec.CardBuffID(), (std::vector<std::string>{"A", "B"}));

    EffectAbilityObject effect;
    effect.effectDamage = 10;
    EXPECT_EQ(EffectAbility(effect, 4).EffectDamage(), 13);
    HealAbilityObject heal;
    heal.healValue = 10;
    heal.cardHealID = {&a};
    HealAbility hrec(heal, 4);
    EXPECT_EQ(hrec.HealValue(), 13);
    // The heal record refers to the definition's list instead of copying it, so the definition has
    // to outlive the record.
    EXPECT_EQ(&hrec.CardHealID(), &heal.CardHealID());  // the definition's array itself

    ResurrectionAbilityObject res;
    res.resurrectionCount = 0;
    ResurrectionAbility rrec(res);
    // An authored count of 0 becomes -1 in the record, while a positive count such as 2 passes
    // unchanged. Code reading the record must expect the negative value.
    EXPECT_EQ(rrec.ResurrectionCount(), -1);
    EXPECT_EQ(rrec.ResurrectionTurns(), 1);
    res.resurrectionCount = 2;
    EXPECT_EQ(ResurrectionAbility(res).ResurrectionCount(), 2);

    SummoningAbilityObject summon;
    summon.summonCard = &a;
    summon.summonCount = 0;
    summon.summonTurns = -4;
    SummoningAbility srec(summon);
    EXPECT_EQ(srec.SummonCard(), &a);
    // Unlike the resurrection count, a summon count of 0 stays 0. Only the turns are lifted to at
    // least 1, here from -4.
    EXPECT_EQ(srec.SummonCount(), 0);
    EXPECT_EQ(srec.SummonTurns(), 1);
}

TEST_F(DefinitionsTest, BattleItemDescriptionNumbers) {
    ItemAttack attack;
    attack.damage = 10;
    attack.effectPower = 0;
    attack.effectMoves = 3;
    // Zero values are left out, so the 3 moves take the second place. A value's position in the
    // list does not tell which field it came from.
    EXPECT_EQ(GS::GetBattleItemParameters(&attack), (std::vector<int32_t>{10, 3}));
    ItemDefence heal;
    heal.healValue = 25;
    EXPECT_EQ(GS::GetBattleItemParameters(&heal), (std::vector<int32_t>{25}));
    ItemDefence all;
    all.healValue = 1;
    all.buffValue = 2;
    all.buffMoves = 3;
    all.immortalMoves = 4;
    all.immunityMoves = 5;
    // With every field set, the order is fixed: heal value, buff value, buff moves, immortal
    // moves, immunity moves.
    EXPECT_EQ(GS::GetBattleItemParameters(&all), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(GS::GetBattleItemParameters(nullptr).empty());

    // A buff needs both a value and a duration.
    ItemDefence half;
    half.buffValue = 5;
    half.OnValidate();
    EXPECT_EQ(half.BuffValue(), 0);
    // The first OnValidate already set the buff value to 0, so this is the opposite half: moves
    // without a value, which are cleared too.
    half.buffMoves = 2;
    half.OnValidate();
    EXPECT_EQ(half.BuffMoves(), 0);
}

TEST_F(DefinitionsTest, DeckCardIdsAndDefinitionLookup) {
    // The id joins the name and the second argument with a dot; the third argument, the level,
    // plays no part in it.
    EXPECT_EQ(DeckCard("Goblin", 2, 1, R::R1, GS::GroupTypes::Friend, 0).GetPlayerDataId(), "Goblin.2");
    EXPECT_EQ(DeckCard("Goblin", 10, 1, R::R1, GS::GroupTypes::Friend, 0).GetPlayerDataId(), "Goblin.10");
    DeckCard fresh("Goblin", R::R2, GS::GroupTypes::Friend);
    EXPECT_EQ(fresh.Level(), 0);
    EXPECT_EQ(fresh.Count(), 1);
    EXPECT_EQ(fresh.Exp(), 0);

    // Before loading the definition is missing: each lookup logs the name, getters read nothing.
    platform::system::LogCapture log;
    DeckCard early("Goblin", 1, 3, R::R1, GS::GroupTypes::Friend, 0);
    EXPECT_EQ(early.GetCardPower(), 0);
    EXPECT_EQ(early.GetStartPassiveAbilities(), nullptr);
    // Two getters give two log lines, so a miss is not remembered. That is why the same card finds
    // its definition after loading.
    EXPECT_EQ(log.Count("Goblin"), 2u);
    LoadFixture();
    EXPECT_EQ(early.GetSpriteName(), "goblin_art");  // found once loaded
    log.Clear();
    DeckCard ghost("Nobody", 1, 1, R::R1, GS::GroupTypes::Friend, 0);
    ghost.UpdateCardData(true);
    EXPECT_TRUE(log.Lines().empty());  // a forced miss is silent
    ghost.UpdateCardData(false);
    EXPECT_TRUE(log.Contains("Nobody"));

    // A forced lookup replaces the cache only on a hit.
    DeckCard archer("Archer", 1, 1, R::R2, GS::GroupTypes::Friend, 0);
    // The pointer is kept so the checks below can tell whether the cached definition itself was
    // replaced, since SetName changes only the name.
    CardData* cached = archer.GetCardData();
    archer.SetName("Nobody");
    archer.UpdateCardData(true);
    EXPECT_EQ(archer.GetCardData(), cached);
    archer.SetName("Goblin");
    archer.UpdateCardData(false);
    EXPECT_EQ(archer.GetCardData(), cached);  // not forced: the cache stands
    archer.UpdateCardData(true);
    EXPECT_EQ(archer.GetCardData(), GS::FindCardData("Goblin"));
}

TEST_F(DefinitionsTest, ClassIconNameAndTextKeys) {
    LoadFixture();
    // Archer's start list holds Fire then Poison: the last effect names the element.
    DeckCard archer("Archer", 1, 1, R::R2, GS::GroupTypes::Friend, 0);
    // With false the result is the plain attack type and element joined by an underscore.
    EXPECT_EQ(archer.GetAttackTypeName(false), "Range_Poison");
    // Warden has an empty entry and a buff only; Goblin nothing.
    EXPECT_EQ(DeckCard("Warden", R::R1, GS::GroupTypes::Friend).GetAttackTypeName(false), "Melee_Default");
    // An effect only in the opened list does not count.
    CardData& dragon = *GS::FindCardData("Dragon");
    EffectAbilityObject fire;
    fire.damageTypes = GS::DamageTypes::Fire;
    CardData opener;
    opener.attackType = GS::AttackTypes::Range;
    // The start list is empty and fire sits only in the opened list, so the element falls back to
    // Default.
    opener.openPassiveAbility = {&fire};
    EXPECT_EQ(ClassIconName(opener), "Range_Default");
    EXPECT_EQ(ClassIconName(dragon), "Range_Frost");

    std::vector<std::string> asked;
    // The hook records each key it is asked for and returns it in angle brackets, so a test can
    // tell a translated text from a bare key.
    DataHooks::localize = [&](const std::string& key) {
        asked.push_back(key);
        return "<" + key + ">";
    };
    EXPECT_EQ(archer.GetLocalizedName(), "<Unit.Name.Archer>");
    archer.GetLocalizedDescription();
    archer.GetLocalizedStory();
    archer.GetAttackTypeName(true);
    DeckCard("Dragon", R::R5, GS::GroupTypes::Enemy).GetLocalizedName();
    // The list checks the order and the number of requests. Asking for the localized attack type
    // requests only Card_Range, without the element, and Dragon's key starts with Boss where
    // Archer's starts with Unit.
    EXPECT_EQ(asked, (std::vector<std::string>{"Unit.Name.Archer", "Unit.Desc.Archer", "Unit.Story.Archer", "Card_Range",
                                               "Boss.Name.Dragon"}));
    DataHooks::localize = nullptr;
    EXPECT_EQ(archer.GetLocalizedName(), "Unit.Name.Archer");  // no localization yet: the key

    DeckCard top("Goblin", 1, 40, R::R1, GS::GroupTypes::Friend, 0);
    EXPECT_TRUE(top.IsAtMaxLevel());
    top.SetLevel(39);
    EXPECT_FALSE(top.IsAtMaxLevel());
}

TEST_F(DefinitionsTest, SortKeys) {
    LoadFixture();
    platform::engine::Engine engine;
    auto* tile = platform::engine::GameObject::Create("Tile");
    auto* sorter = tile->AddComponent<DeckCardSorter>();
    DeckCard archer("Archer", 1, 5, R::R2, GS::GroupTypes::Friend, 0);
    sorter->SetupSortingValues(archer);
    // Rarity values start at 1, so R2 sorts as 2. Attack types start at 0, which makes Range a 1
    // further down.
    EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::Rarity), 2);
    EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::Level), 5);
    EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::Strength), archer.GetCardPower());
    EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::AttackType), 1);
    // This overwrites all four keys taken from the card, not only keys that were never set.
    sorter->SetDefaultSortValue(-1);
    for (auto k : {DeckCardsSortType::Rarity, DeckCardsSortType::Level, DeckCardsSortType::Strength,
                   DeckCardsSortType::AttackType})
        EXPECT_EQ(sorter->GetSortValue(k), -1);
    EXPECT_EQ(sorter->DefaultSort(), -1);
    platform::system::LogCapture log;
    // Count follows the four real keys and has the value 4. It has no stored key, so the result is
    // 0 and a log line, not the default of -1.
    EXPECT_EQ(sorter->GetSortValue(DeckCardsSortType::Count), 0);
    EXPECT_TRUE(log.Contains("no sort key 4"));
}

}  // namespace
}  // namespace runemarch::test
