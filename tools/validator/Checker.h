#pragma once
// The validator's working state, shared by its content families. One Checker runs once: the
// driver (ContentValidator.cpp) loads the configuration through the game's loader, reads the
// sprite manifest and the text tables, then calls each family in turn:
//   CheckCards.cpp     cards, abilities, summon and transformation chains
//   CheckItems.cpp     battle items
//   CheckCampaign.cpp  episodes, enemy decks, level loot, drop tables
//   CheckEconomy.cpp   global settings, ranks, prices, shop tiles, summoning gates
//   CheckTutorial.cpp  what the guide relies on, and the first battle played on the real game
// A family only adds findings; none stops another. Every finding names the asset's file (or a
// table in brackets such as "(roster)") and the field.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ConfigAsset.h"
#include "data/EnumNames.h"
#include "tools/validator/ContentValidator.h"

namespace runemarch {
class CardData;
class DungeonData;
class PassiveAbility;
}  // namespace runemarch

namespace runemarch::content {

// The battle scenes' grids hold nine card slots a side: the opening deal puts at most nine cards.
constexpr int kFieldSlots = 9;
// The crafting materials among the resource types.
constexpr int kMaterialFirst = 12, kMaterialLast = 31;

template <class E>
std::string Name(E e) {
    return EnumToString(e);
}

// The enemy deck's power as the campaign's growth rule rates it.
double DeckPower(DungeonData* d);
// What the enemy deck brings to a battle: its deck power, plus what its side-wide abilities add
// once they land on every card they reach (an ally buff on each ally, a debuff on each of the
// player's cards). The level popup shows only the deck power.
double BattleStrength(DungeonData* d);
bool HasBoss(DungeonData* d);
// The enemy cards in deal order (copies expanded).
std::vector<std::string> DealOrder(DungeonData* d);

class Checker {
public:
    Checker(const ContentPaths& p, const ValidationOptions& o) : paths(p), options(o) {}
    ValidationReport report;

    void Run();

private:
    using json = nlohmann::json;

    const ContentPaths& paths;
    const ValidationOptions& options;
    std::set<std::string> sprites;  // bundle names: top level, or folder/name
    std::set<std::string> texts;    // full keys, table.rowkey
    std::map<const ConfigAsset*, json> raw;
    // Set by CheckTutorial when level 0 has the shape the guide needs; the real battle is then
    // played last (it reloads the registries, so no family may hold a definition across it).
    bool playFirstBattle = false;
    std::string firstBattleFile;  // level 0's file, where its findings go

    void Error(const ConfigAsset* a, const std::string& field, const std::string& msg) {
        report.errors.push_back({a ? a->sourceFile : std::string("(configuration)"), field, msg});
    }
    void Error(const std::string& file, const std::string& field, const std::string& msg) {
        report.errors.push_back({file, field, msg});
    }
    void Warn(const std::string& file, const std::string& field, const std::string& msg) {
        report.warnings.push_back({file, field, msg});
    }
    // The asset's own file as authored (the loader keeps only what it understood).
    const json& Raw(const ConfigAsset* a);
    bool Text(const std::string& key) const { return texts.count(key) > 0; }
    void NeedText(const ConfigAsset* a, const std::string& field, const std::string& key) {
        if (!Text(key)) Error(a, field, "no text \"" + key + "\" in " + paths.localization);
    }
    void NeedSprite(const ConfigAsset* a, const std::string& field, const std::string& name) {
        if (!sprites.count(name)) Error(a, field, "no sprite \"" + name + "\" in " + paths.spriteManifest);
    }

    // ContentValidator.cpp
    void ReadSprites();
    void ReadTexts();
    std::vector<CardData*> AllCards() const;
    // CheckCards.cpp
    void CheckCards();
    void CheckAbility(const CardData* owner, const PassiveAbility* ab, const std::string& field);
    void CheckChains();
    // CheckItems.cpp
    void CheckItems();
    // CheckCampaign.cpp
    void CheckCampaign();
    // CheckEconomy.cpp
    void CheckEconomy();
    void CheckSummoning();
    // CheckTutorial.cpp
    void CheckTutorial();
    void CheckTutorialNeeds();
    void CheckFirstBattle();
};

}  // namespace runemarch::content
