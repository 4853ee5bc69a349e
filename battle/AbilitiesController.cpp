/*
 * Totals the buffs and debuffs that each side's living cards give, answers queries about them,
 * applies heals and finds who can revive a card. BuffUpdate drives the totals: it wipes them,
 * recalculates them from the field and then has the cards read them through UpdateBuff. Tables are
 * kept by the side that gives the effect, so buffs are read from the card's own side and debuffs
 * from the opposite one. Abilities limited to named cards stay out of the tables; their sources go
 * into synergy lists that are evaluated per query. Heals and resurrections read the field afresh
 * on each call.
 */
#include "battle/AbilitiesController.h"

#include <algorithm>
#include <string>

#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "data/CardData.h"
#include "data/Numeric.h"

namespace runemarch {
namespace {

Ref<AbilitiesController>& Instance() {
    static Ref<AbilitiesController> instance;
    return instance;
}

CardList LivingCards(GroupTypes side) {
    // Without a field the list is empty, so the loops built on it do nothing.
    FieldController* field = FieldController::instance();
    return field ? field->GetCardsIsAlive(true, side) : CardList{};
}

// The slots an ability's damage filter selects: All every slot, else filter - 1.
template <class F>
void ForEachSlot(AbilityDamageTypes filter, F&& f) {
    if (filter == AbilityDamageTypes::All) {
        for (int32_t s = 0; s < 5; ++s) f(s);
        return;
    }
    // A filter with value 3 selects slot 2. A value that gives a slot outside 0 to 4 selects
    // nothing, which keeps the table writes in bounds.
    const int32_t s = static_cast<int32_t>(filter) - 1;
    if (s >= 0 && s < 5) f(s);
}

bool InRange(int32_t slot) { return slot >= 0 && slot < 5; }

// Either state keeps a card from healing or reviving others, whereas buffs and debuffs are held
// back by lightning alone.
bool FrozenOrStunned(CardBase* c) {
    CardController* s = c->Cntrl();
    return s && (s->isFrost() || s->isLightning());
}

bool NamesCard(const std::vector<CardData*>& list, const CardBase* card) {
    for (const CardData* d : list)
        if (d && d->CardName() == card->CardName()) return true;
    return false;
}

}  // namespace

AbilitiesController* AbilitiesController::instance() { return Instance().get(); }

void AbilitiesController::Awake() { Instance() = this; }

void AbilitiesController::OnDestroy() {
    // Only the registered instance clears the reference, so destroying an older controller leaves
    // its successor in place.
    if (Instance().get() == this) Instance().reset();
}

void AbilitiesController::ResetStatics() { Instance().reset(); }

bool AbilitiesController::PassesFilters(const CardBase* card, AbilityAttackTypes attackFilter,
                                        AbilityDamageTypes damageFilter) {
    if (!card) return false;
    // The filter's values lie one above those of the card's attack type, so a card type of value 0
    // matches the filter of value 1. Both filters must pass, and All passes on either of them.
    const bool attackOk = attackFilter == AbilityAttackTypes::All ||
                          static_cast<int32_t>(attackFilter) == static_cast<int32_t>(card->AttackType()) + 1;
    const bool damageOk = damageFilter == AbilityDamageTypes::All || damageFilter == card->ElementFilter();
    return attackOk && damageOk;
}

// ------------------------------------------------------------------ recalculation

void AbilitiesController::BuffUpdate(GroupTypes group) {
    // Other groups are turned away before the wipe, so their calls leave the current totals
    // untouched.
    if (group != GroupTypes::Friend && group != GroupTypes::Enemy && group != GroupTypes::All) return;
    BuffWipe(group);
    switch (group) {
        case GroupTypes::Enemy:
            CalculationEnemies();
            BuffUpdateTarget(GroupTypes::Enemy);
            break;
        case GroupTypes::Friend:
            CalculationFriends();
            BuffUpdateTarget(GroupTypes::Friend);
            break;
        case GroupTypes::All:
            // Both sides are calculated before any card is refreshed. A card's debuffs come from
            // the other side's tables, so refreshing the friends earlier would show them the enemy
            // tables just after the wipe.
            CalculationFriends();
            CalculationEnemies();
            BuffUpdateTarget(GroupTypes::Friend);
            BuffUpdateTarget(GroupTypes::Enemy);
            break;
    }
}

void AbilitiesController::BuffWipe(GroupTypes group) {
    if (group == GroupTypes::Friend || group == GroupTypes::All) BDWipeFriends();
    if (group == GroupTypes::Enemy || group == GroupTypes::All) BDWipeEnemies();
}

void AbilitiesController::BDWipeFriends() {
    // The calculations add to these tables, so without the wipe each update would count the same
    // abilities again. The synergy lists are emptied for the same reason.
    buffMeleeFriends = buffRangeFriends = IntTable{};
    buffTurnsMeleeFriends = buffTurnsRangeFriends = IntTable{};
    buffMeleeFriendsPct = buffRangeFriendsPct = PctTable{};
    synergyBuffFriendsCards.clear();
    debuffMeleeFriends = debuffRangeFriends = IntTable{};
    debuffTurnsMeleeFriends = debuffTurnsRangeFriends = IntTable{};
    debuffMeleeFriendsPct = debuffRangeFriendsPct = PctTable{};
    synergyDebuffFriendsCards.clear();
}

void AbilitiesController::BDWipeEnemies() {
    buffMeleeEnemies = buffRangeEnemies = IntTable{};
    buffTurnsMeleeEnemies = buffTurnsRangeEnemies = IntTable{};
    buffMeleeEnemiesPct = buffRangeEnemiesPct = PctTable{};
    synergyBuffEnemiesCards.clear();
    debuffMeleeEnemies = debuffRangeEnemies = IntTable{};
    debuffTurnsMeleeEnemies = debuffTurnsRangeEnemies = IntTable{};
    debuffMeleeEnemiesPct = debuffRangeEnemiesPct = PctTable{};
    synergyDebuffEnemiesCards.clear();
    // CalculationEnemies only ever sets this flag to true; it falls back to false here once no
    // living enemy has the ability.
    spellBlockAbilityEnemies = false;
}

void AbilitiesController::CalculationFriends() {
    const CardList cards = LivingCards(GroupTypes::Friend);
    CalculationBuff(cards, GroupTypes::Friend);
    CalculationDebuff(cards, GroupTypes::Friend);
}

void AbilitiesController::CalculationEnemies() {
    const CardList cards = LivingCards(GroupTypes::Enemy);
    CalculationBuff(cards, GroupTypes::Enemy);
    CalculationDebuff(cards, GroupTypes::Enemy);
    // One living enemy with the ability is enough, and neither its turn count nor a stun is
    // considered.
    for (const auto& r : cards)
        if (CardBase* c = r.get(); c && c->SpellBlockAbility()) spellBlockAbilityEnemies = true;
}

void AbilitiesController::CalculationBuff(const CardList& cards, GroupTypes side) {
    // The references pick the giving side's tables once, so the loop below is the same for both
    // sides.
    const bool friends = side == GroupTypes::Friend;
    IntTable& melee = friends ? buffMeleeFriends : buffMeleeEnemies;
    IntTable& range = friends ? buffRangeFriends : buffRangeEnemies;
    IntTable& meleeTurns = friends ? buffTurnsMeleeFriends : buffTurnsMeleeEnemies;
    IntTable& rangeTurns = friends ? buffTurnsRangeFriends : buffTurnsRangeEnemies;
    PctTable& meleePct = friends ? buffMeleeFriendsPct : buffMeleeEnemiesPct;
    PctTable& rangePct = friends ? buffRangeFriendsPct : buffRangeEnemiesPct;
    CardList& synergy = friends ? synergyBuffFriendsCards : synergyBuffEnemiesCards;
    for (const auto& r : cards) {
        CardBase* c = r.get();
        if (!c) continue;
        const BuffAbility* b = c->BuffAbility();
        CardController* s = c->Cntrl();
        // An ability counts only on turns divisible by its period: with a period of 3 it
        // contributes at turn counts 0, 3 and 6 and drops out of the totals in between. A card
        // struck by lightning contributes nothing.
        if (!b || !s || s->isLightning() || s->Turns() % AbilityPeriod(b->Turns()) != 0) continue;
        if (!b->CardBuffID().empty()) {
            // A buff with a name list goes only into the synergy list. Adding it to the tables as
            // well would give it to cards that are not named.
            synergy.push_back(c);
            continue;
        }
        // A buff meant only for its owner must not enter the tables, since the whole side reads
        // them.
        if (b->TargetType() == AbilityTargetTypes::Self) continue;
        auto fill = [&](IntTable& pts, IntTable& trn, PctTable& pct) {
            ForEachSlot(b->DamageType(), [&](int32_t k) {
                // Values and turns of several sources add up. Two integer buffs on slot 1, worth 2
                // points for 1 turn and 3 points for 2 turns, give 5 points and 3 turns.
                // Percentages are summed in a table of their own and never mixed with points.
                trn[k] += b->BuffTurns();
                if (b->BuffValueTypes() == ValueTypes::Percent) pct[k] += b->BuffValue();
                else pts[k] += TruncToInt(b->BuffValue());
            });
        };
        // All satisfies this test and the next, so such a buff fills the melee and the range
        // tables alike.
        if (b->AttackType() == AbilityAttackTypes::Mellee || b->AttackType() == AbilityAttackTypes::All)
            fill(melee, meleeTurns, meleePct);
        if (b->AttackType() == AbilityAttackTypes::Range || b->AttackType() == AbilityAttackTypes::All)
            fill(range, rangeTurns, rangePct);
    }
}

void AbilitiesController::CalculationDebuff(const CardList& cards, GroupTypes side) {
    // These tables hold what this side inflicts, not what it suffers; the Debuff queries cross
    // over to the other side.
    const bool friends = side == GroupTypes::Friend;
    IntTable& melee = friends ? debuffMeleeFriends : debuffMeleeEnemies;
    IntTable& range = friends ? debuffRangeFriends : debuffRangeEnemies;
    IntTable& meleeTurns = friends ? debuffTurnsMeleeFriends : debuffTurnsMeleeEnemies;
    IntTable& rangeTurns = friends ? debuffTurnsRangeFriends : debuffTurnsRangeEnemies;
    PctTable& meleePct = friends ? debuffMeleeFriendsPct : debuffMeleeEnemiesPct;
    PctTable& rangePct = friends ? debuffRangeFriendsPct : debuffRangeEnemiesPct;
    CardList& synergy = friends ? synergyDebuffFriendsCards : synergyDebuffEnemiesCards;
    for (const auto& r : cards) {
        CardBase* c = r.get();
        if (!c) continue;
        const DebuffAbility* d = c->DebuffAbility();
        CardController* s = c->Cntrl();
        // The same timing and lightning rules apply as for buffs, but there is no exception for
        // Self: a debuff without a name list always goes into the tables.
        if (!d || !s || s->isLightning() || s->Turns() % AbilityPeriod(d->Turns()) != 0) continue;
        if (!d->CardBuffID().empty()) {
            synergy.push_back(c);
            continue;
        }
        auto fill = [&](IntTable& pts, IntTable& trn, PctTable& pct) {
            ForEachSlot(d->DamageType(), [&](int32_t k) {
                // Turns are added whatever the value type, so points and percentages on one slot
                // share a single turn total.
                trn[k] += d->DebuffTurns();
                if (d->DebuffValueTypes() == ValueTypes::Percent) pct[k] += d->DebuffValue();
                else pts[k] += TruncToInt(d->DebuffValue());
            });
        };
        if (d->AttackType() == AbilityAttackTypes::Mellee || d->AttackType() == AbilityAttackTypes::All)
            fill(melee, meleeTurns, meleePct);
        if (d->AttackType() == AbilityAttackTypes::Range || d->AttackType() == AbilityAttackTypes::All)
            fill(range, rangeTurns, rangePct);
    }
}

void AbilitiesController::BuffUpdateTarget(GroupTypes group) {
    // Cards without a controller are passed over. UpdateBuff runs after the tables are filled, so
    // it must not be called from within the calculations.
    for (const auto& r : LivingCards(group))
        if (CardBase* c = r.get())
            if (CardController* s = c->Cntrl()) s->UpdateBuff();
}

// ------------------------------------------------------------------ queries

int32_t AbilitiesController::Buff(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    // A slot outside 0 to 4 yields 0 instead of reading past the table.
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    if (group == GroupTypes::Friend) return (melee ? buffMeleeFriends : buffRangeFriends)[slot];
    if (group == GroupTypes::Enemy) return (melee ? buffMeleeEnemies : buffRangeEnemies)[slot];
    // All has no table of its own, so asking for it gives 0 and not the sum of both sides.
    return 0;
}

float AbilitiesController::BuffPct(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    if (group == GroupTypes::Friend) return (melee ? buffMeleeFriendsPct : buffRangeFriendsPct)[slot];
    if (group == GroupTypes::Enemy) return (melee ? buffMeleeEnemiesPct : buffRangeEnemiesPct)[slot];
    return 0;
}

int32_t AbilitiesController::BuffTurns(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    if (group == GroupTypes::Friend) return (melee ? buffTurnsMeleeFriends : buffTurnsRangeFriends)[slot];
    if (group == GroupTypes::Enemy) return (melee ? buffTurnsMeleeEnemies : buffTurnsRangeEnemies)[slot];
    return 0;
}

int32_t AbilitiesController::Debuff(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    // The group is the side that suffers the debuff, so Friend reads what the enemies inflict.
    // Every other value reads the friends' tables, unlike Buff, which returns 0 for anything but
    // the two sides.
    if (group == GroupTypes::Friend) return (melee ? debuffMeleeEnemies : debuffRangeEnemies)[slot];
    return (melee ? debuffMeleeFriends : debuffRangeFriends)[slot];
}

float AbilitiesController::DebuffPct(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    if (group == GroupTypes::Friend) return (melee ? debuffMeleeEnemiesPct : debuffRangeEnemiesPct)[slot];
    return (melee ? debuffMeleeFriendsPct : debuffRangeFriendsPct)[slot];
}

int32_t AbilitiesController::DebuffTurns(GroupTypes group, AttackTypes attackType, int32_t slot) const {
    if (!InRange(slot)) return 0;
    const bool melee = attackType == AttackTypes::Melee;
    if (group == GroupTypes::Friend) return (melee ? debuffTurnsMeleeEnemies : debuffTurnsRangeEnemies)[slot];
    return (melee ? debuffTurnsMeleeFriends : debuffTurnsRangeFriends)[slot];
}

namespace {

// Every entry of a source's name list that names the card counts once (a name listed twice, twice).
int32_t Mentions(const std::vector<std::string>& names, const CardBase* card) {
    // Names are compared exactly, and a result of 0 makes the source contribute nothing in the
    // synergy sums.
    int32_t n = 0;
    for (const std::string& name : names)
        if (name == card->CardName()) ++n;
    return n;
}

}  // namespace

int32_t AbilitiesController::SynergyBuff(GroupTypes group, const CardBase* card) const {
    if (!card) return 0;
    // Works from the sources gathered by the last BuffUpdate, but reads their ability values now.
    // The value is converted to an integer before it is multiplied: a source worth 3 that names
    // the card twice adds 6.
    int32_t sum = 0;
    for (const auto& r : group == GroupTypes::Friend ? synergyBuffFriendsCards : synergyBuffEnemiesCards)
        if (CardBase* s = r.get())
            if (const BuffAbility* b = s->BuffAbility(); b && b->BuffValueTypes() == ValueTypes::Integer)
                sum += Mentions(b->CardBuffID(), card) * TruncToInt(b->BuffValue());
    return sum;
}

float AbilitiesController::SynergyBuffPct(GroupTypes group, const CardBase* card) const {
    if (!card) return 0;
    // Percent sources are summed apart from integer ones, so a caller needs both queries to get a
    // card's full synergy buff.
    float sum = 0;
    for (const auto& r : group == GroupTypes::Friend ? synergyBuffFriendsCards : synergyBuffEnemiesCards)
        if (CardBase* s = r.get())
            if (const BuffAbility* b = s->BuffAbility(); b && b->BuffValueTypes() == ValueTypes::Percent)
                for (int32_t n = Mentions(b->CardBuffID(), card); n > 0; --n) sum += b->BuffValue();
    return sum;
}

int32_t AbilitiesController::SynergyDebuff(GroupTypes group, const CardBase* card) const {
    if (!card) return 0;
    int32_t sum = 0;
    // As with the plain debuffs, a friend's card is looked up among the enemies' sources, and the
    // other way round.
    for (const auto& r : group == GroupTypes::Friend ? synergyDebuffEnemiesCards : synergyDebuffFriendsCards)
        if (CardBase* s = r.get())
            if (const DebuffAbility* d = s->DebuffAbility(); d && d->DebuffValueTypes() == ValueTypes::Integer)
                sum += Mentions(d->CardBuffID(), card) * TruncToInt(d->DebuffValue());
    return sum;
}

float AbilitiesController::SynergyDebuffPct(GroupTypes group, const CardBase* card) const {
    if (!card) return 0;
    float sum = 0;
    for (const auto& r : group == GroupTypes::Friend ? synergyDebuffEnemiesCards : synergyDebuffFriendsCards)
        if (CardBase* s = r.get())
            if (const DebuffAbility* d = s->DebuffAbility(); d && d->DebuffValueTypes() == ValueTypes::Percent)
                for (int32_t n = Mentions(d->CardBuffID(), card); n > 0; --n) sum += d->DebuffValue();
    return sum;
}

// ------------------------------------------------------------------ heal

void AbilitiesController::HealTarget(GroupTypes group) {
    // The sides are handled in separate passes, so a healer reaches only cards of its own side.
    if (group == GroupTypes::All) {
        HealTarget(GroupTypes::Friend);
        HealTarget(GroupTypes::Enemy);
        return;
    }
    if (group != GroupTypes::Friend && group != GroupTypes::Enemy) return;
    const CardList cards = LivingCards(group);
    CardList healers;
    for (const auto& r : cards)
        if (CardBase* c = r.get(); c && c->HealAbility() && !FrozenOrStunned(c)) healers.push_back(c);
    Heal(cards, healers);
}

void AbilitiesController::Heal(const CardList& cards, const CardList& healers) {
    for (const auto& hr : healers) {
        CardBase* healer = hr.get();
        // The conditions are tested again because this overload accepts any healer list, not just
        // the one HealTarget prepares.
        if (!healer || !healer->HealAbility() || !healer->Cntrl() || FrozenOrStunned(healer)) continue;
        const HealAbility* h = healer->HealAbility();
        // A healer works only on turns divisible by its period: with a period of 2 it heals at
        // turn counts 2 and 4 but not at 3.
        if (healer->Cntrl()->Turns() % AbilityPeriod(h->HealTurns()) != 0) continue;
        for (const auto& cr : cards) {
            CardBase* card = cr.get();
            if (!card) continue;
            // A name list replaces the target type and both filters. The loop does not stop at the
            // first match, so a card listed twice is healed twice, and a healer that is named also
            // heals itself.
            if (!h->CardHealID().empty()) {
                for (const CardData* d : h->CardHealID())
                    if (d && d->CardName() == card->CardName()) Heal(card, healer);
                continue;
            }
            if (h->Target() == AbilityTargetTypes::Self) {
                if (card == healer) Heal(card, healer);
                continue;
            }
            if (!PassesFilters(card, h->HealAttackType(), h->HealDamageType())) continue;
            // Allies leaves out the healer itself; the remaining target types let it heal itself
            // if it passes its own filters.
            if (h->Target() == AbilityTargetTypes::Allies && card == healer) continue;
            Heal(card, healer);
        }
    }
}

void AbilitiesController::Heal(CardBase* card, CardBase* healer) {
    if (!card || !healer || !healer->HealAbility()) return;
    // The amount is passed on unchanged, so the receiving card's controller decides how it is
    // applied.
    if (CardController* s = card->Cntrl()) s->Heal(healer->HealAbility()->HealValue());
}

// ------------------------------------------------------------------ resurrection

void AbilitiesController::GetCanResurrectionCard(GroupTypes group) {
    if (group == GroupTypes::All) {
        GetCanResurrectionCard(GroupTypes::Friend);
        GetCanResurrectionCard(GroupTypes::Enemy);
        return;
    }
    if (group != GroupTypes::Friend && group != GroupTypes::Enemy) return;
    CardList& list = group == GroupTypes::Friend ? resurrectionFriendsCards : resurrectionEnemiesCards;
    // The list is rebuilt on each call, so it reflects charges and states at that moment.
    list.clear();
    for (const auto& r : LivingCards(group)) {
        CardBase* c = r.get();
        if (!c) continue;
        const ResurrectionAbility* a = c->ResurrectionAbility();
        // A card that can revive only itself is no help to others and stays out of the list.
        if (!a || a->Target() == AbilityTargetTypes::Self) continue;
        // A count of -1 means unlimited use, so only 0 and other negative counts are rejected.
        if (a->ResurrectionCount() <= 0 && a->ResurrectionCount() != -1) continue;
        if (FrozenOrStunned(c)) continue;
        list.push_back(c);
    }
}

ResurrectionData AbilitiesController::Resurrection(CardBase* card, bool resurrect) {
    ResurrectionData result;
    if (!card) return result;
    const GroupTypes side = card->GroupTypes();
    if (side != GroupTypes::Friend && side != GroupTypes::Enemy) return result;
    GetCanResurrectionCard(side);
    // Sorting and erasing happen on a copy, so the member list keeps the field order and still
    // holds the card itself.
    CardList order = side == GroupTypes::Friend ? resurrectionFriendsCards : resurrectionEnemiesCards;
    if (order.empty()) return result;
    // Most charges first; unlimited (-1) after every counted one; ties keep field order.
    auto key = [](const Ref<CardBase>& r) {
        const int32_t n = r->ResurrectionAbility()->ResurrectionCount();
        // Counted abilities in this list have at least 1 charge, so key 0 belongs to the unlimited
        // ones alone. Counts of 1, -1 and 3 are tried in the order 3, 1, -1.
        return n == -1 ? 0 : n;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Ref<CardBase>& a, const Ref<CardBase>& b) { return key(a) > key(b); });
    // The card being revived may not serve as its own resurrector.
    std::erase_if(order, [card](const Ref<CardBase>& r) { return r.get() == card; });
    for (const auto& r : order) {
        CardBase* c = r.get();
        const ResurrectionAbility* a = c->ResurrectionAbility();
        const bool named = !a->CardResurrectionID().empty() && NamesCard(a->CardResurrectionID(), card);
        // A match by name or by the two filters is enough, and the first resurrector that matches
        // ends the search.
        if (named || PassesFilters(card, a->ResurrectionAttackType(), a->ResurrectionDamageType()))
            return GetResurrection(c, result, resurrect);
    }
    return result;
}

ResurrectionData AbilitiesController::GetResurrection(CardBase* resurrector, ResurrectionData, bool resurrect) {
    ResurrectionAbility* a = resurrector ? resurrector->ResurrectionAbility() : nullptr;
    if (!a) return {};
    // With resurrect false the call only asks whether a revival is possible and spends nothing.
    // Unlimited abilities are never decremented, because -1 would turn into -2 and be rejected
    // from then on.
    if (resurrect && a->ResurrectionCount() != -1) a->SetResurrectionCount(a->ResurrectionCount() - 1);
    return ResurrectionData(true, a->ResurrectionTurns());
}

// No field is registered, as the tables and lists are working state rebuilt from the cards on the
// field.
void AbilitiesController::DeclareFields(platform::ui::Fields<AbilitiesController>&) {}

}  // namespace runemarch
