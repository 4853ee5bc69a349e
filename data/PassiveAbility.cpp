#include "data/PassiveAbility.h"

namespace runemarch {

using AT = GameSetting::AbilityTargetTypes;

void BuffAbilityObject::OnValidate() {
    if (maxBuffValue < 0) maxBuffValue = 0;
    if (turns <= 1) turns = 1;
    if (!cardBuffID.empty()) {
        // A synergy bonus works for the listed cards only: it cannot be a growing self buff.
        if (targetType == AT::Self) {
            if (inflictType != GameSetting::InflictTypes::Default) turns = 0;
            targetType = AT::All;
        }
        inflictType = GameSetting::InflictTypes::Default;
        buffAttackType = GameSetting::AbilityAttackTypes::All;
        buffDamageType = GameSetting::AbilityDamageTypes::All;
        maxBuffValue = 0;
    } else if (targetType != AT::Self) {
        maxBuffValue = 0;  // only an accumulating self buff has a cap
    }
}

void DebuffAbilityObject::OnValidate() {
    if (!cardBuffID.empty()) {
        debuffAttackType = GameSetting::AbilityAttackTypes::All;
        debuffDamageType = GameSetting::AbilityDamageTypes::All;
    }
    if (turns <= 1) turns = 1;
}

void EffectAbilityObject::OnValidate() {
    // Frost and lightning do no damage of their own.
    if (damageTypes == GameSetting::DamageTypes::Frost || damageTypes == GameSetting::DamageTypes::Lightning)
        effectDamage = 0;
    if (effectTurns <= 1) effectTurns = 1;
}

void HealAbilityObject::OnValidate() {
    if (!cardHealID.empty()) {
        target = AT::All;
        healAttackType = GameSetting::AbilityAttackTypes::All;
        healDamageType = GameSetting::AbilityDamageTypes::All;
    }
}

void ResurrectionAbilityObject::OnValidate() {
    if (!cardResurrectionID.empty()) {
        target = AT::All;
        resurrectionAttackType = GameSetting::AbilityAttackTypes::All;
        resurrectionDamageType = GameSetting::AbilityDamageTypes::All;
    }
}

void TransformationAbilityObject::OnValidate() {
    if (transformationTurns <= 1) transformationTurns = 1;
}

}  // namespace runemarch
