/*
 * Turns ability definitions into records. Each constructor copies what it needs from its
 * definition object and passes the period through AbilityPeriod. Buffs and debuffs scale their
 * value through ScaledValue, which looks at the value type, while effects and heals go straight to
 * CalculateEffectPower. Resurrection, summoning and transformation take no card level, so nothing
 * in them grows.
 */
#include "data/AbilityRecords.h"

#include "data/CardData.h"
#include "data/Numeric.h"

namespace runemarch {
namespace {

// An amount value is taken as a whole number and grows with the card's level; a percentage is
// the same at every level.
float ScaledValue(float value, GameSetting::ValueTypes type, int32_t level) {
    if (type != GameSetting::ValueTypes::Integer) return value;
    // The value becomes an int before it is scaled, and the result goes back to float so both
    // value types share one field.
    return static_cast<float>(GameSetting::CalculateEffectPower(TruncToInt(value), level));
}

std::vector<std::string> CardNames(const std::vector<CardData*>& cards) {
    std::vector<std::string> names;
    names.reserve(cards.size());
    // A null card keeps its place as an empty name, so positions and count still match the
    // definition's list.
    for (const CardData* c : cards) names.push_back(c ? c->CardName() : std::string());
    return names;
}

}  // namespace

// The cap is worked out in the body because it needs the scaled buffValue. With value 10 and cap
// 30, a value scaled to 15 gives 15 * 30 / 10 = 45. A defined value of 0 skips the division and
// leaves the cap at 0.
BuffAbility::BuffAbility(const BuffAbilityObject& d, int32_t cardLevel)
    : targetType(d.TargetType()),
      inflictType(d.InflictType()),
      turns(AbilityPeriod(d.Turns())),
      buffValue(ScaledValue(d.BuffValue(), d.BuffValueTypes(), cardLevel)),
      maxBuffValue(0),
      buffValueTypes(d.BuffValueTypes()),
      attackType(d.AttackType()),
      buffTurns(d.BuffTurns()),
      damageType(d.DamageType()),
      cardBuffID(CardNames(d.CardBuffID())) {
    // The cap keeps its ratio to the value.
    if (d.BuffValue() != 0) maxBuffValue = buffValue * d.MaxBuffValue() / d.BuffValue();
}

DebuffAbility::DebuffAbility(const DebuffAbilityObject& d, int32_t cardLevel)
    : turns(AbilityPeriod(d.Turns())),
      debuffValue(ScaledValue(d.DebuffValue(), d.DebuffValueTypes(), cardLevel)),
      debuffValueTypes(d.DebuffValueTypes()),
      attackType(d.AttackType()),
      debuffTurns(d.DebuffTurns()),
      damageType(d.DamageType()),
      cardBuffID(CardNames(d.CardBuffID())) {}

EffectAbility::EffectAbility(const EffectAbilityObject& d, int32_t cardLevel)
    : effectTurns(AbilityPeriod(d.EffectTurns())),
      effectDamage(GameSetting::CalculateEffectPower(d.EffectDamage(), cardLevel)),
      effectTypes(d.EffectTypes()),
      damageTypes(d.DamageTypes()) {}

// Keeps the address of the definition's card list, so the definition must outlive the record.
HealAbility::HealAbility(const HealAbilityObject& d, int32_t cardLevel)
    : healTurns(AbilityPeriod(d.HealTurns())),
      healValue(GameSetting::CalculateEffectPower(d.HealValue(), cardLevel)),
      target(d.Target()),
      healAttackType(d.HealAttackType()),
      healDamageType(d.HealDamageType()),
      cardHealID(&d.CardHealID()) {}

// A count of 0 or less in the definition means no limit: 0 and -5 both become -1, while 3 stays 3.
ResurrectionAbility::ResurrectionAbility(const ResurrectionAbilityObject& d)
    : resurrectionTurns(AbilityPeriod(d.ResurrectionTurns())),
      resurrectionCount(d.ResurrectionCount() <= 0 ? -1 : d.ResurrectionCount()),
      target(d.Target()),
      resurrectionAttackType(d.ResurrectionAttackType()),
      resurrectionDamageType(d.ResurrectionDamageType()),
      cardResurrectionID(&d.CardResurrectionID()) {}

SummoningAbility::SummoningAbility(const SummoningAbilityObject& d)
    : summonCard(d.SummonCard()), summonCount(d.SummonCount()), summonTurns(AbilityPeriod(d.SummonTurns())) {}

TransformationAbility::TransformationAbility(const TransformationAbilityObject& d)
    : transformationCard(d.TransformationCard()), transformationTurns(AbilityPeriod(d.TransformationTurns())) {}

}  // namespace runemarch
