// Cards and abilities: each card's authoring rules, names and texts, the roster's breadth, every
// ability's rules, and the summon and transformation chains.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <functional>
#include <map>
#include <set>
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"

namespace runemarch::content {

using json = nlohmann::json;
using GS = GameSetting;
using Ab = PassiveAbility::Abilities;

// The typed lists are checked first, then one pass over AllCards() reports each card's own errors,
// passes its abilities to CheckAbility and records which patterns, attack types, elements and
// ability kinds occur. The roster checks at the end read those records, so they must stay after
// the loop.
void Checker::CheckCards() {
    const std::pair<std::vector<CardData*>*, GS::CardTypes> lists[] = {
        {GS::HeroesData(), GS::CardTypes::Hero}, {GS::UnitsData(), GS::CardTypes::Unit}, {GS::BossesData(), GS::CardTypes::Boss}};
    for (const auto& [list, type] : lists)
        for (const CardData* c : *list)
            if (c->CardType() != type)
                Error(c, "cardType", "is " + Name(c->CardType()) + " but the card is listed with the " + Name(type) + " cards");
    // Sets of enum values: ten cards with the same pattern add one entry, so each size is the
    // number of different values in use.
    std::set<int> patterns, attackTypes, elements, kinds;
    for (const CardData* c : AllCards()) {
        const json& r = Raw(c);
        // Read from the raw record, where an absent field counts as 0 and passes for the patterns
        // that take no count.
        const int targets = r.value("attackTargetCount", 0);
        if (c->AttackPattern() != GS::AttackPattern::Random && targets != 0)
            Error(c, "attackTargetCount", "must be 0 unless the pattern is Random");
        // The count leaves out the tapped card. Reach in CheckCampaign.cpp adds it back, so a
        // count of 3 reaches 4 cards, and a count of 0 would hit no more than a plain attack.
        if (c->AttackPattern() == GS::AttackPattern::Random && c->AttackTargetCount() < 1)
            Error(c, "attackTargetCount", "a Random pattern needs at least one target besides the tapped one");
        if (c->CardType() == GS::CardTypes::Hero && r.value("maxResurrectionCount", 0) != 0)
            Error(c, "maxResurrectionCount", "must be 0 for a hero");
        if (c->Strength() < 1) Error(c, "strength", "must be at least 1");
        if (c->CardName().empty()) Error(c, "cardName", "is empty");
        NeedSprite(c, "cardImage", c->CardImage());
        // The text key joins the type's name, the part and the card's name, so a Hero card called
        // X needs Hero.Name.X, Hero.Desc.X and Hero.Story.X.
        for (const char* part : {".Name.", ".Desc.", ".Story."})
            NeedText(c, "cardName", Name(c->CardType()) + part + c->CardName());
        patterns.insert(EnumValue(c->AttackPattern()));
        attackTypes.insert(EnumValue(c->AttackType()));
        // Both ability lists get the same checks. The field name follows the list, so an error
        // reads like startPassiveAbility[0] and leads straight to the entry.
        for (size_t listIndex = 0; listIndex < 2; ++listIndex) {
            const auto& abilities = listIndex == 0 ? c->StartPassiveAbility() : c->OpenPassiveAbility();
            const std::string field = listIndex == 0 ? "startPassiveAbility" : "openPassiveAbility";
            for (size_t i = 0; i < abilities.size(); ++i) {
                const PassiveAbility* ab = abilities[i];
                // An empty slot is passed over here because the lines below read through the
                // pointer.
                if (!ab) continue;
                kinds.insert(EnumValue(ab->Ability()));
                // Only an Effect ability is an EffectAbilityObject, so the kind must be tested
                // before the static_cast, which checks nothing itself.
                if (ab->Ability() == Ab::Effect)
                    elements.insert(EnumValue(static_cast<const EffectAbilityObject*>(ab)->DamageTypes()));
                CheckAbility(c, ab, field + "[" + std::to_string(i) + "]");
            }
        }
    }
    const std::string roster = "(roster)";
    // The limits are written by hand: six patterns, as handled in Reach, four elements and eight
    // ability kinds, as in the switch of CheckAbility. A new enum value does not raise them, so
    // they need changing along with the enum.
    if (patterns.size() < 6) Error(roster, "attackPattern", "not every attack pattern is used by a card");
    if (attackTypes.size() < 2) Error(roster, "attackType", "both attack types need cards");
    if (elements.size() < 4) Error(roster, "effect abilities", "not all four elements are used");
    if (kinds.size() < 8) Error(roster, "abilities", "not all eight ability kinds are used");
    if (GS::HeroesData()->size() < 8) Error(roster, "Heroes", "fewer than 8 heroes");
    if (GS::UnitsData()->size() < 40) Error(roster, "Units", "fewer than 40 units");
    if (GS::BossesData()->size() < 6) Error(roster, "Bosses", "fewer than 6 bosses");
}

// Most rules read the raw record with a default for each absent field, so what an author leaves
// out is judged too. Summoning and Transformation use the typed object instead, because they need
// the card it points to. The ability is checked once for each card slot that holds it, and the
// owner's name in the message tells the reports apart.
void Checker::CheckAbility(const CardData* owner, const PassiveAbility* ab, const std::string& field) {
    const json& r = Raw(ab);
    const std::string where = " (" + owner->CardName() + " " + field + ")";
    // An absent period counts as 1 and passes, while a written 0 or a negative number is an error.
    const auto period = [&](const char* key) {
        if (r.value(key, 1) < 1) Error(ab, key, "a period must be at least 1" + where);
    };
    // A filter that is left out counts as All, so only one written with another value breaks a
    // card-list rule.
    const auto all = [&](const char* key) { return r.value(key, std::string("All")) == "All"; };
    // The order matters: on a const json, operator[] with a missing key is undefined behaviour, so
    // contains must come first. An empty array counts as no list.
    const auto cardList = [&](const char* key) { return r.contains(key) && r[key].is_array() && !r[key].empty(); };
    switch (ab->Ability()) {
        case Ab::Buff: {
            period("turns");
            if (r.value("maxBuffValue", 0.0) < 0) Error(ab, "maxBuffValue", "must not be negative" + where);
            const bool self = r.value("targetType", std::string()) == "Self";
            // A card list makes the buff a synergy. BattleStrength then counts the listed names on
            // the field and never looks at the attack or element filters, so a narrower filter
            // beside a list would have no effect there.
            if (cardList("cardBuffID")) {
                if (self) Error(ab, "targetType", "a synergy buff cannot target Self" + where);
                if (r.value("inflictType", std::string("Default")) != "Default")
                    Error(ab, "inflictType", "a synergy buff acts at the end of the move (Default)" + where);
                if (!all("buffAttackType") || !all("buffDamageType"))
                    Error(ab, "buffAttackType", "a synergy buff filters by its card list only (All)" + where);
                if (r.value("maxBuffValue", 0.0) != 0) Error(ab, "maxBuffValue", "a synergy buff has no cap" + where);
            } else if (!self && r.value("maxBuffValue", 0.0) != 0) {
                Error(ab, "maxBuffValue", "only a Self buff accumulates to a cap" + where);
            }
            // An absent value reads as 0 and is reported as well.
            if (r.value("buffValue", 0.0) <= 0) Error(ab, "buffValue", "must be above 0" + where);
            break;
        }
        case Ab::Debuff:
            period("turns");
            // As with buffs, a card list replaces the attack and element filters, so both must be
            // All or left out.
            if (cardList("cardBuffID") && (!all("debuffAttackType") || !all("debuffDamageType")))
                Error(ab, "debuffAttackType", "a synergy debuff filters by its card list only (All)" + where);
            if (r.value("debuffValue", 0.0) <= 0) Error(ab, "debuffValue", "must be above 0" + where);
            break;
        case Ab::Effect: {
            period("effectTurns");
            const std::string e = r.value("damageTypes", std::string());
            // The element decides whether damage is wanted. A Frost effect without effectDamage
            // reads as 0 and passes, while a Fire effect without it fails the next test.
            if ((e == "Frost" || e == "Lightning") && r.value("effectDamage", 0) != 0)
                Error(ab, "effectDamage", "frost and lightning deal no effect damage" + where);
            if ((e == "Poison" || e == "Fire") && r.value("effectDamage", 0) < 1)
                Error(ab, "effectDamage", "poison and fire need an effect damage" + where);
            break;
        }
        case Ab::Heal:
            period("healTurns");
            if (cardList("cardHealID") && (!all("target") || !all("healAttackType") || !all("healDamageType")))
                Error(ab, "target", "a heal with a card list targets All, unfiltered" + where);
            if (r.value("healValue", 0) < 1) Error(ab, "healValue", "must be at least 1" + where);
            break;
        case Ab::Resurrection:
            period("resurrectionTurns");
            if (cardList("cardResurrectionID") &&
                (!all("target") || !all("resurrectionAttackType") || !all("resurrectionDamageType")))
                Error(ab, "target", "a resurrection with a card list targets All, unfiltered" + where);
            break;
        case Ab::Summoning: {
            period("summonTurns");
            const auto* s = static_cast<const SummoningAbilityObject*>(ab);
            if (s->SummonCount() < 1) Error(ab, "summonCount", "must be at least 1" + where);
            // The pointer is tested before its name is read. The name must then be found by
            // FindCardData, the same lookup that turns deck entries into cards.
            if (!s->SummonCard() || !GS::FindCardData(s->SummonCard()->CardName()))
                Error(ab, "summonCard", "is not a card of the card lists" + where);
            break;
        }
        case Ab::Transformation: {
            period("transformationTurns");
            const auto* t = static_cast<const TransformationAbilityObject*>(ab);
            const auto* forms = GS::TransformationsData();
            // The form is compared by pointer, not by name, so it must be the very object held in
            // the transformation list. A missing list is tested before it is searched and counts
            // as an error.
            if (!t->TransformationCard() || !forms ||
                std::find(forms->begin(), forms->end(), t->TransformationCard()) == forms->end())
                Error(ab, "transformationCard", "must be a card of the transformation list" + where);
            break;
        }
        case Ab::SpellBlock: break;
    }
    // the synergy lists name real cards
    for (const char* key : {"cardBuffID", "cardHealID", "cardResurrectionID"})
        if (r.contains(key) && r[key].is_array())
            for (const json& n : r[key])
                if (!n.is_string() || !GS::FindCardData(n.get<std::string>()))
                    Error(ab, key, "names no card of the card lists" + where);
}

// Walks depth first from each card along its summons and transformations, then compares the drop
// tables with the transformation forms.
void Checker::CheckChains() {
    // A card that summons or turns into itself, directly or through others, would never finish rating.
    std::map<const CardData*, int> state;  // 1 visiting, 2 done
    // Returns false only when c is already on the path being walked, which means the path has
    // closed a loop. It is a std::function because the lambda has to call itself.
    std::function<bool(const CardData*)> visit = [&](const CardData* c) -> bool {
        if (!c) return true;
        // A finished card is not walked again, so a card summoned by many others is expanded once.
        if (state[c] == 2) return true;
        if (state[c] == 1) return false;
        state[c] = 1;
        for (const auto* list : {&c->StartPassiveAbility(), &c->OpenPassiveAbility()})
            for (const PassiveAbility* ab : *list) {
                const CardData* next = nullptr;
                if (ab && ab->Ability() == Ab::Summoning) next = static_cast<const SummoningAbilityObject*>(ab)->SummonCard();
                if (ab && ab->Ability() == Ab::Transformation)
                    next = static_cast<const TransformationAbilityObject*>(ab)->TransformationCard();
                // If A summons B and B summons A, the walk from A marks both as visiting, and the
                // second visit to A returns false inside B. The error is put on B, the card that
                // closes the loop.
                if (next && !visit(next)) {
                    Error(c, "abilities", "summons or turns into a card that leads back to itself");
                    // Marking the card done and returning true keeps the cards further up the path
                    // from reporting the same loop again.
                    state[c] = 2;
                    return true;
                }
            }
        state[c] = 2;
        return true;
    };
    // The result can be ignored: between walks no card is left as visiting, so the outer call
    // returns true, and loops were reported inside.
    for (const CardData* c : AllCards()) visit(c);
    // Transformation forms are reached only by transforming: they never drop and are never summoned at a gate.
    if (const auto* forms = GS::TransformationsData())
        for (const CardData* f : *forms)
            for (auto* table : {GS::UnitsLootInfo(), GS::HeroesLootInfo()})
                for (const DropInfo& d : *table)
                    if (d.id == f->CardName()) Error(f, "cardName", "a transformation form is listed in a drop table");
}

}  // namespace runemarch::content
