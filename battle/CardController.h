#pragma once
// CardController: everything about one battle card that changes during the battle.
//
// HP identity: hpTarget = hp + buff + equalizer - damage, recomputed by CalculationHP; at 0 or
// less the card is dead. buff = targetBuff + selfBuff + spellBuff, minus effectDamage while
// burning. The equalizer keeps HP at exactly 1 after a buff change: a buff change never kills.
// The current HP (hpTarget) is also the damage the card deals.
//
// Elements: at most one of poison, frost, fire, lightning (stun) at a time; a new element clears
// the old one; re-inflicting the same one restarts it (never stacks).
//   poison     effectDamage at each own end of move
//   frost      HP text grey; no attack, strike back, heal or raise of others
//   fire       buff lowered by effectDamage (down to the HP floor of 1)
//   lightning  turnsCount stands still, periodic abilities skip, own resurrection unused, its
//              abilities leave the tables, icons hidden
//
// Spell protections: an immortal card keeps at least 1 HP, an immune card takes no element.
//
// Death (CalculationIsDead): the grave when CanResurrection(true) holds (dead, not busy, a
// countdown, or none for a hero), else removal 0.65 s later (busy until DestroyCard).
//
// Sequences (removal, transformation) belong to the card and stop with its object. A
// transformation into a missing definition is skipped: the card stays as it is, not busy, silent.
//
// The view components may be missing (bare cards of rule tests): view calls are then skipped.
#include <cstdint>

#include "battle/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class CardData;

class CardController final : public platform::engine::Component {
    RM_COMPONENT(CardController, "CardController")
public:
    using Routine = platform::engine::Routine;
    using RoutineHandle = platform::engine::RoutineHandle;

    // Removal delay after a death that does not go to the grave.
    static constexpr float kKillDelay = 0.65f;
    // Delay before a periodic transformation begins.
    static constexpr float kTransformationDelay = 0.1f;

    // Fields, in declared order.
    Ref<CardBase> card;
    int32_t hp = 0;
    int32_t hpTarget = 0;
    int32_t damage = 0;
    int32_t effectDamage = 0;
    int32_t effectTurns = 0;
    int32_t effectTurnsTarget = 0;
    int32_t buff = 0;
    int32_t selfBuff = 0;
    int32_t lastBuff = 0;
    int32_t targetBuff = 0;
    int32_t equalizer = 0;
    int32_t spellBuff = 0;
    int32_t spellBuffMoves = 0;
    int32_t effectTurnsBuff = 0;
    bool poison = false;
    bool frost = false;
    bool fire = false;
    bool lightning = false;
    bool dead = false;
    int32_t resurrectionTurns = 0;
    int32_t resurrectionCount = 0;
    bool isSummon = false;
    int32_t summonCount = 0;
    int32_t turns = 0;
    int32_t turnsCount = 0;
    RoutineHandle cardTransformationDelay;
    RoutineHandle cardDestroyDelay;
    // Spell protections from defence items: own ends of move left (0: none).
    int32_t immortalMoves = 0;
    int32_t immunityMoves = 0;

    CardController() = default;
    CardController(const CardController& o) : Component(o) {}

    // --- accessors ---
    // The card's entity on the same object (found when first asked).
    CardBase* Card();
    int32_t HPValue() const { return hpTarget; }
    bool isPoison() const { return poison; }
    bool isFrost() const { return frost; }
    bool isFire() const { return fire; }
    bool isLightning() const { return lightning; }
    bool isDead() const { return dead; }
    bool isHaveDamage() const { return damage > 0; }
    // Own moves counted for ability periods.
    int32_t Turns() const { return turnsCount; }
    int32_t EffectTurnsBuff() const { return effectTurnsBuff; }
    void SetSummon(bool value) { isSummon = value; }
    bool GetSummon() const { return isSummon; }
    GlobalSetting::TextColor TextColor() const;
    // hp = value; hpTarget = value when it is 0 or less; resurrectionCount = 0.
    void Set(int32_t value);

    // --- HP and buffs ---
    // damage += value; the damage bubble shows it.
    void SetDamage(int32_t value);
    void CalculationHP();
    void CalculationIsDead();
    void UpdateBuff();
    void SetBuff();
    void BuffNormalize();
    // Self buff growth, capped by the buff record's maxBuffValue (0 or less: no cap).
    void UpdateSelfBuff(int32_t value);
    // Replaces an earlier spell buff.
    void UpdateSpellBuff(int32_t value, int32_t moves);
    bool isThisBuff(int32_t value, int32_t moves) const;
    // Lowers damage (never below 0); nothing for a dead or undamaged card.
    void Heal(int32_t healPower);
    // Immortality: HP never falls below 1 (the damage beyond is not taken). Immunity: no element
    // takes hold. Each lasts `moves` own ends of move after the current one (a cast in the
    // player's move protects through the computer's next attack); a longer running one stays.
    void SetImmortal(int32_t moves);
    void SetImmunity(int32_t moves);
    bool isImmortal() const { return immortalMoves > 0; }
    bool isImmune() const { return immunityMoves > 0; }

    // --- elements ---
    // Ignored for turns <= 0, a type that is no element, or a resistance.
    void SetEffect(int32_t dmg, int32_t turnCount, DamageTypes damageType);
    void SetEffectData(int32_t dmg, int32_t turnCount, DamageTypes damageType);
    void EffectClear();
    void RemovePoisonEffect();
    void RemoveFrostEffect();
    void RemoveFireEffect();
    void RemoveLightningEffect();

    // --- moves ---
    // The card's own end of move: grave countdown, counters, effect tick, periodic abilities.
    void EndMove();
    // Layout-mode display rule for the last hero or boss.
    void EndMoveUpdate();
    // The own-resurrection icon follows CanResurrection(false).
    void UpdateIcons();

    // --- death and rise ---
    // With resurrect false it only answers; with true it takes the resurrection.
    bool CanResurrection(bool resurrect);
    // The grave.
    void Dead();
    void Resurrect(bool fx);
    // Busy and dead; DestroyCard after `delay` scaled seconds.
    void Kill(float delay);
    void DestroyCard();
    // Effect Transform, then the new definition after `delay` seconds and one fixed step.
    void Transformation(CardData* cardData, float delay);
    // Resets the battle state; full keeps resurrectionCount, turns and turnsCount.
    void ResetField(bool full);

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<CardController>& f);

private:
    Routine CardDestroyDelay(float delay);
    Routine CardTransformationDelay(CardData* cardData, float delay);
    void PlayFX(int32_t fxType);
    void RemoveElement(bool& flag);
};

}  // namespace runemarch
