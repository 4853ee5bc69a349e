/*
 * Picks an attacker and a target for the computer and passes them to the AttackController. Attack
 * runs the whole sequence, while GetCard only makes the two choices and leaves them in the fields.
 * The attacker must be chosen first, because GetAttackCard sets mass and GetTargetCard reads it on
 * Hard. Both choices work on filtered copies of the field's lists, so shuffling and sorting do not
 * reorder the field itself.
 */
#include "battle/AIController.h"

#include <algorithm>

#include "app/AppManager.h"
#include "battle/AttackController.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "data/RandomExtensions.h"

namespace runemarch {

using AP = GameSetting::AttackPattern;
using CT = GameSetting::CardTypes;

namespace {
Ref<AIController>& Live() {
    static Ref<AIController> live;
    return live;
}

// Without an AppManager the easier, random behaviour applies.
bool Hard() {
    const AppManager* shell = AppManager::Instance();
    return shell && shell->HardMode() == AppManager::Difficult::Hard;
}

// A card without a controller counts as 0 HP, and the next two helpers treat it as neither frozen
// nor dead.
int32_t Hp(const Ref<CardBase>& r) { return r->Cntrl() ? r->Cntrl()->hpTarget : 0; }
bool Frozen(const Ref<CardBase>& r) { return r->Cntrl() && r->Cntrl()->frost; }
bool Dead(const Ref<CardBase>& r) { return r->Cntrl() && r->Cntrl()->dead; }

// Live cards only, order kept.
CardList LiveCards(const CardList& list) {
    CardList out;
    for (const Ref<CardBase>& r : list)
        if (r) out.push_back(r);
    return out;
}

// The player's cards that the hard opponent prefers to hit: those whose abilities help their side.
bool Valuable(const Ref<CardBase>& r) {
    // Reviving only itself does not make a card valuable here; it then needs another ability or a
    // non-default attack pattern.
    const ResurrectionAbility* res = r->ResurrectionAbility();
    if (res && res->Target() != GameSetting::AbilityTargetTypes::Self) return true;
    return r->SummoningAbility() || r->HealAbility() || r->AttackPattern() != AP::Default;
}
}  // namespace

AIController* AIController::instance() { return Live().get(); }
void AIController::ResetStatics() { Live().reset(); }
void AIController::Awake() { Live() = this; }
void AIController::OnDestroy() {
    if (Live().get() == this) Live().reset();
}
void AIController::DeclareFields(platform::ui::Fields<AIController>&) {}

bool AIController::Attack() {
    GetAttackCard();
    GetTargetCard();
    AttackController* attack = AttackController::instance();
    if (!attackCard || !targetCard || !attack) {
        attackCard.reset();
        targetCard.reset();
        return false;
    }
    // The damage left from the previous attack is zeroed before StartAttack, and the choices are
    // cleared afterwards so that no card is kept between moves.
    attack->attackCard = attackCard;
    attack->targetCard = targetCard;
    attack->attackCardDamage = 0;
    attack->targetCardDamage = 0;
    attack->StartAttack();
    attackCard.reset();
    targetCard.reset();
    return true;
}

void AIController::GetCard() {
    GetAttackCard();
    GetTargetCard();
}

void AIController::GetAttackCard() {
    attackCard.reset();
    mass = false;
    FieldController* field = FieldController::instance();
    if (!field) return;
    const CardList living = LiveCards(field->GetCardsIsAlive(true, GameSetting::GroupTypes::Enemy));
    if (living.empty()) return;
    CardList candidates;
    for (const Ref<CardBase>& r : living) {
        // The boss test below uses the size of living, not of candidates. A boss beside one frozen
        // card therefore leaves no candidate, and the computer passes.
        if (Frozen(r)) continue;
        // A boss attacks only when it stands alone (frozen companions count).
        if (living.size() > 1 && r->CardType() == CT::Boss) continue;
        candidates.push_back(r);
    }
    if (candidates.empty()) return;
    if (!Hard()) {
        RandomExtensions::ShuffleList(candidates);
        attackCard = candidates.front();
        return;
    }
    if (candidates.size() == 1) {
        attackCard = candidates.front();
        return;
    }
    // Weakest first: the loop takes the lowest-HP card with a multi-hit pattern, and without one
    // back() gives the highest HP. With HP 3 (Default), 5 (Cross) and 9 (Default) the choice is 5;
    // if the 5 were Default too, it would be 9.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<CardBase>& a, const Ref<CardBase>& b) { return Hp(a) < Hp(b); });
    for (const Ref<CardBase>& r : candidates) {
        const AP p = r->AttackPattern();
        if (p == AP::Cross || p == AP::LineHorizontal || p == AP::Random || p == AP::All) {
            attackCard = r;
            mass = true;
            return;
        }
    }
    attackCard = candidates.back();
}

void AIController::GetTargetCard() {
    targetCard.reset();
    FieldController* field = FieldController::instance();
    if (!field) return;
    const CardList* side = field->GetCards(GameSetting::GroupTypes::Friend);
    if (!side) return;
    // This list comes from GetCards and not from the alive query, so it can hold the dead cards
    // that the loop below looks for.
    CardList list = LiveCards(*side);
    if (list.empty()) return;
    if (list.size() == 1) {
        targetCard = list.front();
        return;
    }
    // The hero is spared while anything else of the player's stands; a field of heroes only
    // keeps them, so the computer still has a target.
    CardList others;
    for (const Ref<CardBase>& r : list)
        if (r->CardType() != CT::Hero) others.push_back(r);
    if (!others.empty()) list = std::move(others);

    // Walking backwards makes the last dead card in the list win when there are several.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (Dead(*it)) {
            targetCard = *it;
            return;
        }
    }
    if (!Hard()) {
        RandomExtensions::ShuffleList(list);
        targetCard = list.front();
        return;
    }
    // A multi-hit attacker aims at the lowest HP.
    if (mass) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Ref<CardBase>& a, const Ref<CardBase>& b) { return Hp(a) < Hp(b); });
        targetCard = list.front();
        return;
    }
    // A single-target attacker takes the valuable card with the most HP, or simply the most HP if
    // none is valuable. With a plain card at 8 and healers at 6 and 4, the target is the healer at
    // 6.
    std::stable_sort(list.begin(), list.end(),
                     [](const Ref<CardBase>& a, const Ref<CardBase>& b) { return Hp(a) > Hp(b); });
    for (const Ref<CardBase>& r : list) {
        if (Valuable(r)) {
            targetCard = r;
            return;
        }
    }
    targetCard = list.front();
}

}  // namespace runemarch
