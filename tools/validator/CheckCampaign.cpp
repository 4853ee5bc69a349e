// The campaign: episodes and their levels, the enemy decks (entries, growth, bosses), each level's
// loot row, the materials that drop, and the drop tables' levels.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "data/DeckCard.h"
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
    for (size_t e = 0; e < episodes.size(); ++e) {
        const CampaignEpisode* ep = episodes[e];
        NeedSprite(ep, "background", ep->Background());
        if (ep->GetLevelCount() < 1) Error(ep, "levelsIDs", "an episode needs levels");
        double first = -1;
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
