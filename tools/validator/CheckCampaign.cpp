// The campaign: episodes and their levels, the enemy decks (entries, growth, bosses, how their
// abilities stack), each level's loot row, the materials that drop, and the drop tables' levels.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "data/AbilityRecords.h"
#include "data/CampaignData.h"
#include "data/DeckCard.h"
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

double DeckPower(DungeonData* d) {
    double p = 0;
    for (DeckCard& c : d->DungeonCards())
        p += static_cast<double>(GS::CalculationCardPower(GS::FindCardData(c.name), c.level, c.rarityType,
                                                          GS::GroupTypes::Enemy)) * c.count;
    return p;
}

bool HasBoss(DungeonData* d) {
    for (DeckCard& c : d->DungeonCards())
        if (const CardData* def = GS::FindCardData(c.name); def && def->CardType() == GS::CardTypes::Boss) return true;
    return false;
}

// The enemy cards in deal order (copies expanded).
std::vector<std::string> DealOrder(DungeonData* d) {
    std::vector<std::string> out;
    for (DeckCard& c : d->DungeonCards())
        for (int i = 0; i < c.count; ++i) out.push_back(c.name);
    return out;
}

namespace {

// The balance of the campaign, as the scripted player's playthroughs settled it (the README's
// balance section gives the figures). Levels after the first episode are held to these; the
// first episode is the tutorial's, fixed by its lessons.
// A deck whose side-wide abilities (ally buffs, synergies, debuffs on the player) make it this
// much stronger than the level popup says would surprise the player who trusted the popup.
constexpr double kStackLimit = 1.5;
// The strongest deck a level may have for its place: this much above the strongest level before
// it, so the player's growing roster can follow.
constexpr double kRiseLimit = 1.35;
// A boss stands above its episode's strongest ordinary level, but no further than this.
constexpr double kBossLimit = 1.8;
// Debuffs on the player reach the hero and the units beside it; an early deck fields four.
constexpr int kPlayerFieldCards = 5;

// How many cards one hit of the card reaches, ranged counted half again: what a point of its
// strength is worth, as the deck power rating weighs it.
float Reach(const CardData* c) {
    float r = 1;
    switch (c->AttackPattern()) {
        case GS::AttackPattern::All: r = 5; break;
        case GS::AttackPattern::Cross: r = 4; break;
        case GS::AttackPattern::LineVertical: r = 2; break;
        case GS::AttackPattern::LineHorizontal: r = 3; break;
        case GS::AttackPattern::Random: r = static_cast<float>(std::min(5, c->AttackTargetCount() + 1)); break;
        case GS::AttackPattern::Default: break;
    }
    return c->AttackType() == GS::AttackTypes::Range ? r * 1.5f : r;
}

// One enemy copy on the field, with the abilities it has at its level (the last of each kind
// counts, as in the battle).
struct FieldCard {
    const CardData* def;
    int level;
    float strength;  // base HP, which is also its hit
    float reach;
    GS::AbilityDamageTypes element;  // the filter value of its own elemental effect
    const BuffAbilityObject* buff = nullptr;
    const DebuffAbilityObject* debuff = nullptr;
};

FieldCard OnField(const CardData* def, const DeckCard& c) {
    FieldCard f{def, c.level, static_cast<float>(GS::CalculateStrengthPower(def->Strength(), c.level, c.rarityType)),
                Reach(def), GS::AbilityDamageTypes::Default};
    std::vector<const PassiveAbility*> active(def->StartPassiveAbility().begin(), def->StartPassiveAbility().end());
    if (const std::vector<int32_t>* stages = GlobalSetting::CardStageLevel())
        for (size_t k = 0; k < def->OpenPassiveAbility().size() && k < stages->size(); ++k)
            if ((*stages)[k] <= c.level) active.push_back(def->OpenPassiveAbility()[k]);
    for (const PassiveAbility* a : active) {
        if (!a) continue;
        if (a->Ability() == Ab::Buff) f.buff = static_cast<const BuffAbilityObject*>(a);
        if (a->Ability() == Ab::Debuff) f.debuff = static_cast<const DebuffAbilityObject*>(a);
        if (a->Ability() == Ab::Effect)
            f.element = static_cast<GS::AbilityDamageTypes>(
                EnumValue(static_cast<const EffectAbilityObject*>(a)->DamageTypes()) + 2);
    }
    return f;
}

std::string Times(double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

bool Passes(const FieldCard& to, GS::AbilityAttackTypes attack, GS::AbilityDamageTypes element) {
    const bool attackOk = attack == GS::AbilityAttackTypes::All ||
                          EnumValue(attack) == EnumValue(to.def->AttackType()) + 1;
    return attackOk && (element == GS::AbilityDamageTypes::All || element == to.element);
}

}  // namespace

double BattleStrength(DungeonData* d) {
    std::vector<FieldCard> field;
    for (DeckCard& c : d->DungeonCards())
        if (const CardData* def = GS::FindCardData(c.name))
            for (int i = 0; i < c.count && static_cast<int>(field.size()) < kFieldSlots; ++i) field.push_back(OnField(def, c));
    // The rating counts each source's value once, on the source; on the field it lands on every
    // card it reaches, weighted by that card's reach.
    double extra = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const FieldCard& src = field[i];
        if (src.buff && src.buff->TargetType() != GS::AbilityTargetTypes::Self) {
            const BuffAbility b(*src.buff, src.level);
            const double per = b.BuffValue() / static_cast<double>(std::max(1, b.Turns()));
            const bool percent = b.BuffValueTypes() == GS::ValueTypes::Percent;
            double landed = 0;
            for (size_t j = 0; j < field.size(); ++j) {
                const FieldCard& to = field[j];
                int times = 0;
                if (!b.CardBuffID().empty())
                    times = static_cast<int>(std::count(b.CardBuffID().begin(), b.CardBuffID().end(), to.def->CardName()));
                else if ((j != i || b.TargetType() == GS::AbilityTargetTypes::All) && Passes(to, b.AttackType(), b.DamageType()))
                    times = 1;
                landed += times * (percent ? per * to.strength / 100.0 : per) * to.reach;
            }
            extra += landed - per;
        }
        if (src.debuff && src.debuff->CardBuffID().empty() && src.debuff->DebuffValueTypes() == GS::ValueTypes::Integer) {
            const DebuffAbility b(*src.debuff, src.level);
            extra += b.DebuffValue() / static_cast<double>(std::max(1, b.Turns())) * (kPlayerFieldCards - 1);
        }
    }
    return DeckPower(d) + std::max(0.0, extra);
}

void Checker::CheckCampaign() {
    auto& episodes = *GS::Episodes();
    auto& decks = *GS::DungeonsData();
    const DungeonInfo* info = GS::DungeonsLootInfo();
    if (episodes.size() < 6) Error("(campaign)", "episodes", "fewer than 6 episodes");
    int total = 0;
    for (const CampaignEpisode* e : episodes) total += e->GetLevelCount();
    if (total < 60) Error("(campaign)", "episodes", "fewer than 60 levels");
    std::vector<int> used(decks.size(), 0);
    const int drops = total;
    for (size_t d = 0; d < decks.size(); ++d) {
        DungeonData* dd = decks[d];
        if (dd->DungeonCards().empty()) Error(dd, "dungeonCards", "an enemy deck needs cards");
        // The battle deals only entries whose card exists: a deck of none opens on an empty side.
        int enemies = 0;
        for (size_t i = 0; i < dd->DungeonCards().size(); ++i) {
            const DeckCard& c = dd->DungeonCards()[i];
            const std::string f = "dungeonCards[" + std::to_string(i) + "]";
            if (GS::FindCardData(c.name) && c.count >= 1) enemies += c.count;
            if (c.count < 1) Error(dd, f + ".count", "must be at least 1");
            if (c.level < 1 || c.level > GS::GetMaxLevelByRarity(c.rarityType))
                Error(dd, f + ".level", "must lie between 1 and the highest level of rarity " + Name(c.rarityType));
            if (const CardData* def = GS::FindCardData(c.name); def && EnumValue(c.rarityType) < EnumValue(def->RarityType()))
                Error(dd, f + ".rarityType", "below the card's own rarity");
        }
        if (!dd->DungeonCards().empty() && enemies == 0)
            Error(dd, "dungeonCards", "the level has no enemy: no entry deals a card");
    }
    int g = 0;
    double bestOrdinary = 0;
    double strongest = 0;  // the strongest battle strength of any level so far
    for (size_t e = 0; e < episodes.size(); ++e) {
        const CampaignEpisode* ep = episodes[e];
        NeedSprite(ep, "background", ep->Background());
        if (ep->GetLevelCount() < 1) Error(ep, "levelsIDs", "an episode needs levels");
        double first = -1;
        double episodeStrongest = 0;  // of its ordinary levels
        for (int i = 0; i < ep->GetLevelCount(); ++i, ++g) {
            const int id = ep->GetLevelsIDs()[i];
            if (id < 0 || static_cast<size_t>(id) >= decks.size()) continue;  // the loader reports it
            ++used[id];
            DungeonData* dd = decks[id];
            const bool last = i == ep->GetLevelCount() - 1;
            const double power = DeckPower(dd);
            if (last && !HasBoss(dd)) Error(dd, "dungeonCards", "the last level of an episode needs a boss");
            if (last) {
                if (power < first) Error(dd, "dungeonCards", "the episode's boss level is weaker than its first level");
            } else if (g >= 5 && power < 0.85 * bestOrdinary) {
                Error(dd, "dungeonCards", "enemy strength drops (deck power " + std::to_string(static_cast<int>(power)) +
                                              " after " + std::to_string(static_cast<int>(bestOrdinary)) + ")");
            }
            const double battle = BattleStrength(dd);
            const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
            if (e >= 1) {
                if (battle > kStackLimit * power)
                    Error(dd, "dungeonCards", "its abilities stack to a battle strength of " + n(battle) +
                                                  ", more than half again the deck power the level shows (" + n(power) + ")");
                if (!last && strongest > 0 && battle > kRiseLimit * strongest)
                    Error(dd, "dungeonCards", "enemy strength jumps (battle strength " + n(battle) +
                                                  " after at most " + n(strongest) + " on the levels before it)");
                if (last && battle < episodeStrongest)
                    Error(dd, "dungeonCards", "the boss level (battle strength " + n(battle) +
                                                  ") is weaker than its episode's strongest level (" + n(episodeStrongest) + ")");
                if (last && battle > kBossLimit * episodeStrongest)
                    Error(dd, "dungeonCards", "the boss level (battle strength " + n(battle) + ") is more than " + Times(kBossLimit) +
                                                  " times its episode's strongest level (" + n(episodeStrongest) + ")");
            }
            strongest = std::max(strongest, battle);
            if (!last) episodeStrongest = std::max(episodeStrongest, battle);
            if (!last) bestOrdinary = std::max(bestOrdinary, power);
            if (first < 0) first = power;
            if (info && static_cast<size_t>(g) < info->loot.size()) {
                const auto& row = info->loot[g];
                const std::string f = "loot[" + std::to_string(g) + "]";
                if (row.StaminaCost < 1) Error(info, f + ".StaminaCost", "a level costs at least 1 stamina");
                for (int k = 0; k < GS::kResourceCount; ++k)
                    if (row.LootResources[k] < 0) Error(info, f + ".LootResources[" + std::to_string(k) + "]", "negative");
                if (row.LootResources[5] > 100) Error(info, f + ".LootResources[5]", "a chance above 100 percent");
                if (row.LootResources[32] != 0) Error(info, f + ".LootResources[32]", "the free summon chip never drops");
                const bool tries = row.LootResources[3] > 0;
                const bool cap = row.LootResources[4] > 0;
                const bool listed = !GS::HeroesDrop(g + 1).empty() || !GS::UnitsDrop(g + 1).empty();
                if (tries != cap) Error(info, f + ".LootResources[4]", "card drops and the card cap go together");
                if (tries && !listed) Error(info, f + ".LootResources[3]", "card drops, but no drop table lists this level");
                if (!tries && listed) Error(info, f + ".LootResources[3]", "drop tables list this level, but it drops no card");
                if (row.LootResources[0] < 1) Error(info, f + ".LootResources[0]", "every level gives experience");
                if (row.LootResources[1] < 1) Error(info, f + ".LootResources[1]", "every level gives coins");
            }
        }
    }
    for (size_t d = 0; d < decks.size(); ++d)
        if (!used[d]) Error(decks[d], "", "this enemy deck is played on no level");
    if (info)
        for (int m = kMaterialFirst; m <= kMaterialLast; ++m) {
            bool dropped = false;
            for (const auto& row : info->loot) dropped = dropped || row.LootResources[m] > 0;
            if (!dropped) Error(info, "loot", Name(static_cast<GS::ResourceType>(m)) + " drops on no level");
        }
    for (auto* table : {GS::UnitsLootInfo(), GS::HeroesLootInfo()})
        for (const DropInfo& d : *table)
            for (int lvl : d.dropsOutLevels)
                if (lvl < 1 || lvl > drops)
                    Error("(drop tables)", d.id, "level " + std::to_string(lvl) + " is outside the campaign (1 to " +
                                                     std::to_string(drops) + ")");
}

}  // namespace runemarch::content
