#pragma once
// CardBase: who a battle card is. Its definition, its side, level and rarity, the stats derived
// from them, its passive abilities as per-card records, and its links to the card's four other
// components (state, effects, view, tap input) on the same object.
//
// Order of use: create the card object, SetCardData with all four values, SetCard. Afterwards only
// UpdateHP (after each HP change) and, for a transformation, SetCardData with the new definition
// and SetCard again (side, level and rarity stay). The entity owns its ability records; the
// definitions are shared configuration data.
//
// The sibling components may be missing (bare cards built in code for rule tests): every view
// call is skipped when its component is absent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "data/AbilityRecords.h"
#include "platform/engine/Component.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class CardData;
class PassiveAbility;

class CardBase final : public platform::engine::Component {
    RM_COMPONENT(CardBase, "CardBase")
public:
    // Fields, in declared order.
    GameSetting::GroupTypes groupTypes = GameSetting::GroupTypes::Enemy;
    ::runemarch::CardData* cardData = nullptr;
    Ref<::runemarch::CardController> cntrl;
    Ref<::runemarch::CardFXController> fx;
    Ref<::runemarch::CardUIController> ui;
    Ref<::runemarch::CardTapController> tap;
    std::string cardName;
    std::string cardImage;
    GameSetting::CardTypes cardType = GameSetting::CardTypes::Unit;
    GameSetting::AttackTypes attackType = GameSetting::AttackTypes::Melee;
    GameSetting::AttackPattern attackPattern = GameSetting::AttackPattern::Default;
    int32_t attackTargetCount = 0;
    int32_t strength = 0;
    int32_t maxResurrectionCount = 0;
    bool poisonResistance = false;
    bool freezeResistance = false;
    bool fireResistance = false;
    bool lightningResistance = false;
    std::vector<::runemarch::PassiveAbility*> passiveAbility;
    std::unique_ptr<::runemarch::BuffAbility> buffAbility;
    std::unique_ptr<::runemarch::DebuffAbility> debuffAbility;
    std::unique_ptr<::runemarch::EffectAbility> effectAbility;
    std::unique_ptr<::runemarch::HealAbility> healAbility;
    std::unique_ptr<::runemarch::ResurrectionAbility> resurrectionAbility;
    std::unique_ptr<::runemarch::SpellBlockAbility> spellBlockAbility;
    std::unique_ptr<::runemarch::SummoningAbility> summoningAbility;
    std::unique_ptr<::runemarch::TransformationAbility> transformationAbility;
    int32_t level = 0;
    GameSetting::RarityType rarityType = GameSetting::RarityType::R1;
    bool completeMove = false;

    CardBase() = default;
    // A template copy: the records are rebuilt by SetCard, so only the plain values are copied.
    CardBase(const CardBase& o);

    // --- accessors ---
    GameSetting::GroupTypes GroupTypes() const { return groupTypes; }
    ::runemarch::CardData* CardData() const { return cardData; }
    ::runemarch::CardController* Cntrl() const;
    ::runemarch::CardFXController* FX() const;
    ::runemarch::CardUIController* UI() const;
    ::runemarch::CardTapController* Tap() const;
    const std::string& CardName() const { return cardName; }
    const std::string& CardImage() const { return cardImage; }
    GameSetting::CardTypes CardType() const { return cardType; }
    GameSetting::AttackTypes AttackType() const { return attackType; }
    GameSetting::AttackPattern AttackPattern() const { return attackPattern; }
    int32_t AttackTargetCount() const { return attackTargetCount; }
    int32_t Strength() const { return strength; }
    // -1: no limit.
    int32_t MaxResurrectionCount() const { return maxResurrectionCount; }
    bool PoisonResistance() const { return poisonResistance; }
    bool FreezeResistance() const { return freezeResistance; }
    bool FireResistance() const { return fireResistance; }
    bool LightningResistance() const { return lightningResistance; }
    const std::vector<::runemarch::PassiveAbility*>& PassiveAbility() const { return passiveAbility; }
    ::runemarch::BuffAbility* BuffAbility() const { return buffAbility.get(); }
    ::runemarch::DebuffAbility* DebuffAbility() const { return debuffAbility.get(); }
    ::runemarch::EffectAbility* EffectAbility() const { return effectAbility.get(); }
    ::runemarch::HealAbility* HealAbility() const { return healAbility.get(); }
    ::runemarch::ResurrectionAbility* ResurrectionAbility() const { return resurrectionAbility.get(); }
    ::runemarch::SpellBlockAbility* SpellBlockAbility() const { return spellBlockAbility.get(); }
    ::runemarch::SummoningAbility* SummoningAbility() const { return summoningAbility.get(); }
    ::runemarch::TransformationAbility* TransformationAbility() const { return transformationAbility.get(); }
    int32_t Level() const { return level; }
    GameSetting::RarityType RarityType() const { return rarityType; }
    // False while the card is busy (dealt, attacking, attacked, dying, transforming).
    bool CompleteMove() const { return completeMove; }
    void SetCompleteMove(bool value) { completeMove = value; }

    // The table slot of the card's own element: its effect record's DamageTypes + 1, or 0.
    int32_t ElementSlot() const;
    // The card's element as an ability damage filter (Poison 2 .. Lightning 5), or Default.
    GameSetting::AbilityDamageTypes ElementFilter() const;

    // --- operations ---
    // Busy; stores the definition, level, rarity and side.
    void SetCardData(::runemarch::CardData* definition, int32_t cardLevel, GameSetting::RarityType rarity,
                     GameSetting::GroupTypes group);
    // Another definition only (a transformation): level, rarity and side stay.
    void SetCardData(::runemarch::CardData* definition);
    // Derives everything else from the stored values.
    void SetCard();
    // Rebuilds the eight records and the ability icons from passiveAbility.
    void SetAbilities();
    // State: hp = strength; hpTarget = strength when it is 0 or less; resurrection count 0.
    void SetHP();
    // Shows hpTarget and the buff colour (White 0, Green above, Red below).
    void UpdateHP();

    // The icon name of an ability kind as the view shows it.
    static std::string IconName(::runemarch::PassiveAbility::Abilities kind);
    // The own-resurrection icon: "Resurrection_Self".
    static std::string SelfResurrectionIcon();

    static void DeclareFields(platform::ui::Fields<CardBase>& f);
};

}  // namespace runemarch
