/*
 * Holds one ability each in small value classes that are filled by their constructor and then read
 * through getters. Scaling happens once, at construction, so a card that changes level needs new
 * records. Buffs and debuffs own their card names as strings. Heals and resurrections point into
 * the definition's card list, and summonings and transformations keep plain card pointers, so
 * those four rely on the configuration data staying loaded.
 */
#pragma once
// Ability records: per-card copies of an ability definition with the values scaled to the card's
// level. Battle cards and the deck power rating build them; only a resurrection's charges change.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameSetting.h"
#include "data/PassiveAbility.h"

namespace runemarch {

// A forward declaration is enough, as the records store just pointers to cards.
class CardData;

// A period of 1 or less becomes 1: an ability acts at most every turn.
inline int32_t AbilityPeriod(int32_t turns) { return turns <= 1 ? 1 : turns; }

// The one record with a cap beside its value; both are fixed in the constructor and keep the
// definition's proportion.
class BuffAbility {
public:
    BuffAbility(const BuffAbilityObject& definition, int32_t cardLevel);
    GameSetting::AbilityTargetTypes TargetType() const { return targetType; }
    GameSetting::InflictTypes InflictType() const { return inflictType; }
    // At least 1, because the constructor passes it through AbilityPeriod: a defined 0 reads as 1
    // here, and 3 stays 3.
    int32_t Turns() const { return turns; }
    // Read it together with BuffValueTypes: for Integer it is an amount already scaled to the
    // card's level, otherwise it is the definition's number unchanged. Scaling it again would
    // count the level twice.
    float BuffValue() const { return buffValue; }
    float MaxBuffValue() const { return maxBuffValue; }
    GameSetting::ValueTypes BuffValueTypes() const { return buffValueTypes; }
    GameSetting::AbilityAttackTypes AttackType() const { return attackType; }
    // Copied as defined, without the lower bound that Turns gets, so 0 or a negative number comes
    // through.
    int32_t BuffTurns() const { return buffTurns; }
    GameSetting::AbilityDamageTypes DamageType() const { return damageType; }
    // May hold empty strings, one for each null card in the definition.
    const std::vector<std::string>& CardBuffID() const { return cardBuffID; }

private:
    GameSetting::AbilityTargetTypes targetType;
    GameSetting::InflictTypes inflictType;
    int32_t turns;
    float buffValue;
    float maxBuffValue;
    GameSetting::ValueTypes buffValueTypes;
    GameSetting::AbilityAttackTypes attackType;
    int32_t buffTurns;
    GameSetting::AbilityDamageTypes damageType;
    std::vector<std::string> cardBuffID;
};

// Built like a buff but without a cap, a target type or an inflict type.
class DebuffAbility {
public:
    DebuffAbility(const DebuffAbilityObject& definition, int32_t cardLevel);
    int32_t Turns() const { return turns; }
    // Follows the same rule as BuffValue: scaled already when the type is Integer, unchanged
    // otherwise.
    float DebuffValue() const { return debuffValue; }
    GameSetting::ValueTypes DebuffValueTypes() const { return debuffValueTypes; }
    GameSetting::AbilityAttackTypes AttackType() const { return attackType; }
    int32_t DebuffTurns() const { return debuffTurns; }
    GameSetting::AbilityDamageTypes DamageType() const { return damageType; }
    const std::vector<std::string>& CardBuffID() const { return cardBuffID; }

private:
    int32_t turns;
    float debuffValue;
    GameSetting::ValueTypes debuffValueTypes;
    GameSetting::AbilityAttackTypes attackType;
    int32_t debuffTurns;
    GameSetting::AbilityDamageTypes damageType;
    std::vector<std::string> cardBuffID;
};

// Carries no value type, so its damage is scaled with the card's level in every case.
class EffectAbility {
public:
    EffectAbility(const EffectAbilityObject& definition, int32_t cardLevel);
    int32_t EffectTurns() const { return effectTurns; }
    int32_t EffectDamage() const { return effectDamage; }
    GameSetting::InflictTypes EffectTypes() const { return effectTypes; }
    GameSetting::DamageTypes DamageTypes() const { return damageTypes; }

private:
    int32_t effectTurns;
    int32_t effectDamage;
    GameSetting::InflictTypes effectTypes;
    GameSetting::DamageTypes damageTypes;
};

// The heal value is scaled at construction, while the card list is shared with the definition and
// not copied.
class HealAbility {
public:
    HealAbility(const HealAbilityObject& definition, int32_t cardLevel);
    int32_t HealTurns() const { return healTurns; }
    int32_t HealValue() const { return healValue; }
    GameSetting::AbilityTargetTypes Target() const { return target; }
    GameSetting::AbilityAttackTypes HealAttackType() const { return healAttackType; }
    GameSetting::AbilityDamageTypes HealDamageType() const { return healDamageType; }
    // The definition's card array itself.
    const std::vector<CardData*>& CardHealID() const { return *cardHealID; }

private:
    int32_t healTurns;
    int32_t healValue;
    GameSetting::AbilityTargetTypes target;
    GameSetting::AbilityAttackTypes healAttackType;
    GameSetting::AbilityDamageTypes healDamageType;
    // Not owned. A pointer instead of a reference keeps the record assignable; the constructor
    // sets it from a reference, so it starts out non-null.
    const std::vector<CardData*>* cardHealID;
};

// Its charge count is the one piece of state in these records that can change after construction.
// The count belongs to this copy, so changing it leaves the definition as it was.
class ResurrectionAbility {
public:
    explicit ResurrectionAbility(const ResurrectionAbilityObject& definition);
    int32_t ResurrectionTurns() const { return resurrectionTurns; }
    // Charges left; -1 is no limit.
    int32_t ResurrectionCount() const { return resurrectionCount; }
    // Stores the number as given, without the constructor's rule: 0 here stays 0 and does not turn
    // into the unlimited -1. Code that counts down has to leave -1 alone, or the unlimited mark is
    // lost.
    void SetResurrectionCount(int32_t value) { resurrectionCount = value; }
    GameSetting::AbilityTargetTypes Target() const { return target; }
    GameSetting::AbilityAttackTypes ResurrectionAttackType() const { return resurrectionAttackType; }
    GameSetting::AbilityDamageTypes ResurrectionDamageType() const { return resurrectionDamageType; }
    const std::vector<CardData*>& CardResurrectionID() const { return *cardResurrectionID; }

private:
    int32_t resurrectionTurns;
    int32_t resurrectionCount;
    GameSetting::AbilityTargetTypes target;
    GameSetting::AbilityAttackTypes resurrectionAttackType;
    GameSetting::AbilityDamageTypes resurrectionDamageType;
    // Not owned; it points at the definition's list, as in HealAbility.
    const std::vector<CardData*>* cardResurrectionID;
};

// Has no data: that a card holds this record is all it can tell.
class SpellBlockAbility {
public:
    SpellBlockAbility() = default;
};

// The card pointer and the count are taken as defined, with no check for null or for a count below
// 1; just the period has a lower bound.
class SummoningAbility {
public:
    explicit SummoningAbility(const SummoningAbilityObject& definition);
    CardData* SummonCard() const { return summonCard; }
    int32_t SummonCount() const { return summonCount; }
    int32_t SummonTurns() const { return summonTurns; }

private:
    CardData* summonCard;
    int32_t summonCount;
    int32_t summonTurns;
};

// Takes no level: the target card is referred to by pointer and the period is at least 1.
class TransformationAbility {
public:
    explicit TransformationAbility(const TransformationAbilityObject& definition);
    CardData* TransformationCard() const { return transformationCard; }
    int32_t TransformationTurns() const { return transformationTurns; }

private:
    CardData* transformationCard;
    int32_t transformationTurns;
};

}  // namespace runemarch
