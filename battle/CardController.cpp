/*
 * Keeps the changing side of one battle card: damage, buffs and element effects become a current
 * HP, from which death, the grave, a rise or removal follow. Most setters change only their own
 * term; CalculationHP joins the terms and may set dead, then CalculationIsDead picks grave or
 * removal, so callers need that order. EndMove is the card's clock and drives countdowns, effect
 * ticks and periodic abilities. Buff totals come from the shared ability engine and are compared
 * with the last total, so that only a real change is shown. Removal and transformation wait in
 * coroutines whose handles guard against doubles.
 */
#include "battle/CardController.h"

#include <algorithm>
#include <string>

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "battle/AbilitiesController.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardFXController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "data/CardData.h"
#include "data/Numeric.h"
#include "platform/engine/Engine.h"

namespace runemarch {
namespace {

using FXType = CardFXController::FXType;
using Abilities = PassiveAbility::Abilities;

// ceiling(value / 100 x base) in single precision.
int32_t PercentOf(float value, int32_t base) {
    // Rounds up, so 25 percent of 10 is 2.5 and gives 3, and 5 percent of 10 still gives 1.
    const float share = value / 100.0f;
    return CeilToInt(share * static_cast<float>(base));
}

// The value a buff record gives: a Percent share of `base`, or the value truncated toward zero.
int32_t RecordValue(const BuffAbility& b, int32_t base) {
    // With base 10, a Percent record of 25 gives 3, while a flat record of 3.7 gives 3 whatever
    // the base.
    return b.BuffValueTypes() == GameSetting::ValueTypes::Percent ? PercentOf(b.BuffValue(), base)
                                                                  : TruncToInt(b.BuffValue());
}

// Null counts as neither. The stun and the resurrection icon code use this to leave the icons of
// heroes and bosses alone.
bool IsHeroOrBoss(const CardBase* c) {
    return c && (c->CardType() == GameSetting::CardTypes::Hero || c->CardType() == GameSetting::CardTypes::Boss);
}

}  // namespace

void CardController::Awake() { Card(); }

void CardController::OnDestroy() {
    // The engine stops this component's sequences with it; forget the handles.
    cardTransformationDelay = {};
    cardDestroyDelay = {};
}

// Looked up again as long as nothing was found, and null when the object has no CardBase; that is
// why callers test the result.
CardBase* CardController::Card() {
    if (!card) card = GetComponent<CardBase>();
    return card.get();
}

// Follows the buff total alone. A card at buff -4 that the equalizer holds at 1 HP is still Red.
GlobalSetting::TextColor CardController::TextColor() const {
    if (buff > 0) return GlobalSetting::TextColor::Green;
    if (buff < 0) return GlobalSetting::TextColor::Red;
    return GlobalSetting::TextColor::White;
}

// A positive hpTarget survives until the next CalculationHP; damage and the buff terms are not
// touched.
void CardController::Set(int32_t value) {
    hp = value;
    if (hpTarget <= 0) hpTarget = value;
    resurrectionCount = 0;
}

void CardController::PlayFX(int32_t fxType) {
    if (CardBase* c = Card())
        if (CardFXController* f = c->FX()) f->PlayFX(static_cast<FXType>(fxType));
}

// ------------------------------------------------------------------ HP and buffs

void CardController::SetDamage(int32_t value) {
    // Only adds up. HP, the shown number and death follow when the caller runs CalculationHP,
    // UpdateHP and CalculationIsDead, as EndMove does.
    damage += value;
    if (CardBase* c = Card())
        if (CardUIController* u = c->UI()) u->DamageBubble(value);
}

// A dead card's numbers stay frozen here until ResetField clears dead. This method only marks a
// death; the grave or the removal is left to CalculationIsDead.
void CardController::CalculationHP() {
    if (dead) return;
    hpTarget = hp + buff + equalizer - damage;
    // With hp 10, buff 2 and damage 15 the result is -3; damage is cut back to 11 and HP becomes
    // 1. The excess is forgotten, so it does not strike later when the protection ends.
    if (hpTarget <= 0 && immortalMoves > 0) {
        // Immortal: the damage that would kill is not taken.
        damage = std::max(hp + buff + equalizer - 1, 0);
        hpTarget = hp + buff + equalizer - damage;
    }
    if (hpTarget <= 0) dead = true;
    else if (CardBase* c = Card()) c->SetCompleteMove(true);
    // The burn is part of buff, so it is brought up to date here. UpdateBuff may call back into
    // this method, but its comparison with lastBuff ends the loop.
    if (fire) UpdateBuff();
}

// Run this once per death. CanResurrection(true) spends a rise, and a second call during a
// countdown would be refused, zero the countdown and lead to Kill.
void CardController::CalculationIsDead() {
    if (!dead) return;
    if (CanResurrection(true)) Dead();
    else Kill(kKillDelay);
}

void CardController::UpdateBuff() {
    SetBuff();
    buff = targetBuff + selfBuff + spellBuff;
    if (fire) buff -= effectDamage;
    // Besides saving work, this keeps sound and effect from repeating on every recalculation.
    if (buff == lastBuff) return;
    // The correction belonged to the previous total; a new one is worked out below only if it is
    // still needed.
    equalizer = 0;
    if (buff > lastBuff) {
        PlayFX(static_cast<int32_t>(FXType::Boost));
        SoundManager::PlaySounds("Buff", 1.0f, 1.0f);
    } else {
        PlayFX(static_cast<int32_t>(FXType::Deboost));
        SoundManager::PlaySounds("Debuff", 1.0f, 1.0f);
    }
    // Must be stored before CalculationHP: on a burning card that method calls UpdateBuff again,
    // and an old lastBuff here would make the two call each other without end. For the floor
    // below, take hp 10, damage 8 and buff -4: the sum is -2, the equalizer becomes 3, and HP is
    // 10 - 4 + 3 - 8 = 1.
    lastBuff = buff;
    // A buff change never kills: the equalizer holds HP at exactly 1.
    if (hp + buff - damage <= 0) equalizer = damage + 1 - buff - hp;
    CalculationHP();
    if (CardBase* c = Card()) c->UpdateHP();
}

void CardController::SetBuff() {
    // Cleared first, so a card without an entity or an ability engine ends with no table buff
    // instead of an old one.
    targetBuff = 0;
    effectTurnsBuff = 0;
    CardBase* c = Card();
    AbilitiesController* engine = AbilitiesController::instance();
    // Without the ability engine no table holds anything, the card's own share included.
    if (!c || !engine) return;
    const GroupTypes g = c->GroupTypes();
    const AttackTypes a = c->AttackType();
    const int32_t h = hp;
    const int32_t k = c->ElementSlot();

    // The base is hp, not the current HP, so earlier damage does not shrink a percentage. Each
    // share is rounded up by itself: with hp 10, a buff of 25 and a debuff of 24 percent give 3 -
    // 3 = 0, not the 1 that a net 1 percent would give.
    targetBuff = engine->Buff(g, a, k) + PercentOf(engine->BuffPct(g, a, k), h) - engine->Debuff(g, a, k) -
                 PercentOf(engine->DebuffPct(g, a, k), h);
    effectTurnsBuff = engine->BuffTurns(g, a, k) - engine->DebuffTurns(g, a, k);
    // Synergies are asked for by card instead of by attack type and element slot, and add to the
    // same total.
    targetBuff += engine->SynergyBuff(g, c) + PercentOf(engine->SynergyBuffPct(g, c), h) -
                  engine->SynergyDebuff(g, c) - PercentOf(engine->SynergyDebuffPct(g, c), h);

    // The card's own Allies buff went into its side's tables; it takes it out again here (on every
    // recalculation while not stunned, whatever the period).
    const BuffAbility* b = c->BuffAbility();
    // A stunned card's abilities are out of the tables, so taking its share out again would
    // subtract something that was never added.
    if (!b || b->TargetType() != GameSetting::AbilityTargetTypes::Allies || lightning) return;
    // A list of card names replaces the attack and element filters: when it is not empty they are
    // not consulted.
    if (!b->CardBuffID().empty()) {
        for (const std::string& name : b->CardBuffID())
            if (name == c->CardName()) BuffNormalize();
        return;
    }
    if (AbilitiesController::PassesFilters(c, b->AttackType(), b->DamageType())) BuffNormalize();
}

void CardController::BuffNormalize() {
    CardBase* c = Card();
    if (!c || !c->BuffAbility()) return;
    // Uses hp as its base, as the table shares in SetBuff do; the periodic self buff in EndMove
    // uses hpTarget instead.
    targetBuff -= RecordValue(*c->BuffAbility(), hp);
}

void CardController::UpdateSelfBuff(int32_t value) {
    CardBase* c = Card();
    if (!c || !c->BuffAbility()) return;
    const float cap = c->BuffAbility()->MaxBuffValue();
    if (cap <= 0.0f) {
        selfBuff += value;
        return;
    }
    // With a cap of 5, a self buff of 4 and a value of 3, the sum of 7 is cut to 5. The new amount
    // reaches HP only at the next UpdateBuff.
    if (cap > static_cast<float>(selfBuff)) selfBuff += value;
    if (static_cast<float>(selfBuff) > cap) selfBuff = TruncToInt(cap);
}

// Takes effect at the next UpdateBuff. With moves at 0 EndMove has nothing to count down, so the
// value stays until it is replaced or ResetField runs.
void CardController::UpdateSpellBuff(int32_t value, int32_t moves) {
    spellBuff = value;
    spellBuffMoves = moves;
}

// Compares the moves left, not the original length, so a match ends once EndMove has counted one
// off.
bool CardController::isThisBuff(int32_t value, int32_t moves) const {
    return spellBuff == value && spellBuffMoves == moves;
}

void CardController::SetImmortal(int32_t moves) {
    // The extra one pays for the end of the current move: a value of 1 stores 2, drops to 1 at
    // this EndMove and still protects until the next.
    if (moves > 0) immortalMoves = std::max(immortalMoves, moves + 1);
}

void CardController::SetImmunity(int32_t moves) {
    if (moves > 0) immunityMoves = std::max(immunityMoves, moves + 1);
}

void CardController::Heal(int32_t healPower) {
    if (dead || damage <= 0) return;
    // Healing removes damage instead of raising hp, so a heal of 8 on damage 5 leaves 0 and the
    // rest is lost.
    damage = std::max(damage - healPower, 0);
    CalculationHP();
    if (CardBase* c = Card()) c->UpdateHP();
    PlayFX(static_cast<int32_t>(FXType::Boost));
}

// ------------------------------------------------------------------ elements

void CardController::SetEffect(int32_t dmg, int32_t turnCount, DamageTypes damageType) {
    // Blocks new elements only; one that is already running keeps ticking.
    if (immunityMoves > 0) return;
    if (turnCount <= 0 || !EnumFromValue<DamageTypes>(static_cast<int32_t>(damageType))) return;
    CardBase* c = Card();
    if (!c) return;
    // Points at the member flag of the chosen element, so the code below can test and set it
    // without knowing which one it is.
    bool* flag = nullptr;
    bool resists = false;
    switch (damageType) {
        case DamageTypes::Poison: flag = &poison; resists = c->PoisonResistance(); break;
        case DamageTypes::Frost: flag = &frost; resists = c->FreezeResistance(); break;
        case DamageTypes::Fire: flag = &fire; resists = c->FireResistance(); break;
        case DamageTypes::Lightning: flag = &lightning; resists = c->LightningResistance(); break;
    }
    if (!flag || resists) return;

    SoundManager::PlaySounds(EnumToString(damageType), damageType == DamageTypes::Lightning ? 0.5f : 1.0f, 1.0f);
    CardUIController* view = c->UI();
    if (!*flag) {
        // Must come before the flag is set, because it clears all four. For the same element this
        // block is skipped, and only damage and turns are restarted below.
        EffectClear();
        *flag = true;
        // A first stun hides the card's icons, all but an own resurrection it could still use.
        if (damageType == DamageTypes::Lightning && !IsHeroOrBoss(c) && view)
            view->HideButIcon(CanResurrection(false) ? CardBase::SelfResurrectionIcon() : std::string(), false);
    }
    // Frost and lightning store 0 damage whatever was passed, so their tick in EndMove adds
    // nothing. The grey text has to follow EffectClear, which restores the normal colour.
    switch (damageType) {
        case DamageTypes::Poison: SetEffectData(dmg, turnCount, damageType); break;
        case DamageTypes::Frost:
            SetEffectData(0, turnCount, damageType);
            if (view) view->UpdateHPTextColorGrey();
            break;
        case DamageTypes::Fire: SetEffectData(dmg, turnCount, damageType); break;
        case DamageTypes::Lightning: SetEffectData(0, turnCount, damageType); break;
    }
}

void CardController::SetEffectData(int32_t dmg, int32_t turnCount, DamageTypes damageType) {
    effectDamage = dmg;
    // effectTurns keeps the full length while effectTurnsTarget counts down; their ratio drives
    // the effect image. A length of 3 shows 2/3 after the first tick.
    effectTurns = turnCount;
    effectTurnsTarget = turnCount;
    if (CardBase* c = Card())
        if (CardFXController* f = c->FX()) f->SetEffectImage(damageType);
}

void CardController::EffectClear() {
    CardBase* c = Card();
    CardUIController* view = c ? c->UI() : nullptr;
    if (view) {
        view->UpdateHPTextColorNormal();
        // Reads the stun flag before it is cleared below; otherwise the icons hidden by the stun
        // would stay hidden.
        if (lightning) view->ShowButIcon(std::string());
    }
    effectDamage = effectTurns = effectTurnsTarget = 0;
    poison = frost = fire = lightning = false;
}

// Does nothing when this element is not the active one, so curing poison cannot wipe the turns of
// a burn. After a removed burn, buff keeps the deduction until the next UpdateBuff.
void CardController::RemoveElement(bool& flag) {
    if (!flag) return;
    flag = false;
    effectDamage = effectTurns = effectTurnsTarget = 0;
    if (CardBase* c = Card())
        if (CardFXController* f = c->FX()) f->UpdateEffect(0.0f, 0.5f);
}

void CardController::RemovePoisonEffect() { RemoveElement(poison); }

void CardController::RemoveFrostEffect() {
    // Remembered because RemoveElement clears the flag; without it the text colour would be reset
    // on cards that were not frozen.
    const bool was = frost;
    RemoveElement(frost);
    if (was)
        if (CardBase* c = Card())
            if (CardUIController* u = c->UI()) u->UpdateHPTextColorNormal();
}

void CardController::RemoveFireEffect() { RemoveElement(fire); }

void CardController::RemoveLightningEffect() {
    const bool was = lightning;
    RemoveElement(lightning);
    if (was)
        if (CardBase* c = Card())
            if (CardUIController* u = c->UI()) u->ShowButIcon(std::string());
}

// ------------------------------------------------------------------ moves

void CardController::EndMove() {
    CardBase* c = Card();
    if (!c) return;
    // 1. The grave's countdown.
    if (dead) {
        // A hero lies in the grave with 0 here, so this countdown never raises it.
        if (resurrectionTurns > 0) {
            --resurrectionTurns;
            if (resurrectionTurns == 0) Resurrect(true);
        }
        return;
    }
    // 2-3. Counters; a stun holds the ability clock.
    ++turns;
    // Counted before the effect tick: a protection that falls from 1 to 0 here no longer saves the
    // card from the poison damage below.
    if (immortalMoves > 0) --immortalMoves;
    if (immunityMoves > 0) --immunityMoves;
    if (spellBuffMoves > 0) {
        --spellBuffMoves;
        if (spellBuffMoves == 0) spellBuff = 0;
    }
    // ResetField(true) keeps this count, so ability periods run on through a rise or a
    // transformation.
    if (!lightning) ++turnsCount;

    // 4. Effect tick.
    if (effectTurnsTarget > 0) {
        --effectTurnsTarget;
        if (CardFXController* f = c->FX())
            f->UpdateEffect(effectTurns > 0 ? static_cast<float>(effectTurnsTarget) / static_cast<float>(effectTurns) : 0.0f,
                            0.5f);
        // Fire is left out because its effectDamage already lowers buff; adding it as damage too
        // would charge it twice.
        if (!fire) SetDamage(effectDamage);
        CalculationHP();
        c->UpdateHP();
        CalculationIsDead();
        if (dead) return;
        // Reached only by a card that survived the tick, so an effect of 3 turns ticks three times
        // and is cleared at the third.
        if (effectTurnsTarget <= 0) EffectClear();
    }

    // 5. Periodic abilities, unless stunned or before the first counted move.
    if (turnsCount == 0 || lightning) return;

    // 6. Self buff (of the current HP for a Percent value).
    if (const BuffAbility* b = c->BuffAbility())
        if (b->TargetType() == GameSetting::AbilityTargetTypes::Self && b->InflictType() == GameSetting::InflictTypes::Default &&
            turnsCount % AbilityPeriod(b->Turns()) == 0)
            UpdateSelfBuff(RecordValue(*b, hpTarget));

    // 7. Summoning.
    if (const SummoningAbility* s = c->SummoningAbility())
        if (turnsCount % AbilityPeriod(s->SummonTurns()) == 0 && summonCount < s->SummonCount()) {
            SoundManager::PlaySounds("Summoning_ingame", 0.5f, 1.0f);
            // Counts even when there is no field to place the card on. ResetField sets it back to
            // 0, so a risen or transformed card may summon its full number again.
            ++summonCount;
            PlayFX(static_cast<int32_t>(FXType::Summoning));
            if (FieldController* field = FieldController::instance()) {
                const Vec3 p = c->gameObject()->transform().position();
                field->SummoningCard(s->SummonCard(), c->Level(), c->RarityType(), Vec2{p.x, p.y}, c->GroupTypes());
            }
            if (summonCount == s->SummonCount())
                if (CardUIController* u = c->UI()) u->HideIcon(CardBase::IconName(Abilities::Summoning), true);
        }

    // 8. Transformation (a missing target definition is skipped: not busy, silent).
    if (const TransformationAbility* t = c->TransformationAbility())
        if (t->TransformationCard() && turnsCount % AbilityPeriod(t->TransformationTurns()) == 0) {
            SoundManager::PlaySounds("Transformation", 0.5f, 1.0f);
            // Stays busy until the coroutine has applied the new form.
            c->SetCompleteMove(false);
            Transformation(t->TransformationCard(), kTransformationDelay);
        }
}

void CardController::EndMoveUpdate() {
    CardBase* c = Card();
    FieldController* field = FieldController::instance();
    if (!c || !field) return;
    const int32_t mode = AppManager::mode;
    if (mode != 2 && mode != 3) return;
    const bool lastBoss = c->CardType() == GameSetting::CardTypes::Boss && c->GroupTypes() == GroupTypes::Enemy &&
                          field->LastCardsBosses();
    const bool lastHero = c->CardType() == GameSetting::CardTypes::Hero && c->GroupTypes() == GroupTypes::Friend &&
                          field->LastCardsHero();
    if (!lastBoss && !lastHero) return;
    CardUIController* u = c->UI();
    if (!u) return;
    if (mode == 3) u->DisableHeroHP();
    else u->EnableBoss();
}

void CardController::UpdateIcons() {
    CardBase* c = Card();
    if (!c || IsHeroOrBoss(c)) return;
    CardUIController* u = c->UI();
    // Passes false so that looking at the icon does not use up a rise.
    const bool can = CanResurrection(false);
    if (!u) return;
    if (can) u->AddIcon(CardBase::SelfResurrectionIcon(), true);
    else u->HideIcon(CardBase::SelfResurrectionIcon(), true);
}

// ------------------------------------------------------------------ death and rise

bool CardController::CanResurrection(bool resurrect) {
    CardBase* c = Card();
    if (!c) return false;
    ResurrectionAbility* own = c->ResurrectionAbility();
    // 1. A boss whose resurrection serves others never rises, not even by its allies.
    if (c->CardType() == GameSetting::CardTypes::Boss && own && own->Target() != GameSetting::AbilityTargetTypes::Self)
        return false;
    // 2. A hero always goes to the grave; only the revive raises it.
    if (c->CardType() == GameSetting::CardTypes::Hero) {
        // The zero keeps EndMove from raising the hero by itself.
        if (resurrect) {
            resurrectionTurns = 0;
            ++resurrectionCount;
        }
        return true;
    }
    // 3. Not already counting down, and rises left.
    if (resurrectionTurns == 0 && (c->MaxResurrectionCount() == -1 || resurrectionCount < c->MaxResurrectionCount())) {
        if (own && own->CardResurrectionID().empty() &&
            (own->Target() == GameSetting::AbilityTargetTypes::Self || own->Target() == GameSetting::AbilityTargetTypes::All) &&
            (own->ResurrectionCount() == -1 || own->ResurrectionCount() > 0) && !lightning) {
            if (resurrect) {
                // The charge is taken from the record itself, and -1 stays as it is.
                // resurrectionCount is separate: it is checked against the card's overall maximum
                // and also grows when the ability engine grants the rise.
                if (own->ResurrectionCount() != -1) own->SetResurrectionCount(own->ResurrectionCount() - 1);
                ++resurrectionCount;
                resurrectionTurns = own->ResurrectionTurns();
            }
            return true;
        }
        // Also reached when the card's own resurrection is used up, stunned or meant for others;
        // the engine may then offer one.
        if (AbilitiesController* engine = AbilitiesController::instance()) {
            const ResurrectionData answer = engine->Resurrection(c, resurrect);
            if (answer.IsAvailable()) {
                if (resurrect) {
                    ++resurrectionCount;
                    resurrectionTurns = answer.Turns();
                }
                return true;
            }
        }
    }
    // 4.
    if (resurrect) resurrectionTurns = 0;
    return false;
}

void CardController::Dead() {
    CardBase* c = Card();
    if (!c) return;
    // A card in the grave is at rest, so it must not stay busy; dead itself remains set.
    c->SetCompleteMove(true);
    if (CardUIController* u = c->UI()) {
        u->HideHP();
        u->HideIcons();
    }
    if (CardFXController* f = c->FX()) {
        f->SetEffectImageDead();
        f->PlayFX(FXType::Grave);
    }
    SoundManager::PlaySounds("Grave", 1.0f, 1.0f);
}

void CardController::Resurrect(bool fx) {
    CardBase* c = Card();
    if (!c) return;
    // Has to come first, since CalculationHP leaves at once while dead is set. With damage and
    // buffs at 0 the card returns at its full hp.
    ResetField(fx);
    CalculationHP();
    c->UpdateHP();
    if (CardUIController* u = c->UI()) {
        u->ShowHP();
        u->ShowIcons();
        u->ShowButIcon(std::string());
    }
    CardFXController* f = c->FX();
    if (fx) {
        if (f) {
            f->UpdateEffect(0.0f, 0.5f);
            f->PlayFX(c->CardType() == GameSetting::CardTypes::Hero ? FXType::Revive : FXType::Grave);
        }
        SoundManager::PlaySounds("Card_ressurection", 1.0f, 1.0f);
    } else if (f) {
        f->ResetEffectUI();
    }
}

void CardController::ResetField(bool full) {
    resurrectionTurns = 0;
    damage = effectDamage = effectTurns = effectTurnsTarget = 0;
    buff = selfBuff = lastBuff = targetBuff = equalizer = 0;
    spellBuff = spellBuffMoves = effectTurnsBuff = 0;
    immortalMoves = immunityMoves = 0;
    poison = frost = fire = lightning = false;
    dead = false;
    summonCount = 0;
    // The counts survive a rise during battle, so the limit on rises still holds; a reset without
    // full starts them afresh.
    if (!full) resurrectionCount = turns = turnsCount = 0;
    if (CardBase* c = Card())
        if (CardUIController* u = c->UI()) u->UpdateHPTextColorNormal();
}

void CardController::Kill(float delay) {
    CardBase* c = Card();
    if (!c) return;
    c->SetCompleteMove(false);
    dead = true;
    // One removal per card: a second kill while the first waits changes nothing.
    if (cardDestroyDelay.IsRunning()) return;
    // A coroutine needs an active object, so an inactive card is removed at once.
    if (gameObject() && gameObject()->activeInHierarchy()) cardDestroyDelay = StartCoroutine(CardDestroyDelay(delay));
    else DestroyCard();
}

platform::engine::Routine CardController::CardDestroyDelay(float delay) {
    co_await platform::engine::WaitForSeconds(delay);
    cardDestroyDelay = {};
    DestroyCard();
}

void CardController::DestroyCard() {
    CardBase* c = Card();
    if (!c) return;
    BattleTrace::RecordWith(BattleTrace::Death, [c] { return c->CardName(); });
    GameController::CameraShake(GameController::CameraShakeMode::Default);
    // Gives the card's place free even for a bare card, since the view and effect steps below are
    // skipped on their own.
    if (FieldController* field = FieldController::instance()) field->CleanPosition(c, c->GroupTypes());
    if (CardUIController* u = c->UI()) u->Hide();
    if (CardFXController* f = c->FX()) f->PlayFX(FXType::Death);
    SoundManager::PlaySounds("Card_destroy", 1.0f, 1.0f);
}

void CardController::Transformation(CardData* cardData, float delay) {
    // A missing definition would leave a card without stats: it stays as it is.
    if (!cardData) return;
    PlayFX(static_cast<int32_t>(FXType::Transform));
    // The latest request wins: a transformation still waiting is dropped, so two forms are never
    // applied one after the other.
    if (cardTransformationDelay.IsRunning()) StopCoroutine(cardTransformationDelay);
    cardTransformationDelay = StartCoroutine(CardTransformationDelay(cardData, delay));
}

platform::engine::Routine CardController::CardTransformationDelay(CardData* cardData, float delay) {
    co_await platform::engine::WaitForSeconds(delay);
    if (CardBase* c = Card())
        if (CardUIController* u = c->UI()) u->DestroyAllIcon();
    // The old icons are gone one fixed step before SetCard builds the new ones.
    co_await platform::engine::WaitForFixedUpdate();
    cardTransformationDelay = {};
    CardBase* c = Card();
    // A card killed meanwhile is on its way off the field: it does not come back as the new form.
    if (!c || dead) co_return;
    // Set keeps a positive hpTarget, so without this zero the new form would start from the old
    // form's HP.
    hpTarget = 0;
    // Clears damage, buffs and elements of the old form before the new definition is applied.
    ResetField(true);
    c->SetCardData(cardData);
    c->SetCard();
    c->SetCompleteMove(true);
    BattleTrace::RecordWith(BattleTrace::Transform, [c] { return c->CardName(); });
}

void CardController::DeclareFields(platform::ui::Fields<CardController>&) {}

}  // namespace runemarch
