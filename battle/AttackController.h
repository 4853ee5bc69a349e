#pragma once
// AttackController: resolves one card attack. It remembers the attacker and the primary target
// (chosen by the player's taps or by the computer), builds the set of cards the attack hits from
// the attacker's pattern, plays the melee lunge or the ranged projectile, and at the moment of
// impact applies, in this order: the attacker's attack buff; for melee only, the defender's
// effect on the attacker and the counter-attack with the defender's HP taken when the attack
// started; the attacker's own HP and death; the defender's defence buff; then the hit on every
// card of the set (the primary target at once, the others by a splash projectile one flight
// later), each with the attacker's HP taken when the attack started, and the kill analytics.
//
// The turn loop sets GameController::AttackAnimation true around StartAttack; the attack sets it
// false when the attacker is back in its slot; the loop then waits until no card is busy and
// calls FinishAttack. Flight time of every lunge and projectile of one attack: the square root
// of the distance between the attacker's and the primary target's slots, divided by 15, seconds.
//
// The live instance is set when the component wakes and reads empty once it is destroyed.
// Everything after StartAttack runs in tween completions; each one checks its cards again, so
// a card destroyed meanwhile is simply skipped.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/GameSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class CardBase;

class AttackController : public platform::engine::Component {
    RM_COMPONENT(AttackController, "AttackController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static AttackController* instance();

    // Fields, in declared order.
    Ref<CardBase> attackCard;
    Ref<CardBase> targetCard;
    std::vector<Ref<CardBase>> cacheCards;   // heroes and bosses left out of the target set
    std::vector<Ref<CardBase>> targetCards;  // the cards the running attack hits, in set order
    int32_t attackCardDamage = 0;            // attacker's HP at the start: the damage of every hit
    int32_t targetCardDamage = 0;            // primary target's HP at the start: the counter damage
    platform::tween::Tween attackScale;
    platform::tween::Tween attackMove;

    AttackController() = default;
    AttackController(const AttackController&) = default;

    void SetAttackCard(CardBase* card);
    void SetTargetCard(CardBase* card);
    // The player's selection: a friend becomes the attacker (veils up); an enemy becomes the
    // target when an attacker is chosen, which starts the player's move (veils lifted).
    void CheckAvailableTargetsToAttack(CardBase* card);
    // No attacker, no target, every veil lifted.
    void ResetAvailableTargets();
    // Builds the target set and starts the melee or ranged attack. Nothing without both cards.
    void StartAttack();
    void FinishAttack();

    // The steps of one attack.
    void DefaultAttack();
    void RangeAttack();
    void DamagePhaseAttack();
    void DamagePhaseSplashAttack(CardBase* card);
    void SplashRangeAttack(CardBase* startCard, CardBase* finishCard, CardBase* attackingCard);
    // A new projectile for the card: arrows for a ranged card, waves otherwise; index 5 for an
    // attack self-buff, else its element + 1, else 0. Null when the template is missing.
    GameObject* CreateArrow(CardBase* card);
    void PlayDamageFX(CardBase* striking, CardBase* struck);
    // Square root of the attacker-to-target slot distance / 15 / part, in seconds.
    float AttackTime(int32_t part) const;
    void isCardDead(CardBase* card);
    void isCardKill(CardBase* attacker, CardBase* target);

    // Index into the projectile lists and the hit effect for a striking card (shared rule).
    static int32_t ProjectileIndex(CardBase* card);
    // The flight time between two slot positions (world units), divided by part.
    static float FlightTime(platform::engine::Vec3 from, platform::engine::Vec3 to, int32_t part);

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<AttackController>& f);

private:
    void EndAnimation(uint64_t serial);
    void Wait(float seconds, std::function<void()> then);
    // The splash flight of the running attack, fixed when it starts.
    float flightTime_ = 0;
    // Counts attacks, so a finished attack's late tween cannot end a newer attack's animation.
    uint64_t attackSerial_ = 0;
};

}  // namespace runemarch
