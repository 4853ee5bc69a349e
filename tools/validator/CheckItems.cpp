// Battle items: names, pictures and texts, costs and crafting, the attack and defence rules, the
// description's placeholders, and that every crafting material is used.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <fstream>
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

// Walks every battle item once, adding a finding for each broken rule and carrying on, so one run
// reports them all. The loop also gathers totals, the attack and defence counts and the set of
// materials used, which can be judged only after the last item. Picture and text lookups rely on
// the sprite and text sets having been filled earlier in the run.
void Checker::CheckItems() {
    std::set<int> materialsUsed;
    int attack = 0, defence = 0;
    const int maxRank = GlobalSetting::GlobalConfig()->MaxRank();
    for (const ItemData* item : *GS::ItemsData()) {
        NeedSprite(item, "itemImage", item->ItemImage());
        NeedText(item, "itemName", "Item.Name." + item->ItemName());
        NeedText(item, "itemName", "Item.Desc." + item->ItemName());
        if (item->CoinsCost() < 0) Error(item, "coinsCost", "must not be negative");
        if (item->GemCost() < 1) Error(item, "gemCost", "the shop sells every item for gems: at least 1");
        if (item->CraftingMaterials().empty()) Error(item, "craftingMaterials", "an item needs materials to craft");
        for (const auto& m : item->CraftingMaterials()) {
            if (m.Count() < 1) Error(item, "craftingMaterials", "a material count must be at least 1");
            materialsUsed.insert(EnumValue(m.CraftingMaterial()));
        }
        if (item->RankUnlock() < 1 || item->RankUnlock() > maxRank)
            Error(item, "rankUnlock", "must lie between rank 1 and the highest rank");
        // The negated comparison would also reject a NaN, which a plain "<= 0" test lets through.
        if (!(item->ProductionTime() > 0)) Error(item, "productionTime", "must be above 0 seconds");
        if (item->MaxBattleCapacity() < 1) Error(item, "maxBattleCapacity", "must be at least 1");
        const json& r = Raw(item);
        if (item->ItemTypes() == GS::ItemTypes::Attack) {
            ++attack;
            // The cast is unchecked: it relies on an item whose type says Attack really being an
            // ItemAttack.
            const auto* a = static_cast<const ItemAttack*>(item);
            if (a->Damage() < 1 && a->EffectPower() < 1) Error(item, "damage", "an attack item needs damage or an effect");
            if (a->EffectPower() > 0 && a->EffectMoves() < 1) Error(item, "effectMoves", "an effect needs moves");
            if (a->AttackPattern() != GS::AttackPattern::Random && a->AttackTargetCount() != 0)
                Error(item, "attackTargetCount", "must be 0 unless the pattern is Random");
            if (a->AttackPattern() == GS::AttackPattern::Random && a->AttackTargetCount() < 1)
                Error(item, "attackTargetCount", "a Random pattern needs further targets");
        } else {
            ++defence;
            // The two zero tests differ only when one half of the buff is missing: value 5 with
            // moves 0 is an error, while 0 and 0 passes as no buff. An absent key reads as 0.
            if ((r.value("buffValue", 0) == 0) != (r.value("buffMoves", 0) == 0))
                Error(item, "buffValue", "a buff needs both a value and moves");
        }
        // The description's placeholders must have numbers to show.
        const size_t params = GS::GetBattleItemParameters(item).size();
        const std::string key = "Item.Desc." + item->ItemName();
        // The rows are read again here because the text set keeps only keys, not the descriptions.
        // Inside the table a key lacks the "Item." prefix, and the comma in the match keeps one
        // item's name from matching a longer name that begins with it.
        std::ifstream in(paths.localization + "/Item.csv", std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Desc." + item->ItemName() + ",", 0) == 0)
                for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
                    const size_t close = line.find('}', at);
                    if (close == std::string::npos) break;
                    const std::string digits = line.substr(at + 1, close - at - 1);
                    // Other text in braces is skipped. The two-digit limit also keeps stoi within
                    // range.
                    if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
                    // Placeholders count from 0, so with two parameters {1} passes and {2} is an
                    // error.
                    if (static_cast<size_t>(std::stoi(digits)) >= params)
                        Error("Item.csv", key, "uses {" + digits + "} but the item has only " + std::to_string(params) +
                                                   " positive numbers to show");
                }
    }
    if (attack + defence < 16) Error("(items)", "Items", "fewer than 16 battle items");
    if (attack == 0 || defence == 0) Error("(items)", "Items", "both attack and defence items are needed");
    // Both ends are included: values 12 to 31, twenty materials, must each appear in some item.
    for (int m = kMaterialFirst; m <= kMaterialLast; ++m)
        if (!materialsUsed.count(m))
            Error("(items)", "craftingMaterials", Name(static_cast<GS::ResourceType>(m)) + " is used by no item");
}

}  // namespace runemarch::content
