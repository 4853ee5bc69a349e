/*
 * Resolves one card's attack on another, from choosing the pair to the last hit and the return of
 * the attacker. The pair comes from taps or from the two setters; StartAttack then fixes both
 * damage values, the set of struck cards and the flight time, and hands over to a melee lunge or a
 * ranged shot. Both meet in DamagePhaseAttack, which hits the primary target at once and sends a
 * splash projectile to each of the others. The later steps run in tween callbacks that read the
 * shared attackCard, targetCard and damage members, so the pair must stay set until the impact.
 * attackSerial_ ties each callback that ends the animation to the attack that started it.
 */
#include "battle/AttackController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/AnalyticsManager.h"
#include "app/SoundManager.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/ItemController.h"
#include "battle/ParticlePlay.h"
#include "data/RandomExtensions.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Effects.h"

namespace runemarch {

using platform::engine::Engine;
using platform::engine::Vec3;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
using IT = GameSetting::InflictTypes;
using ATT = GameSetting::AbilityTargetTypes;

namespace {
// The holder is a function-local static, so it is built on first use whatever order other static
// objects start in.
Ref<AttackController>& Live() {
    static Ref<AttackController> live;
    return live;
}

// A buff on the card's own attacks: target Self, inflict type Attack.
bool HasAttackSelfBuff(const CardBase* card) {
    const BuffAbility* b = card->BuffAbility();
    return b && b->TargetType() == ATT::Self && b->InflictType() == IT::Attack;
}
bool HasDefenceSelfBuff(const CardBase* card) {
    const BuffAbility* b = card->BuffAbility();
    return b && b->TargetType() == ATT::Self && b->InflictType() == IT::Defense;
}

// A card without a controller counts as not dead, so the two analytics methods below pass over it.
bool IsDead(CardBase* card) { return card->Cntrl() && card->Cntrl()->dead; }

// Gives "F:" plus the name for a Friend card, "E:" plus the name for any other side, and "-" for
// no card.
std::string TraceName(const CardBase* card) {
    if (!card) return "-";
    return std::string(card->GroupTypes() == GameSetting::GroupTypes::Friend ? "F:" : "E:") + card->CardName();
}

// Angle of a projectile flying from `from` to `to`, about the screen's normal, in degrees.
float ProjectileAngle(Vec3 from, Vec3 to) {
    // The angle is 0 for a target straight above and 270 for one straight to the right. For a
    // flight from (0,0) to (5,0), d is (-5,0), atan2 gives -90 degrees, and 180 + 90 = 270. Depth
    // is ignored.
    const Vec3 d = from - to;
    const float a = std::atan2(d.x, d.y);
    return 180.0f - a * 180.0f / std::numbers::pi_v<float>;
}

// Looks on the object itself before its children, so a projectile may carry its particles at
// either level; null means there is nothing to play or stop.
ParticlePlay* ParticlesOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* p = o->GetComponent<ParticlePlay>()) return p;
    return o->GetComponentInChildren<ParticlePlay>(true);
}

// The HP recalculation that follows every hit: HP, its display, then grave or removal.
void Recalculate(CardBase* card) {
    CardController* c = card->Cntrl();
    if (!c) return;
    c->CalculationHP();
    card->UpdateHP();
    c->CalculationIsDead();
}
}  // namespace

AttackController* AttackController::instance() { return Live().get(); }
void AttackController::ResetStatics() { Live().reset(); }

void AttackController::Awake() { Live() = this; }

// The live instance reads empty once destroyed: a scene reload never reaches the last battle's
// controller through a dangling instance.
void AttackController::OnDestroy() {
    // The tweens go first, while the controller they call back into is still whole.
    attackScale.Kill();
    attackMove.Kill();
    // Clears the holder only while it still names this object: if a newer controller has already
    // run Awake, its registration must survive the end of the older one.
    if (Live().get() == this) Live().reset();
}

void AttackController::DeclareFields(platform::ui::Fields<AttackController>&) {}

// The damage stays 0 until StartAttack reads it from the card's controller, so no value from an
// earlier attacker is carried over.
void AttackController::SetAttackCard(CardBase* card) {
    attackCard = card;
    attackCardDamage = 0;
}

void AttackController::SetTargetCard(CardBase* card) {
    targetCard = card;
    targetCardDamage = 0;
}

// Handles a tap in two stages. A Friend card becomes the attacker, and a second Friend tap simply
// replaces it; a tap on another side's card then completes the pair and starts the moves. Without
// a chosen attacker, a tap on an opposing card has no effect.
void AttackController::CheckAvailableTargetsToAttack(CardBase* card) {
    if (!card) return;
    // While a move runs its attacker and target belong to it: a stray tap changes nothing.
    GameController* game = GameController::instance();
    if ((game && game->MoveRunning()) || ItemController::SpellActive()) return;
    FieldController* field = FieldController::instance();
    if (card->GroupTypes() == GameSetting::GroupTypes::Friend) {
        attackCard = card;
        if (field) {
            // Bosses stay selectable when LastCardsBosses reports true; otherwise they are
            // switched off for this choice.
            if (!field->LastCardsBosses()) field->SetBossEnemiesInactive();
            field->SetUnhighlightFriendsInactive();
        }
        ItemController::SetAllInactive();
        return;
    }
    if (attackCard) targetCard = card;
    if (!attackCard || !targetCard) return;
    if (CardUIController* ui = attackCard->UI()) ui->Unhighlight();
    if (game) game->StartMoves();
    // Undoes the restrictions set when the attacker was picked, so that nothing stays inactive
    // once the pair is complete.
    if (field) {
        field->SetAllEnemiesActive();
        field->SetAllFriendsActive();
    }
    ItemController::SetAllActive();
}

// Cancels the choice and makes cards and items active again. FinishAttack drops the same pair but
// leaves their active state alone.
void AttackController::ResetAvailableTargets() {
    attackCard.reset();
    targetCard.reset();
    if (FieldController* field = FieldController::instance()) {
        field->SetAllEnemiesActive();
        field->SetAllFriendsActive();
    }
    ItemController::SetAllActive();
}

void AttackController::FinishAttack() {
    attackCard.reset();
    targetCard.reset();
}

// Time grows with the square root of the distance, so far targets are reached at a higher average
// speed: distance 9 takes 3 / 15 = 0.2 seconds, distance 36 only 0.4. part divides the result, and
// 0 is read as 1 to avoid dividing by zero.
float AttackController::FlightTime(Vec3 from, Vec3 to, int32_t part) {
    if (part == 0) part = 1;
    return std::sqrt(Vec3::Distance(from, to)) / 15.0f / static_cast<float>(part);
}

// Measures between the cards' default positions, not their current ones, so a card caught in
// motion does not change the timing. The result is 0 when either card or its view is gone.
float AttackController::AttackTime(int32_t part) const {
    CardBase* a = attackCard.get();
    CardBase* t = targetCard.get();
    if (!a || !t || !a->UI() || !t->UI()) return 0.0f;
    return FlightTime(a->UI()->PosDefault(), t->UI()->PosDefault(), part);
}

// One number selects the arrow, the wave and the hit effect, so those lists and
// CardFXController::FXType must keep the same order. An attack buff on the card itself takes
// precedence over its effect ability, and 0 stands for a card with neither.
int32_t AttackController::ProjectileIndex(CardBase* card) {
    if (!card) return 0;
    if (HasAttackSelfBuff(card)) return 5;
    if (const EffectAbility* e = card->EffectAbility()) return static_cast<int32_t>(e->DamageTypes()) + 1;
    return 0;
}

void AttackController::StartAttack() {
    CardBase* attacker = attackCard.get();
    CardBase* target = targetCard.get();
    FieldController* field = FieldController::instance();
    if (!attacker || !target || !field || !attacker->Cntrl() || !target->Cntrl()) {
        // Nothing to resolve: the turn loop must not wait for an animation that never runs.
        if (GameController* game = GameController::instance()) game->SetAttackAnimation(false);
        return;
    }
    // Must rise before DefaultAttack or RangeAttack kills the running tweens. A kill callback left
    // from attack 4 then finds the serial at 5, and EndAnimation ignores it instead of ending the
    // new attack's animation.
    ++attackSerial_;
    cacheCards.clear();
    targetCards.clear();
    // Both values are taken before any blow lands, which makes the exchange simultaneous. With an
    // attacker at 8 and a defender at 5, the blow is worth 8 and the counter 5, even though the
    // counter is applied first.
    attackCardDamage = attacker->Cntrl()->hpTarget;
    targetCardDamage = target->Cntrl()->hpTarget;

    CardList list = field->GetCardsByAttackPattern(attacker, target);
    // Counts come first because the exclusion below depends on the whole list. One boss among
    // three live cards (1 < 3) goes to cacheCards and is spared, while a boss found alone (1 < 1
    // is false) remains a target.
    int32_t live = 0, bosses = 0, heroes = 0;
    for (const Ref<CardBase>& r : list) {
        CardBase* c = r.get();
        if (!c) continue;
        ++live;
        if (c->CardType() == GameSetting::CardTypes::Boss) ++bosses;
        if (c->CardType() == GameSetting::CardTypes::Hero) ++heroes;
    }
    // Heroes and bosses are left out unless the pattern found nothing else.
    for (const Ref<CardBase>& r : list) {
        CardBase* c = r.get();
        if (!c) continue;
        if (bosses > 0 && bosses < live && c->CardType() == GameSetting::CardTypes::Boss) cacheCards.push_back(r);
        if (heroes > 0 && heroes < live && c->CardType() == GameSetting::CardTypes::Hero) cacheCards.push_back(r);
    }
    // Keeps the pattern's order and drops repeats, so no card is hit twice by one attack.
    for (const Ref<CardBase>& r : list) {
        CardBase* c = r.get();
        if (!c) continue;
        const auto same = [c](const Ref<CardBase>& o) { return o.get() == c; };
        if (std::any_of(cacheCards.begin(), cacheCards.end(), same)) continue;
        if (std::any_of(targetCards.begin(), targetCards.end(), same)) continue;
        targetCards.push_back(r);
    }

    if (attacker->AttackPattern() == GameSetting::AttackPattern::Random) {
        // Keeps the primary target plus AttackTargetCount others, with a negative count read as 0.
        // A count of 2 on a set of six removes three cards at random and leaves three.
        const size_t keep = static_cast<size_t>(std::max(attacker->AttackTargetCount(), 0)) + 1;
        // Stops at the kept count, on an empty set, and when only the primary target is left.
        while (targetCards.size() > keep) {
            if (targetCards.empty()) break;
            if (targetCards.size() == 1 && targetCards[0].get() == target) break;
            // A draw that lands on the primary target removes nothing and the loop draws again, so
            // the chosen target always survives the thinning.
            const int index = RandomExtensions::Next(static_cast<int>(targetCards.size()));
            if (targetCards[static_cast<size_t>(index)].get() != target)
                targetCards.erase(targetCards.begin() + index);
        }
    }

    // Comes after the set is final, so cards spared by the filters or the random draw keep their
    // flag untouched.
    attacker->SetCompleteMove(false);
    for (const Ref<CardBase>& r : targetCards)
        if (CardBase* c = r.get()) c->SetCompleteMove(false);

    // Stored once because splash flights start at impact and must use the same duration as the
    // main flight, whatever has happened to the pair by then.
    flightTime_ = AttackTime(1);
    if (BattleTrace::Enabled()) {
        std::string line = TraceName(attacker) + " " + std::to_string(attackCardDamage) + " -> " + TraceName(target) +
                           " " + std::to_string(targetCardDamage) + " [";
        for (size_t i = 0; i < targetCards.size(); ++i) {
            if (i) line += ",";
            line += TraceName(targetCards[i].get());
        }
        BattleTrace::Record(BattleTrace::Attack, line + "]");
    }

    if (attacker->AttackType() == GameSetting::AttackTypes::Range) RangeAttack();
    else DefaultAttack();
}

// Ends the attack animation of this attack only: a later attack's tweens are not ours to end.
void AttackController::EndAnimation(uint64_t serial) {
    if (serial != attackSerial_) return;
    if (GameController* game = GameController::instance()) game->SetAttackAnimation(false);
}

// Moves the attacker onto the target, resolves the damage on arrival and sends it home over the
// same time. A missing view skips the movement but still runs the damage and ends the animation,
// so the turn loop is not left waiting.
void AttackController::DefaultAttack() {
    attackScale.Kill();
    attackMove.Kill();
    CardBase* attacker = attackCard.get();
    CardBase* target = targetCard.get();
    if (!attacker || !target || !attacker->UI() || !target->UI()) {
        // A card without its view cannot lunge: the hit lands at once.
        DamagePhaseAttack();
        EndAnimation(attackSerial_);
        return;
    }
    attacker->UI()->SetOrderFrontLow();
    const float flight = flightTime_;
    // A whole flight less a third of it: for a flight of 0.3 seconds the scaling lasts 0.2, so the
    // card has its final size before it arrives.
    const float twoThirds = AttackTime(1) - AttackTime(3);
    const uint64_t serial = attackSerial_;
    // The callbacks outlive this call, so they hold Refs and test them again: either card or the
    // controller may be destroyed during the flight.
    Ref<CardBase> a(attacker);
    Ref<CardBase> t(target);
    Ref<AttackController> self(this);
    attackScale = tw::Scale(attacker->transform(), target->UI()->ScaleDefault(), twoThirds);
    attackMove = tw::Move(attacker->transform(), target->UI()->PosDefault(), flight).OnComplete([self, a, t, flight,
                                                                                                  twoThirds, serial] {
        if (!self) return;
        self->DamagePhaseAttack();
        SoundManager::PlaySounds("Mellee_attack", 1.0f, 1.0f);
        if (a && t) self->PlayDamageFX(a.get(), t.get());
        // Fetched again after the damage phase, since the counter may have removed the attacker.
        // With no card left to bring home, the animation ends here.
        CardBase* back = a.get();
        if (!back || !back->UI()) {
            self->EndAnimation(serial);
            return;
        }
        self->attackScale = tw::Scale(back->transform(), back->UI()->ScaleDefault(), twoThirds);
        // The return also ends the animation when the attacker is removed on its way back.
        self->attackMove = tw::Move(back->transform(), back->UI()->PosDefault(), flight)
                               .OnComplete([self, a, serial] {
                                   // Takes back the front sorting order given by SetOrderFrontLow
                                   // at the start of the lunge.
                                   if (a && a->UI()) a->UI()->DisableOrder();
                                   if (self) self->EndAnimation(serial);
                               })
                               .OnKill([self, serial] {
                                   if (self) self->EndAnimation(serial);
                               });
    });
}

// Ranged cards use the arrow list and others the wave list, which serves only the splash of a
// melee attack. An index past the end or an empty entry gives null, and the callers then wait out
// the flight time instead.
GameObject* AttackController::CreateArrow(CardBase* card) {
    if (!card) return nullptr;
    const auto& list = card->AttackType() == GameSetting::AttackTypes::Range ? GameAssetsManager::Arrows()
                                                                               : GameAssetsManager::Waves();
    const size_t index = static_cast<size_t>(ProjectileIndex(card));
    if (index >= list.size() || !list[index]) return nullptr;
    // Projectiles are world-space effects: under the field's own object, like the summon bolides,
    // never inside the cards' canvas, which would draw them a hundred times too small.
    GameObject* parent = FieldController::instance() ? FieldController::instance()->gameObject() : nullptr;
    return Engine::Current().Instantiate(*list[index], parent);
}

// Plays in three stages: the attacker swells by a tenth for 0.1 seconds, the projectile flies, and
// after the impact the attacker shrinks back. With a flight of 0.2 seconds that is 0.1 + 0.2 +
// 0.05 + 0.1 = 0.45 seconds until the animation ends.
void AttackController::RangeAttack() {
    attackScale.Kill();
    CardBase* attacker = attackCard.get();
    CardBase* target = targetCard.get();
    if (!attacker || !target || !attacker->UI()) {
        DamagePhaseAttack();
        EndAnimation(attackSerial_);
        return;
    }
    attacker->UI()->SetOrderFrontLow();
    GameObject* arrow = CreateArrow(attacker);
    if (arrow) {
        if (auto* group = arrow->GetComponent<platform::ui::SortingGroup>())
            group->sortingOrder = attacker->UI()->SortingOrder();
        const Vec3 start = attacker->transform().position();
        arrow->transform().SetPosition(start);
        arrow->transform().localEulerAngles = Vec3{0, 0, ProjectileAngle(start, target->transform().position())};
    }
    const float flight = flightTime_;
    const uint64_t serial = attackSerial_;
    Ref<CardBase> a(attacker);
    Ref<CardBase> t(target);
    Ref<GameObject> shot(arrow);
    Ref<AttackController> self(this);
    const float base = attacker->UI()->ScaleDefault();
    attackScale = tw::Scale(attacker->transform(), base * 1.1f, 0.1f).OnComplete([self, a, t, shot, flight, serial] {
        if (!self) return;
        // Kept as one function because the hit must be the same whether a projectile arrives or a
        // plain wait runs out.
        auto impact = [self, a, t, shot, serial] {
            if (!self) return;
            self->DamagePhaseAttack();
            SoundManager::PlaySounds("Range_attack", 1.0f, 1.0f);
            if (GameObject* o = shot.get()) {
                if (ParticlePlay* p = ParticlesOf(o)) p->StopAll();
                // The delay leaves particles already in the air half a second to fade after
                // emission stops.
                Engine::Current().Destroy(o, 0.5f);
            }
            if (a && t) self->PlayDamageFX(a.get(), t.get());
            CardBase* back = a.get();
            if (!back || !back->UI()) {
                self->EndAnimation(serial);
                return;
            }
            self->attackScale = tw::Scale(back->transform(), back->UI()->ScaleDefault(), 0.1f)
                                    .SetDelay(0.05f)
                                    .OnComplete([self, a, serial] {
                                        if (a && a->UI()) a->UI()->DisableOrder();
                                        if (self) self->EndAnimation(serial);
                                    })
                                    .OnKill([self, serial] {
                                        if (self) self->EndAnimation(serial);
                                    });
        };
        GameObject* o = shot.get();
        CardBase* to = t.get();
        // If the target vanished during the swell, the projectile stays where it is for the flight
        // time, so the impact still comes at the expected moment.
        const Vec3 end = to ? to->transform().position() : (o ? o->transform().position() : Vec3{});
        if (o) {
            if (ParticlePlay* p = ParticlesOf(o)) p->PlayAll();
            tw::Move(o->transform(), end, flight).SetEase(Ease::Linear).OnComplete(impact);
        } else {
            self->Wait(flight, impact);
        }
    });
}

// A plain wait of scaled seconds on a tween linked to this controller (no projectile to fly).
void AttackController::Wait(float seconds, std::function<void()> then) {
    // The getter and setter share this value, which must outlive the call. The number itself is
    // unused: the tween serves only for its duration, and the link stops it with the controller's
    // object.
    auto clock = std::make_shared<float>(0.0f);
    Tween::To<float>([clock] { return *clock; }, [clock](float v) { *clock = v; }, 1.0f, seconds)
        .SetEase(Ease::Linear)
        .SetLink(gameObject())
        .OnComplete(std::move(then));
}

// Applies the blow in a fixed order. The defender answers before it is struck in step 5, so a
// defender killed by this attack still counters, and an attacker killed by the counter still deals
// its blow; two cards can therefore kill each other.
void AttackController::DamagePhaseAttack() {
    CardBase* attacker = attackCard.get();
    CardBase* target = targetCard.get();
    if (!attacker || !attacker->Cntrl()) return;
    CardController* ac = attacker->Cntrl();
    // 1. The attacker's attack buff (a Percent value counts as the same whole number).
    if (HasAttackSelfBuff(attacker) && !ac->lightning) {
        ac->UpdateSelfBuff(static_cast<int32_t>(attacker->BuffAbility()->BuffValue()));
        ac->UpdateBuff();
    }
    // 2. Melee only: the defender's effect, then its counter with the HP it had at the start.
    if (attacker->AttackType() != GameSetting::AttackTypes::Range && target && target->Cntrl()) {
        CardController* tc = target->Cntrl();
        // An effect limited to attacking is not given back in defence. Turns add up: an effect of
        // 2 turns with effectTurnsBuff at 1 lasts 3.
        if (const EffectAbility* e = target->EffectAbility(); e && !tc->dead && e->EffectTypes() != IT::Attack)
            ac->SetEffect(e->EffectDamage(), e->EffectTurns() + tc->effectTurnsBuff, e->DamageTypes());
        // Frost silences the counter but not the effect above, which tests only for death.
        if (!tc->dead && !tc->frost) {
            ac->SetDamage(targetCardDamage);
            PlayDamageFX(target, attacker);
            if (BattleTrace::Enabled())
                BattleTrace::Record(BattleTrace::Hit, TraceName(attacker) + " counter " + std::to_string(targetCardDamage));
        }
    }
    // 3. The attacker's own HP.
    Recalculate(attacker);
    // Has to follow Recalculate, so that it reads the death state after the counter has been
    // counted.
    isCardDead(attacker);
    // 4. The defender's defence buff, whatever the attack type.
    if (target && target->Cntrl() && HasDefenceSelfBuff(target) && !target->Cntrl()->lightning) {
        target->Cntrl()->UpdateSelfBuff(static_cast<int32_t>(target->BuffAbility()->BuffValue()));
        target->Cntrl()->UpdateBuff();
    }
    // 5. The primary target at once, the others by splash one flight later.
    const CardList set = targetCards;
    // Walks a copy, so a change to targetCards during a hit cannot upset the loop.
    for (const Ref<CardBase>& r : set) {
        CardBase* c = r.get();
        if (!c) continue;
        // The others are reached by projectiles that leave from the primary target. If that card
        // is gone there is no starting point, and they are struck at once.
        if (c == target) DamagePhaseSplashAttack(c);
        else if (target) SplashRangeAttack(target, c, attacker);
        else DamagePhaseSplashAttack(c);
    }
}

// Lands the attacker's blow on one card, primary or splash. When attackCard is empty the damage
// still applies, but no effect is given and no kill is logged.
void AttackController::DamagePhaseSplashAttack(CardBase* card) {
    if (!card || !card->Cntrl()) return;
    CardController* c = card->Cntrl();
    CardBase* attacker = attackCard.get();
    if (attacker) {
        // Mirrors the defender's rule: an effect limited to defence is not passed on by attacking.
        // It is set before the damage so that both are in place when Recalculate works out the HP.
        if (const EffectAbility* e = attacker->EffectAbility(); e && !c->dead && e->EffectTypes() != IT::Defense) {
            const int32_t bonus = attacker->Cntrl() ? attacker->Cntrl()->effectTurnsBuff : 0;
            c->SetEffect(e->EffectDamage(), e->EffectTurns() + bonus, e->DamageTypes());
        }
    }
    GameController::CameraShake(GameController::CameraShakeMode::Small);
    c->SetDamage(attackCardDamage);
    if (BattleTrace::Enabled())
        BattleTrace::Record(BattleTrace::Hit, TraceName(card) + " " + std::to_string(attackCardDamage));
    Recalculate(card);
    // The first call logs the loss of the struck card, the second credits the attacker; both do
    // nothing if the card survived.
    isCardDead(card);
    if (attacker) isCardKill(attacker, card);
}

// Flies from the primary target to another struck card with the attacker's own kind of projectile.
// The damage waits for arrival, and each flight holds its own Refs, so several can be under way
// together.
void AttackController::SplashRangeAttack(CardBase* startCard, CardBase* finishCard, CardBase* attackingCard) {
    if (!startCard || !finishCard) return;
    GameObject* arrow = CreateArrow(attackingCard);
    Ref<CardBase> finish(finishCard);
    Ref<CardBase> attacking(attackingCard);
    Ref<GameObject> shot(arrow);
    Ref<AttackController> self(this);
    auto arrived = [self, finish, attacking, shot] {
        if (!self) return;
        if (CardBase* f = finish.get()) self->DamagePhaseSplashAttack(f);
        if (GameObject* o = shot.get()) {
            if (ParticlePlay* p = ParticlesOf(o)) p->StopAll();
            Engine::Current().Destroy(o, 0.5f);
        }
        // Tested after the damage, because the hit may have removed the card that would show the
        // effect.
        if (finish && attacking) self->PlayDamageFX(attacking.get(), finish.get());
    };
    if (!arrow) {
        // Uses the same duration as a visible flight, so a missing projectile does not change when
        // the damage lands.
        Wait(flightTime_, arrived);
        return;
    }
    if (auto* group = arrow->GetComponent<platform::ui::SortingGroup>())
        group->sortingOrder = startCard->UI() ? startCard->UI()->SortingOrder() : 0;
    if (ParticlePlay* p = ParticlesOf(arrow)) p->PlayAll();
    const Vec3 start = startCard->transform().position();
    const Vec3 end = finishCard->transform().position();
    arrow->transform().SetPosition(start);
    arrow->transform().localEulerAngles = Vec3{0, 0, ProjectileAngle(start, end)};
    tw::Move(arrow->transform(), end, flightTime_).SetEase(Ease::Linear).OnComplete(arrived);
}

// The striking card decides which effect is shown and the struck card plays it, so a counter
// passes the defender first.
void AttackController::PlayDamageFX(CardBase* striking, CardBase* struck) {
    if (!striking || !struck || !struck->FX()) return;
    struck->FX()->PlayFX(static_cast<CardFXController::FXType>(ProjectileIndex(striking)));
}

void AttackController::isCardDead(CardBase* card) {
    if (!card || !IsDead(card)) return;
    AnalyticsManager::LogCardWasKilled(GameController::Stage(), card->CardName(), card->Level(), card->RarityType(),
                                       card->GroupTypes());
}

void AttackController::isCardKill(CardBase* attacker, CardBase* target) {
    if (!attacker || !target || !IsDead(target)) return;
    AnalyticsManager::LogCardKilledEnemy(GameController::Stage(), attacker->CardName(), attacker->Level(),
                                         attacker->RarityType(), attacker->GroupTypes());
}

}  // namespace runemarch
