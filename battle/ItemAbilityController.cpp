/*
 * Turns an armed item and a tapped card into a paid, resolved spell. SetCard leads to
 * StartAbility, which spends the use, blocks input and branches by item type. An attack picks its
 * targets, sends one projectile to each and resolves each hit on arrival, while WaitAttack polls
 * the field, asks for the end check and has the enemy side refilled. A defence item applies its
 * parts at once and WaitDefence only closes the cast. Item, card, target lists, flight time and
 * spell definition are shared by these steps, so one cast has to end before the next begins; the
 * anti-tap panel keeps input shut meanwhile.
 */
#include "battle/ItemAbilityController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/SoundManager.h"
#include "battle/AttackController.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "battle/ParticlePlay.h"
#include "data/ItemData.h"
#include "data/RandomExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Effects.h"

namespace runemarch {

using platform::engine::Engine;
using platform::engine::WaitForSeconds;
using platform::engine::WaitUntil;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;
using TT = GameSetting::TargetTypes;

namespace {
// The reference lives inside a function, so it is built on first use and does not depend on the
// order in which statics of different source files are initialised.
Ref<ItemAbilityController>& Live() {
    static Ref<ItemAbilityController> live;
    return live;
}

void SetAntiTap(bool on) {
    if (GameObject* panel = GameAssetsManager::AntiTapPanel()) panel->SetActive(on);
}

ParticlePlay* ParticlesOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* p = o->GetComponent<ParticlePlay>()) return p;
    return o->GetComponentInChildren<ParticlePlay>(true);
}

// Where a card stands: its slot position, or where it is when it has no view.
Vec3 SlotOf(CardBase* card) { return card->UI() ? card->UI()->PosDefault() : card->transform().position(); }

// Null entries are passed over, and without a field nothing counts as busy, so the polling loop in
// WaitAttack cannot hang on a missing field.
bool AnyBusy() {
    FieldController* f = FieldController::instance();
    if (!f) return false;
    for (const Ref<CardBase>& r : f->GetCardsByCompleteMove(GT::All, true))
        if (r) return true;
    return false;
}

// The living friend cards, in field order.
CardList LivingFriends() {
    FieldController* f = FieldController::instance();
    return f ? f->GetCardsIsAlive(true, GT::Friend) : CardList{};
}

// True also guarantees a controller, which is why the callers below use Cntrl() without testing it
// again.
bool Living(CardBase* card) { return card && card->Cntrl() && !card->Cntrl()->dead; }
}  // namespace

ItemAbilityController* ItemAbilityController::instance() { return Live().get(); }
void ItemAbilityController::ResetStatics() { Live().reset(); }

void ItemAbilityController::Awake() { Live() = this; }

void ItemAbilityController::OnDestroy() {
    if (waitAttack.IsRunning()) StopCoroutine(waitAttack);
    if (waitDefence.IsRunning()) StopCoroutine(waitDefence);
    // Cleared only while it still points here: if another controller has woken since and taken the
    // place, destroying this one must not unregister it.
    if (Live().get() == this) Live().reset();
}

void ItemAbilityController::DeclareFields(platform::ui::Fields<ItemAbilityController>&) {}

// Dropping the card keeps a target chosen for an earlier item from being used with the new one. It
// also fixes the order of calls: item first, then card, because SetCard casts immediately.
void ItemAbilityController::SetItem(ItemBase* value) {
    item = value;
    card.reset();
}

void ItemAbilityController::SetCard(CardBase* value) {
    card = value;
    StartAbility();
}

// ---------------------------------------------------------------------------------------------
// The cast

void ItemAbilityController::StartAbility() {
    ItemBase* armed = item.get();
    CardBase* target = card.get();
    if (!armed || !target) return;
    ItemController* bar = ItemController::instance();
    // A use that cannot be paid casts nothing: the item is disarmed instead.
    if (!bar || !bar->SpendItem()) {
        armed->Unhighlight();
        if (bar) bar->ResetAvailableTargets();
        item.reset();
        card.reset();
        return;
    }
    // Reached only once the use is paid. From here the panel stays on until Finish, so each path
    // that lets the battle go on has to end there.
    bar->spellActive = false;
    SetAntiTap(true);
    if (BattleTrace::Enabled())
        BattleTrace::Record(BattleTrace::Attack, "item " + armed->itemName + " -> " + target->CardName());
    if (armed->ItemType() == GameSetting::ItemTypes::Defence) {
        // The effects come before the closing routine in both branches: by the time the routine is
        // started, a defence item has been applied in full and an attack has marked its targets
        // and launched its projectiles.
        StartDefence();
        AbilityControlDefence();
    } else {
        StartAttack();
        AbilityControlAttack();
    }
    armed->Unhighlight();
    bar->ActiveTargets();
}

void ItemAbilityController::AbilityControlAttack() { waitAttack = StartCoroutine(WaitAttack()); }
void ItemAbilityController::AbilityControlDefence() { waitDefence = StartCoroutine(WaitDefence()); }

void ItemAbilityController::Finish() {
    item.reset();
    card.reset();
    SetAntiTap(false);
}

// ---------------------------------------------------------------------------------------------
// Attack items

void ItemAbilityController::StartAttack() {
    cacheCards.clear();
    targetCards.clear();
    ItemBase* armed = item.get();
    CardBase* target = card.get();
    FieldController* field = FieldController::instance();
    const ItemAttack* a = armed ? armed->ItemAttack() : nullptr;
    // Stored before the checks, so a cast without an attack definition leaves null here instead of
    // the previous spell's. The early return launches nothing, but StartAbility still starts
    // WaitAttack, which gives input back.
    casting_ = a;
    if (!a || !target || !field) return;

    const CardList list = field->GetCardsByAttackPattern(a->AttackPattern(), target);
    // Counts the non-null entries, repeats included; it does not test whether a card is alive.
    // With three units and one boss, 1 < 4 drops the boss; with a lone boss, 1 < 1 is false and
    // the boss is hit.
    int32_t live = 0, bosses = 0;
    for (const Ref<CardBase>& r : list) {
        if (!r) continue;
        ++live;
        if (r->CardType() == CT::Boss) ++bosses;
    }
    const bool dropBosses = bosses > 0 && bosses < live;
    for (const Ref<CardBase>& r : list) {
        CardBase* c = r.get();
        if (!c) continue;
        // Compares by card, so one that the pattern lists twice gets a single projectile and a
        // single hit. Bosses left out are kept in cacheCards.
        const auto same = [c](const Ref<CardBase>& o) { return o.get() == c; };
        if (dropBosses && c->CardType() == CT::Boss) {
            if (std::none_of(cacheCards.begin(), cacheCards.end(), same)) cacheCards.push_back(r);
            continue;
        }
        if (std::none_of(targetCards.begin(), targetCards.end(), same)) targetCards.push_back(r);
    }
    // A pattern that found nothing hits the tapped card alone.
    if (targetCards.empty() && live == 0) targetCards.push_back(card);

    if (a->AttackPattern() == GameSetting::AttackPattern::Random) {
        // A target count of 2 keeps 3 cards, so five candidates lose two. A negative count is
        // treated as 0 and keeps one.
        const size_t keep = static_cast<size_t>(std::max(a->AttackTargetCount(), 0)) + 1;
        const bool tappedIn = std::any_of(targetCards.begin(), targetCards.end(),
                                          [target](const Ref<CardBase>& o) { return o.get() == target; });
        // Never removes the tapped card; stops once only it is left (or nothing could go).
        while (targetCards.size() > keep) {
            if (tappedIn && targetCards.size() == 1) break;
            // Drawing the tapped card removes nothing and the loop draws again. It still ends:
            // more than keep means at least two cards, and since repeats were filtered out above,
            // one of them is not the tapped card.
            const int index = RandomExtensions::Next(static_cast<int>(targetCards.size()));
            if (targetCards[static_cast<size_t>(index)].get() != target)
                targetCards.erase(targetCards.begin() + index);
        }
    }

    // Worked out once, from the tapped card, and used for the whole set, so all projectiles land
    // together however far apart their targets stand.
    flightTime_ = AttackTime(1);
    // The loops walk a copy, so a change to targetCards made by anything they call cannot
    // invalidate the iteration. The flag is set on the whole set before the first projectile
    // leaves.
    const CardList set = targetCards;
    for (const Ref<CardBase>& r : set)
        if (CardBase* c = r.get()) c->SetCompleteMove(false);
    for (const Ref<CardBase>& r : set)
        if (CardBase* c = r.get()) AttackAnim(c);
}

float ItemAbilityController::AttackTime(int32_t part) const {
    ItemBase* armed = item.get();
    CardBase* target = card.get();
    if (!armed || !target) return 0.0f;
    // Uses the resting places of item and card, so a card caught in the middle of an animation
    // does not change the flight time.
    return AttackController::FlightTime(armed->PosDefault(), SlotOf(target), part);
}

int32_t ItemAbilityController::EffectIndex(const ItemBase* view) {
    const ItemAttack* a = view ? view->ItemAttack() : nullptr;
    if (!a || a->EffectPower() <= 0) return 0;
    // The same number picks the prefab in Arrows() and, cast to FXType, the hit effect, so both
    // have to keep the order of the damage types: a type of value 2 means entry 3 in each.
    return static_cast<int32_t>(a->DamageType()) + 1;
}

GameObject* ItemAbilityController::CreateArrow() {
    const auto& list = GameAssetsManager::Arrows();
    const size_t index = static_cast<size_t>(EffectIndex(item.get()));
    // Null is a valid answer here: AttackAnim then delivers the hit after a plain wait.
    if (index >= list.size() || !list[index]) return nullptr;
    // World-space effects, like the cards' own projectiles: under the field's object.
    GameObject* parent = FieldController::instance() ? FieldController::instance()->gameObject() : nullptr;
    return Engine::Current().Instantiate(*list[index], parent);
}

void ItemAbilityController::AttackAnim(CardBase* target) {
    ItemBase* armed = item.get();
    if (!armed || !target) return;
    const Vec3 from = armed->transform().position();
    const Vec3 d = from - target->transform().position();
    // The angle is 0 for a target straight above the item: d is (0, -4), atan2 gives 180 degrees,
    // and 180 - 180 = 0. For a target up and to the right, d is (-3, -3), atan2 gives -135 and the
    // result is 315, a turn of 45 degrees clockwise.
    const float angle = 180.0f - std::atan2(d.x, d.y) * 180.0f / std::numbers::pi_v<float>;
    // Called before the projectile is made, because the projectile copies the item's sorting order
    // as it stands after this call.
    armed->SetOrderFrontLow();
    GameObject* arrow = CreateArrow();
    if (arrow) {
        if (auto* group = arrow->GetComponent<platform::ui::SortingGroup>()) group->sortingOrder = armed->SortingOrder();
        arrow->transform().SetPosition(from);
        arrow->transform().localEulerAngles = Vec3{0, 0, angle};
    }
    armed->PlayFX();
    // The flight outlasts this call, so the callback holds references it can test instead of raw
    // pointers; item, target or controller may be gone on arrival.
    Ref<ItemAbilityController> self(this);
    Ref<ItemBase> source(armed);
    Ref<CardBase> hit(target);
    Ref<GameObject> shot(arrow);
    auto arrived = [self, source, hit, shot] {
        if (!self) return;
        if (CardBase* c = hit.get()) self->DamagePhaseAttack(c);
        SoundManager::PlaySounds("Range_attack", 1.0f, 1.0f);
        if (GameObject* o = shot.get()) {
            if (ParticlePlay* p = ParticlesOf(o)) p->StopAll();
            // The particles are stopped first and the object goes half a second later, which
            // leaves those already emitted time to fade.
            Engine::Current().Destroy(o, 0.5f);
        }
        // Tested afresh, since the damage phase above may have changed what the reference points
        // to. If the item is gone, EffectIndex gets null and the plain effect 0 is played.
        if (CardBase* c = hit.get()) {
            if (CardFXController* fx = c->FX())
                fx->PlayFX(static_cast<CardFXController::FXType>(EffectIndex(source.get())));
        }
        if (ItemBase* s = source.get()) s->DisableOrder();
    };
    if (!arrow) {
        Wait(flightTime_, arrived);
        return;
    }
    if (ParticlePlay* p = ParticlesOf(arrow)) p->PlayAll();
    // The end point is read at launch; the projectile does not follow a card that moves during the
    // flight.
    tw::Move(arrow->transform(), target->transform().position(), flightTime_).SetEase(Ease::Linear).OnComplete(arrived);
}

void ItemAbilityController::PlayDamageFX(CardBase* target) {
    if (!target || !target->FX()) return;
    target->FX()->PlayFX(static_cast<CardFXController::FXType>(EffectIndex(item.get())));
}

void ItemAbilityController::DamagePhaseAttack(CardBase* target) {
    CardController* c = target ? target->Cntrl() : nullptr;
    if (!c) return;
    // The definition of the spell under way (configuration data: it outlives the item view).
    const ItemAttack* a = casting_;
    if (!a) return;
    // The element goes on before the damage is counted, so the dead test sees the state before
    // this hit. The death check closes the method, once the damage has gone through CalculationHP.
    if (a->EffectPower() > 0 && !c->dead) c->SetEffect(a->EffectPower(), a->EffectMoves(), a->DamageType());
    GameController::CameraShake(GameController::CameraShakeMode::Small);
    c->SetDamage(a->Damage());
    if (BattleTrace::Enabled())
        BattleTrace::Record(BattleTrace::Hit, "item hits " + target->CardName() + " " + std::to_string(a->Damage()));
    c->CalculationHP();
    target->UpdateHP();
    c->CalculationIsDead();
}

// A plain wait of scaled seconds on a tween linked to this controller (no projectile to fly).
void ItemAbilityController::Wait(float seconds, std::function<void()> then) {
    // The tween reads and writes this value after Wait has returned, so both lambdas share
    // ownership of it; a captured local would dangle. Only the elapsed time matters, not the
    // number.
    auto clock = std::make_shared<float>(0.0f);
    Tween::To<float>([clock] { return *clock; }, [clock](float v) { *clock = v; }, 1.0f, seconds)
        .SetEase(Ease::Linear)
        .SetLink(gameObject())
        .OnComplete(std::move(then));
}

platform::engine::Routine ItemAbilityController::WaitAttack() {
    co_await WaitForSeconds(GameController::cycleTime);
    while (AnyBusy()) co_await WaitForSeconds(GameController::cycleTime);
    co_await WaitForSeconds(GameController::pauseTime);
    GameController* game = GameController::instance();
    // Without a battle controller there is no end check to wait for, so the cast closes here and
    // input is not left blocked.
    if (!game) {
        Finish();
        co_return;
    }
    game->StartWaitEndGame();
    // Depends on StartWaitEndGame having put the static back to 0; a 1 left by an earlier check
    // would end this wait at once.
    co_await WaitUntil([] { return GameController::isContinue != 0; });
    // The battle is over: input stays blocked and the result popup takes over.
    if (GameController::isContinue == 2) co_return;
    Ref<GameController> g(game);
    // Raised before the dealing starts, because the wait below ends when the flag drops. Raised
    // afterwards, it could overwrite a finished deal and hold the cast forever. A controller that
    // disappears meanwhile also ends the wait.
    g->SetIsWaiting(true);
    if (FieldController* f = FieldController::instance()) f->GiveEnemiesCards(GameController::pauseTime);
    g->StartGiveCards(GT::Enemy);
    co_await WaitUntil([g] { return !g || !g->IsWaiting(); });
    co_await WaitForSeconds(GameController::pauseTime);
    Finish();
}

// ---------------------------------------------------------------------------------------------
// Defence items

void ItemAbilityController::StartDefence() {
    cacheCards.clear();
    targetCards.clear();
    ItemBase* armed = item.get();
    CardBase* target = card.get();
    const ItemDefence* d = armed ? armed->ItemDefence() : nullptr;
    // Nothing is applied without a defence definition, yet WaitDefence is still started by
    // StartAbility and closes the cast.
    if (!d) return;
    armed->PlayFX();
    // The tapped card, or every living friend: each part by its own target field.
    const auto targets = [target](TT type) {
        if (type == TT::All) return LivingFriends();
        return target ? CardList{Ref<CardBase>(target)} : CardList{};
    };
    if (d->HealValue() > 0)
        for (const Ref<CardBase>& r : targets(d->HealTarget()))
            if (CardBase* c = r.get(); c && c->Cntrl()) c->Cntrl()->Heal(d->HealValue());
    // A buff needs both a value and a duration: 5 for 0 moves is skipped entirely.
    if (d->BuffValue() > 0 && d->BuffMoves() > 0)
        for (const Ref<CardBase>& r : targets(d->BuffTarget()))
            if (CardBase* c = r.get(); Living(c)) {
                c->Cntrl()->UpdateSpellBuff(d->BuffValue(), d->BuffMoves());
                c->Cntrl()->UpdateBuff();
            }
    // The flags are independent, so one item can lift several elements; the targets are looked up
    // only if at least one flag is set.
    if (d->RemovePoison() || d->RemoveFrost() || d->RemoveFire() || d->RemoveLightning())
        for (const Ref<CardBase>& r : targets(d->RemoveTarget())) {
            CardController* c = r ? r->Cntrl() : nullptr;
            if (!c) continue;
            if (d->RemovePoison()) c->RemovePoisonEffect();
            if (d->RemoveFrost()) c->RemoveFrostEffect();
            if (d->RemoveFire()) c->RemoveFireEffect();
            if (d->RemoveLightning()) c->RemoveLightningEffect();
        }
    // Immortality and immunity, on living cards only.
    const auto protect = [&](int32_t moves, TT type, void (CardController::*apply)(int32_t)) {
        if (moves <= 0) return;
        for (const Ref<CardBase>& r : targets(type))
            if (CardBase* c = r.get(); Living(c)) {
                (c->Cntrl()->*apply)(moves);
                if (CardFXController* fx = c->FX()) fx->PlayFX(CardFXController::FXType::Boost);
            }
    };
    protect(d->ImmortalMoves(), d->ImmortalTarget(), &CardController::SetImmortal);
    protect(d->ImmunityMoves(), d->ImmunityTarget(), &CardController::SetImmunity);
    // Records the tapped card alone, even when some part of the item reached every living friend.
    if (target) targetCards.push_back(card);
}

platform::engine::Routine ItemAbilityController::WaitDefence() {
    // Nothing is left to resolve here; the pause just keeps the panel up for one polling step
    // after the tap.
    co_await WaitForSeconds(GameController::cycleTime);
    Finish();
}

}  // namespace runemarch
