/*
 * Holds the authored values of each ability kind as plain public fields, with getters that hand
 * them out unchanged. Ability tells callers which concrete class they have, and AssetType gives
 * the same answer as text. Defaults are not all valid on their own: several turn counts start at 0
 * and are raised to 1 only when OnValidate runs. Code that fills the fields directly therefore has
 * to call OnValidate before relying on those rules.
 */
#pragma once
// Ability definitions: configuration assets of eight kinds sharing the abstract PassiveAbility.
// A card definition lists them; battle cards and the deck power rating turn each into a
// per-card record scaled to the card's level (AbilityRecords.h).
#include <cstdint>
#include <vector>

#include "data/ConfigAsset.h"
#include "data/GameSetting.h"

namespace runemarch {

// A forward declaration is enough, since the definitions hold only pointers to cards.
class CardData;

// Abstract through Ability, so each concrete kind must supply it. OnValidate is optional, and a
// kind without rules inherits the empty one.
class PassiveAbility : public ConfigAsset {
public:
    // The explicit numbers keep a kind's value stable if the list is reordered. A new kind also
    // needs a row in the name table below.
    enum class Abilities : int32_t {
        Buff = 0, Debuff = 1, Effect = 2, Heal = 3, Resurrection = 4, SpellBlock = 5, Summoning = 6, Transformation = 7,
    };
    // The kind; callers dispatch on it and treat the definition as the matching type.
    virtual Abilities Ability() const = 0;
    // The authoring rules of the kind, applied whenever a definition is edited or imported.
    virtual void OnValidate() {}
};

template <> struct EnumNames<PassiveAbility::Abilities> {
    using E = PassiveAbility::Abilities;
    // The size is written out, so a ninth row does not compile until the 8 is raised.
    static constexpr std::array<EnumEntry<E>, 8> table{{{E::Buff, "Buff"}, {E::Debuff, "Debuff"}, {E::Effect, "Effect"},
        {E::Heal, "Heal"}, {E::Resurrection, "Resurrection"}, {E::SpellBlock, "SpellBlock"}, {E::Summoning, "Summoning"},
        {E::Transformation, "Transformation"}}};
};

// A buff has two shapes: a general one, narrowed by target, attack type and damage type, and a
// synergy, where cardBuffID names the cards. OnValidate keeps the shapes apart by resetting the
// fields that do not belong to the chosen one.
class BuffAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "BuffAbilityObject"; }
    Abilities Ability() const override { return Abilities::Buff; }
    // A listed card widens both type filters to All and clears the cap. Without a list, the cap
    // survives only for the Self target: a cap of 10 with target All becomes 0. A negative cap is
    // raised to 0, meaning no cap.
    void OnValidate() override;

    GameSetting::AbilityTargetTypes targetType = GameSetting::AbilityTargetTypes::All;
    GameSetting::InflictTypes inflictType = GameSetting::InflictTypes::Default;
    // Raised to at least 1 by validation, unlike buffTurns, which is left as authored.
    int32_t turns = 0;
    // Stored as a float even when buffValueTypes is Integer.
    float buffValue = 0;
    float maxBuffValue = 0;  // cap of an accumulating self buff; 0 is no cap
    GameSetting::ValueTypes buffValueTypes = GameSetting::ValueTypes::Integer;
    GameSetting::AbilityAttackTypes buffAttackType = GameSetting::AbilityAttackTypes::All;
    int32_t buffTurns = 0;
    GameSetting::AbilityDamageTypes buffDamageType = GameSetting::AbilityDamageTypes::All;
    std::vector<CardData*> cardBuffID;  // synergy: only these cards

    GameSetting::AbilityTargetTypes TargetType() const { return targetType; }
    GameSetting::InflictTypes InflictType() const { return inflictType; }
    int32_t Turns() const { return turns; }
    float BuffValue() const { return buffValue; }
    float MaxBuffValue() const { return maxBuffValue; }
    GameSetting::ValueTypes BuffValueTypes() const { return buffValueTypes; }
    GameSetting::AbilityAttackTypes AttackType() const { return buffAttackType; }
    int32_t BuffTurns() const { return buffTurns; }
    GameSetting::AbilityDamageTypes DamageType() const { return buffDamageType; }
    // Returns a reference to the definition's own list, valid only while the definition lives and
    // changing with it.
    const std::vector<CardData*>& CardBuffID() const { return cardBuffID; }
};

// Has no target field, unlike a buff; only the type filters and the card list narrow it.
class DebuffAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "DebuffAbilityObject"; }
    Abilities Ability() const override { return Abilities::Debuff; }
    // A non-empty card list resets both type filters to All, so the list alone decides. turns is
    // raised to at least 1; debuffTurns and debuffValue are not checked.
    void OnValidate() override;

    int32_t turns = 0;
    float debuffValue = 0;
    GameSetting::ValueTypes debuffValueTypes = GameSetting::ValueTypes::Integer;
    GameSetting::AbilityAttackTypes debuffAttackType = GameSetting::AbilityAttackTypes::All;
    int32_t debuffTurns = 0;
    GameSetting::AbilityDamageTypes debuffDamageType = GameSetting::AbilityDamageTypes::All;
    std::vector<CardData*> cardBuffID;

    int32_t Turns() const { return turns; }
    float DebuffValue() const { return debuffValue; }
    GameSetting::ValueTypes DebuffValueTypes() const { return debuffValueTypes; }
    GameSetting::AbilityAttackTypes AttackType() const { return debuffAttackType; }
    int32_t DebuffTurns() const { return debuffTurns; }
    GameSetting::AbilityDamageTypes DamageType() const { return debuffDamageType; }
    const std::vector<CardData*>& CardBuffID() const { return cardBuffID; }
};

// One class covers several damage kinds, and damageTypes decides whether effectDamage means
// anything.
class EffectAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "EffectAbilityObject"; }
    Abilities Ability() const override { return Abilities::Effect; }
    // Zeroes the damage for Frost and Lightning: an authored 5 becomes 0 there but stays 5 for
    // Poison. effectTurns is raised to at least 1.
    void OnValidate() override;

    int32_t effectTurns = 0;
    int32_t effectDamage = 0;  // poison's damage per turn, fire's buff drain
    GameSetting::InflictTypes effectTypes = GameSetting::InflictTypes::Default;
    GameSetting::DamageTypes damageTypes = GameSetting::DamageTypes::Poison;

    int32_t EffectTurns() const { return effectTurns; }
    int32_t EffectDamage() const { return effectDamage; }
    GameSetting::InflictTypes EffectTypes() const { return effectTypes; }
    GameSetting::DamageTypes DamageTypes() const { return damageTypes; }
};

// Heals either by target and type filters or, when cardHealID is filled, for the listed cards.
class HealAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "HealAbilityObject"; }
    Abilities Ability() const override { return Abilities::Heal; }
    // A filled list forces the target and both filters to All, overwriting what was authored.
    // healTurns and healValue are not clamped, so 0 stays 0.
    void OnValidate() override;

    int32_t healTurns = 0;
    int32_t healValue = 0;
    GameSetting::AbilityTargetTypes target = GameSetting::AbilityTargetTypes::All;
    GameSetting::AbilityAttackTypes healAttackType = GameSetting::AbilityAttackTypes::All;
    GameSetting::AbilityDamageTypes healDamageType = GameSetting::AbilityDamageTypes::All;
    std::vector<CardData*> cardHealID;

    int32_t HealTurns() const { return healTurns; }
    int32_t HealValue() const { return healValue; }
    GameSetting::AbilityTargetTypes Target() const { return target; }
    GameSetting::AbilityAttackTypes HealAttackType() const { return healAttackType; }
    GameSetting::AbilityDamageTypes HealDamageType() const { return healDamageType; }
    const std::vector<CardData*>& CardHealID() const { return cardHealID; }
};

// Follows the same pattern as healing: general filters, or a list of cards that replaces them.
class ResurrectionAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "ResurrectionAbilityObject"; }
    Abilities Ability() const override { return Abilities::Resurrection; }
    // Resets the target and filters when cards are listed. The turns and charges stay as authored,
    // since a count of 0 or less has a meaning of its own.
    void OnValidate() override;

    int32_t resurrectionTurns = 0;
    int32_t resurrectionCount = 0;  // charges; 0 or less is no limit
    GameSetting::AbilityTargetTypes target = GameSetting::AbilityTargetTypes::All;
    GameSetting::AbilityAttackTypes resurrectionAttackType = GameSetting::AbilityAttackTypes::All;
    GameSetting::AbilityDamageTypes resurrectionDamageType = GameSetting::AbilityDamageTypes::All;
    std::vector<CardData*> cardResurrectionID;

    int32_t ResurrectionTurns() const { return resurrectionTurns; }
    int32_t ResurrectionCount() const { return resurrectionCount; }
    GameSetting::AbilityTargetTypes Target() const { return target; }
    GameSetting::AbilityAttackTypes ResurrectionAttackType() const { return resurrectionAttackType; }
    GameSetting::AbilityDamageTypes ResurrectionDamageType() const { return resurrectionDamageType; }
    const std::vector<CardData*>& CardResurrectionID() const { return cardResurrectionID; }
};

// Carries no values: being present with this kind is all the definition says.
class SpellBlockAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "SpellBlockAbilityObject"; }
    Abilities Ability() const override { return Abilities::SpellBlock; }
};

// Has no validation rules, so the count and turns reach readers exactly as authored, zero or
// negative included.
class SummoningAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "SummoningAbilityObject"; }
    Abilities Ability() const override { return Abilities::Summoning; }

    // Null until a card is assigned, so readers must check it. The class never deletes the card.
    CardData* summonCard = nullptr;
    int32_t summonCount = 0;
    int32_t summonTurns = 0;

    CardData* SummonCard() const { return summonCard; }
    int32_t SummonCount() const { return summonCount; }
    int32_t SummonTurns() const { return summonTurns; }
};

// Names the card to turn into and for how many turns; the card pointer starts as null and is not
// checked by validation.
class TransformationAbilityObject : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "TransformationAbilityObject"; }
    Abilities Ability() const override { return Abilities::Transformation; }
    // Raises the turns to at least 1, so the default of 0 becomes 1.
    void OnValidate() override;

    CardData* transformationCard = nullptr;
    int32_t transformationTurns = 0;

    CardData* TransformationCard() const { return transformationCard; }
    int32_t TransformationTurns() const { return transformationTurns; }
};

}  // namespace runemarch
