#include "tools/validator/ContentValidator.h"
#include "tools/validator/TutorialScripts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "campaign/summoning/SummonRoll.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/ConfigJson.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"
#include "data/ScriptableObjectsLoader.h"

namespace runemarch::content {

namespace fs = std::filesystem;
using json = nlohmann::json;
using GS = GameSetting;
using Ab = PassiveAbility::Abilities;

std::string Finding::Text() const {
    std::string t = file + ": ";
    if (!field.empty()) t += field + ": ";
    return t + message;
}

ContentPaths ContentPaths::InSourceTree(const std::string& root) {
    return {root + "/assets/config", root + "/assets/localization", root + "/assets/sprites/manifest.json"};
}

bool ValidationReport::HasError(const std::string& needle) const {
    for (const Finding& f : errors)
        if (f.Text().find(needle) != std::string::npos) return true;
    return false;
}

std::string ValidationReport::Text() const {
    std::string t;
    for (const Finding& f : errors) t += "error: " + f.Text() + "\n";
    for (const Finding& f : warnings) t += "warning: " + f.Text() + "\n";
    return t;
}

namespace {

// The battle scenes' grids hold nine card slots a side: the opening deal puts at most nine cards.
constexpr int kFieldSlots = 9;
constexpr int kMaterialFirst = 12, kMaterialLast = 31;

template <class E>
std::string Name(E e) {
    return EnumToString(e);
}

class Checker {
public:
    explicit Checker(const ContentPaths& p) : paths(p) {}
    ValidationReport report;

    void Run();

private:
    const ContentPaths& paths;
    std::set<std::string> sprites;  // bundle names: top level, or folder/name
    std::set<std::string> texts;    // full keys, table.rowkey
    std::map<const ConfigAsset*, json> raw;

    void Error(const ConfigAsset* a, const std::string& field, const std::string& msg) {
        report.errors.push_back({a ? a->sourceFile : std::string("(configuration)"), field, msg});
    }
    void Error(const std::string& file, const std::string& field, const std::string& msg) {
        report.errors.push_back({file, field, msg});
    }
    void Warn(const std::string& file, const std::string& field, const std::string& msg) {
        report.warnings.push_back({file, field, msg});
    }
    const json& Raw(const ConfigAsset* a);
    bool Text(const std::string& key) const { return texts.count(key) > 0; }
    void NeedText(const ConfigAsset* a, const std::string& field, const std::string& key) {
        if (!Text(key)) Error(a, field, "no text \"" + key + "\" in " + paths.localization);
    }
    void NeedSprite(const ConfigAsset* a, const std::string& field, const std::string& name) {
        if (!sprites.count(name)) Error(a, field, "no sprite \"" + name + "\" in " + paths.spriteManifest);
    }

    void ReadSprites();
    void ReadTexts();
    std::vector<CardData*> AllCards() const;
    void CheckCards();
    void CheckAbility(const CardData* owner, const PassiveAbility* ab, const std::string& field);
    void CheckChains();
    void CheckItems();
    void CheckCampaign();
    void CheckEconomy();
    void CheckSummoning();
    void CheckTutorial();
};

const json& Checker::Raw(const ConfigAsset* a) {
    auto it = raw.find(a);
    if (it != raw.end()) return it->second;
    json j = json::object();
    std::ifstream in(a->sourceFile, std::ios::binary);
    if (in) {
        std::stringstream s;
        s << in.rdbuf();
        j = json::parse(s.str(), nullptr, false);
        if (j.is_discarded()) j = json::object();
    }
    return raw.emplace(a, std::move(j)).first->second;
}

void Checker::ReadSprites() {
    std::ifstream in(paths.spriteManifest, std::ios::binary);
    std::stringstream s;
    if (in) s << in.rdbuf();
    const json m = json::parse(s.str(), nullptr, false);
    if (m.is_discarded() || !m.is_object()) {
        Error(paths.spriteManifest, "", "cannot be read as JSON");
        return;
    }
    if (auto cp = m.find("cardPortraits"); cp != m.end() && cp->contains("cards"))
        for (const json& c : (*cp)["cards"])
            if (c.contains("image") && c["image"].is_string()) sprites.insert(c["image"].get<std::string>());
    if (auto sets = m.find("iconSets"); sets != m.end())
        for (const json& set : *sets) {
            const std::string folder = set.value("folder", "");
            for (const json& i : set.value("icons", json::array()))
                if (i.contains("name") && i["name"].is_string())
                    sprites.insert(folder.empty() ? i["name"].get<std::string>() : folder + "/" + i["name"].get<std::string>());
        }
    // Pictures named in full ("Backgrounds/Cellars", "UI/Panel"): scenery, panels, buttons, backs, ribbons.
    for (const char* section : {"scenery", "panels", "buttons", "backs", "ribbons"})
        if (auto list = m.find(section); list != m.end() && list->is_array())
            for (const json& e : *list)
                if (e.contains("name") && e["name"].is_string()) sprites.insert(e["name"].get<std::string>());
}

void Checker::ReadTexts() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(paths.localization, ec)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string table = entry.path().stem().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (header) {
                header = false;
                continue;
            }
            const std::string key = line.substr(0, line.find(','));
            texts.insert(table + "." + key);
        }
    }
    if (ec) Error(paths.localization, "", "cannot be read: " + ec.message());
}

std::vector<CardData*> Checker::AllCards() const {
    std::vector<CardData*> out;
    for (auto* list : {GS::HeroesData(), GS::UnitsData(), GS::BossesData(), GS::TransformationsData()})
        if (list) out.insert(out.end(), list->begin(), list->end());
    return out;
}

// --- cards and abilities ---

void Checker::CheckCards() {
    const std::pair<std::vector<CardData*>*, GS::CardTypes> lists[] = {
        {GS::HeroesData(), GS::CardTypes::Hero}, {GS::UnitsData(), GS::CardTypes::Unit}, {GS::BossesData(), GS::CardTypes::Boss}};
    for (const auto& [list, type] : lists)
        for (const CardData* c : *list)
            if (c->CardType() != type)
                Error(c, "cardType", "is " + Name(c->CardType()) + " but the card is listed with the " + Name(type) + " cards");
    std::set<int> patterns, attackTypes, elements, kinds;
    for (const CardData* c : AllCards()) {
        const json& r = Raw(c);
        const int targets = r.value("attackTargetCount", 0);
        if (c->AttackPattern() != GS::AttackPattern::Random && targets != 0)
            Error(c, "attackTargetCount", "must be 0 unless the pattern is Random");
        if (c->AttackPattern() == GS::AttackPattern::Random && c->AttackTargetCount() < 1)
            Error(c, "attackTargetCount", "a Random pattern needs at least one target besides the tapped one");
        if (c->CardType() == GS::CardTypes::Hero && r.value("maxResurrectionCount", 0) != 0)
            Error(c, "maxResurrectionCount", "must be 0 for a hero");
        if (c->Strength() < 1) Error(c, "strength", "must be at least 1");
        if (c->CardName().empty()) Error(c, "cardName", "is empty");
        NeedSprite(c, "cardImage", c->CardImage());
        for (const char* part : {".Name.", ".Desc.", ".Story."})
            NeedText(c, "cardName", Name(c->CardType()) + part + c->CardName());
        patterns.insert(EnumValue(c->AttackPattern()));
        attackTypes.insert(EnumValue(c->AttackType()));
        for (size_t listIndex = 0; listIndex < 2; ++listIndex) {
            const auto& abilities = listIndex == 0 ? c->StartPassiveAbility() : c->OpenPassiveAbility();
            const std::string field = listIndex == 0 ? "startPassiveAbility" : "openPassiveAbility";
            for (size_t i = 0; i < abilities.size(); ++i) {
                const PassiveAbility* ab = abilities[i];
                if (!ab) continue;
                kinds.insert(EnumValue(ab->Ability()));
                if (ab->Ability() == Ab::Effect)
                    elements.insert(EnumValue(static_cast<const EffectAbilityObject*>(ab)->DamageTypes()));
                CheckAbility(c, ab, field + "[" + std::to_string(i) + "]");
            }
        }
    }
    const std::string roster = "(roster)";
    if (patterns.size() < 6) Error(roster, "attackPattern", "not every attack pattern is used by a card");
    if (attackTypes.size() < 2) Error(roster, "attackType", "both attack types need cards");
    if (elements.size() < 4) Error(roster, "effect abilities", "not all four elements are used");
    if (kinds.size() < 8) Error(roster, "abilities", "not all eight ability kinds are used");
    if (GS::HeroesData()->size() < 8) Error(roster, "Heroes", "fewer than 8 heroes");
    if (GS::UnitsData()->size() < 40) Error(roster, "Units", "fewer than 40 units");
    if (GS::BossesData()->size() < 6) Error(roster, "Bosses", "fewer than 6 bosses");
}

void Checker::CheckAbility(const CardData* owner, const PassiveAbility* ab, const std::string& field) {
    const json& r = Raw(ab);
    const std::string where = " (" + owner->CardName() + " " + field + ")";
    const auto period = [&](const char* key) {
        if (r.value(key, 1) < 1) Error(ab, key, "a period must be at least 1" + where);
    };
    const auto all = [&](const char* key) { return r.value(key, std::string("All")) == "All"; };
    const auto cardList = [&](const char* key) { return r.contains(key) && r[key].is_array() && !r[key].empty(); };
    switch (ab->Ability()) {
        case Ab::Buff: {
            period("turns");
            if (r.value("maxBuffValue", 0.0) < 0) Error(ab, "maxBuffValue", "must not be negative" + where);
            const bool self = r.value("targetType", std::string()) == "Self";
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
            if (r.value("buffValue", 0.0) <= 0) Error(ab, "buffValue", "must be above 0" + where);
            break;
        }
        case Ab::Debuff:
            period("turns");
            if (cardList("cardBuffID") && (!all("debuffAttackType") || !all("debuffDamageType")))
                Error(ab, "debuffAttackType", "a synergy debuff filters by its card list only (All)" + where);
            if (r.value("debuffValue", 0.0) <= 0) Error(ab, "debuffValue", "must be above 0" + where);
            break;
        case Ab::Effect: {
            period("effectTurns");
            const std::string e = r.value("damageTypes", std::string());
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
            if (!s->SummonCard() || !GS::FindCardData(s->SummonCard()->CardName()))
                Error(ab, "summonCard", "is not a card of the card lists" + where);
            break;
        }
        case Ab::Transformation: {
            period("transformationTurns");
            const auto* t = static_cast<const TransformationAbilityObject*>(ab);
            const auto* forms = GS::TransformationsData();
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

void Checker::CheckChains() {
    // A card that summons or turns into itself, directly or through others, would never finish rating.
    std::map<const CardData*, int> state;  // 1 visiting, 2 done
    std::function<bool(const CardData*)> visit = [&](const CardData* c) -> bool {
        if (!c) return true;
        if (state[c] == 2) return true;
        if (state[c] == 1) return false;
        state[c] = 1;
        for (const auto* list : {&c->StartPassiveAbility(), &c->OpenPassiveAbility()})
            for (const PassiveAbility* ab : *list) {
                const CardData* next = nullptr;
                if (ab && ab->Ability() == Ab::Summoning) next = static_cast<const SummoningAbilityObject*>(ab)->SummonCard();
                if (ab && ab->Ability() == Ab::Transformation)
                    next = static_cast<const TransformationAbilityObject*>(ab)->TransformationCard();
                if (next && !visit(next)) {
                    Error(c, "abilities", "summons or turns into a card that leads back to itself");
                    state[c] = 2;
                    return true;
                }
            }
        state[c] = 2;
        return true;
    };
    for (const CardData* c : AllCards()) visit(c);
    // Transformation forms are reached only by transforming: they never drop and are never summoned at a gate.
    if (const auto* forms = GS::TransformationsData())
        for (const CardData* f : *forms)
            for (auto* table : {GS::UnitsLootInfo(), GS::HeroesLootInfo()})
                for (const DropInfo& d : *table)
                    if (d.id == f->CardName()) Error(f, "cardName", "a transformation form is listed in a drop table");
}

// --- items ---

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
        if (!(item->ProductionTime() > 0)) Error(item, "productionTime", "must be above 0 seconds");
        if (item->MaxBattleCapacity() < 1) Error(item, "maxBattleCapacity", "must be at least 1");
        const json& r = Raw(item);
        if (item->ItemTypes() == GS::ItemTypes::Attack) {
            ++attack;
            const auto* a = static_cast<const ItemAttack*>(item);
            if (a->Damage() < 1 && a->EffectPower() < 1) Error(item, "damage", "an attack item needs damage or an effect");
            if (a->EffectPower() > 0 && a->EffectMoves() < 1) Error(item, "effectMoves", "an effect needs moves");
            if (a->AttackPattern() != GS::AttackPattern::Random && a->AttackTargetCount() != 0)
                Error(item, "attackTargetCount", "must be 0 unless the pattern is Random");
            if (a->AttackPattern() == GS::AttackPattern::Random && a->AttackTargetCount() < 1)
                Error(item, "attackTargetCount", "a Random pattern needs further targets");
        } else {
            ++defence;
            if ((r.value("buffValue", 0) == 0) != (r.value("buffMoves", 0) == 0))
                Error(item, "buffValue", "a buff needs both a value and moves");
        }
        // The description's placeholders must have numbers to show.
        const size_t params = GS::GetBattleItemParameters(item).size();
        const std::string key = "Item.Desc." + item->ItemName();
        std::ifstream in(paths.localization + "/Item.csv", std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Desc." + item->ItemName() + ",", 0) == 0)
                for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
                    const size_t close = line.find('}', at);
                    if (close == std::string::npos) break;
                    const std::string digits = line.substr(at + 1, close - at - 1);
                    if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
                    if (static_cast<size_t>(std::stoi(digits)) >= params)
                        Error("Item.csv", key, "uses {" + digits + "} but the item has only " + std::to_string(params) +
                                                   " positive numbers to show");
                }
    }
    if (attack + defence < 16) Error("(items)", "Items", "fewer than 16 battle items");
    if (attack == 0 || defence == 0) Error("(items)", "Items", "both attack and defence items are needed");
    for (int m = kMaterialFirst; m <= kMaterialLast; ++m)
        if (!materialsUsed.count(m))
            Error("(items)", "craftingMaterials", Name(static_cast<GS::ResourceType>(m)) + " is used by no item");
}

// --- campaign ---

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

// --- economy ---

void Checker::CheckEconomy() {
    GlobalConfig* gc = GlobalSetting::GlobalConfig();
    const auto& stages = gc->CardStageLevel();
    for (size_t i = 1; i < stages.size(); ++i)
        if (stages[i] <= stages[i - 1]) Error(gc, "cardStageLevel", "stage levels must rise");
    if (!stages.empty() && stages.back() > gc->MaxCardLevel()) Error(gc, "cardStageLevel", "beyond maxCardLevel");
    if (gc->EvolvePrice().size() < 4) Error(gc, "evolvePrice", "needs a bill for evolving to each of rarities 2 to 5");
    if (gc->MaxRank() < 2) Error(gc, "maxRank", "must be at least 2");
    if (!(gc->StaminaRegenBaseValue() >= 1)) Error(gc, "staminaRegenBaseValue", "must be at least one second");
    if (!(gc->StrengthMultiplier() >= 1)) Error(gc, "strengthMultiplier", "cards must not weaken with levels");
    if (gc->CardsSlotsBuyAmount() < 1) Error(gc, "cardsSlotsBuyAmount", "must be at least 1");

    RanksConfig* ranks = GlobalSetting::Ranks();
    if (static_cast<int>(ranks->ranks.size()) != gc->MaxRank())
        Error(ranks, "ranks", "needs one row per rank up to maxRank (" + std::to_string(gc->MaxRank()) + ")");
    for (size_t r = 0; r < ranks->ranks.size(); ++r) {
        const auto& v = ranks->ranks[r].values;
        const std::string f = "ranks[" + std::to_string(r) + "].values";
        if (v.size() != 7) continue;
        for (int x : v)
            if (x < 0) Error(ranks, f, "negative value");
        if (v[4] < 1) Error(ranks, f + "[4]", "stamina maximum must be at least 1");
        if (v[5] < 1 || v[6] < 1) Error(ranks, f, "roster slots must be at least 1");
        if (r > 0) {
            const auto& p = ranks->ranks[r - 1].values;
            if (p.size() == 7 && (v[4] < p[4] || v[5] < p[5] || v[6] < p[6]))
                Error(ranks, f, "stamina and slots must not shrink at a higher rank");
        }
    }

    PricesInfo* prices = GlobalSetting::PricesInfo();
    std::set<std::string> ids;
    for (const PriceInfo& p : prices->prices) {
        if (!ids.insert(p.ID()).second) Error(prices, "prices", "the id \"" + p.ID() + "\" is used twice");
        if (p.Currency() != PriceInfo::PurchasedCurrency::Money && !p.PriceValue())
            Error(prices, "prices." + p.ID() + ".price", "must be a whole number");
        if (p.Currency() == PriceInfo::PurchasedCurrency::Money && p.Product() != PriceInfo::PurchasedProduct::Gem)
            Error(prices, "prices." + p.ID(), "the store sells gem packs only");
        if (!p.AmountValue() || *p.AmountValue() < 1) Error(prices, "prices." + p.ID() + ".amount", "must be at least 1");
    }
    const auto need = [&](const std::string& id, PriceInfo::PurchasedProduct product, const std::string& other) {
        const PriceInfo* p = prices->FindPrice(id);
        if (!p) return Error(prices, "prices", "no entry \"" + id + "\"");
        if (p->Product() != product) Error(prices, "prices." + id + ".product", "must be " + Name(product));
        if (p->Currency() != PriceInfo::PurchasedCurrency::Gem) Error(prices, "prices." + id + ".currency", "must be Gem");
        if (!other.empty() && p->Other() != other) Error(prices, "prices." + id + ".other", "must be \"" + other + "\"");
    };
    need("Revive", PriceInfo::PurchasedProduct::Revive, "");
    need("Restore_Stamina", PriceInfo::PurchasedProduct::Resource, "Stamina");
    need("Increase_Cards_Gap", PriceInfo::PurchasedProduct::Resource, "Cards_Gap");
    for (const auto& gate : GlobalSetting::SummoningConfig()->SummoningPanels())
        for (const char* side : {"_1", "_2"}) need("Summon_" + gate.NamePanel() + side, PriceInfo::PurchasedProduct::Summon, "");
    for (const char* store : {"10_gems", "35_gems", "120_gems", "250_gems", "700_gems", "1500_gems"}) {
        bool found = false;
        for (const PriceInfo& p : prices->prices)
            found = found || (p.Currency() == PriceInfo::PurchasedCurrency::Money && p.Price() == store);
        if (!found) Error(prices, "prices", std::string("no gem pack for the store product \"") + store + "\"");
    }

    ShopConfig* shop = GlobalSetting::ShopConfig();
    for (ShopResourcesPanel kind : shop->Panels())
        if (static_cast<size_t>(EnumValue(kind)) >= shop->PanelsColor().size())
            Error(shop, "panelsColor", "no colour for the " + Name(kind) + " panel");
    const std::pair<const std::vector<ShopResourcesItem>*, PriceInfo::PurchasedProduct> tiles[] = {
        {&shop->GemPanels(), PriceInfo::PurchasedProduct::Gem},
        {&shop->CoinPanels(), PriceInfo::PurchasedProduct::Coin},
        {&shop->ResourcesPanels(), PriceInfo::PurchasedProduct::Resource}};
    for (const auto& [list, product] : tiles)
        for (const ShopResourcesItem& t : *list) {
            const std::string f = "tile \"" + t.ID() + "\"";
            NeedSprite(shop, f, "ResourcesIcons/" + t.ID());
            const PriceInfo* p = prices->FindPrice(t.ID());
            if (!p) {
                Error(shop, f, "has no price entry");
                continue;
            }
            if (p->Product() != product) Error(shop, f, "sits on the " + Name(product) + " panel but sells " + Name(p->Product()));
            if (product == PriceInfo::PurchasedProduct::Resource) {
                if (p->Other() != "Stamina" && p->Other() != "Cards_Gap" && p->Other() != "Add_Deck")
                    Error(prices, "prices." + t.ID() + ".other", "the shop knows Stamina, Cards_Gap and Add_Deck");
                if (!Text("PopUps.Shop.Item." + p->Other()))
                    Warn(paths.localization, "PopUps.Shop.Item." + p->Other(), "no text yet (PopUps table)");
            }
        }
}

void Checker::CheckSummoning() {
    const auto& gates = GlobalSetting::SummoningConfig()->SummoningPanels();
    std::set<std::string> names;
    for (const auto& g : gates) names.insert(g.NamePanel());
    for (const char* known : {"Daily", "Unit", "Hero"})
        if (!names.count(known)) Error(GlobalSetting::SummoningConfig(), "summoningPanels", std::string("no gate \"") + known + "\"");
    const auto* forms = GS::TransformationsData();
    for (const auto& g : gates) {
        const std::string f = "gate \"" + g.NamePanel() + "\"";
        NeedSprite(GlobalSetting::SummoningConfig(), f, "Summons/" + g.NamePanel());
        NeedSprite(GlobalSetting::SummoningConfig(), f, "Summons/" + g.NamePanel() + "_Shadow");
        for (const char* part : {".Name", ".NameInfo", ".Description", ".Alert", ".Timer"})
            if (!Text("PopUps." + g.NamePanel() + part))
                Warn(paths.localization, "PopUps." + g.NamePanel() + part, "no text yet (PopUps table)");
        if (!Text("Info." + g.NamePanel() + ".InfoText"))
            Warn(paths.localization, "Info." + g.NamePanel() + ".InfoText", "no text yet (Info table)");
        if (g.SummonList().empty()) {
            Error(GlobalSetting::SummoningConfig(), f, "has no card pool");
            continue;
        }
        double running = 0;
        std::set<int> rarities;
        for (const SummonCard* pool : g.SummonList()) {
            const json& r = Raw(pool);
            if (!r.contains("chance") || !r["chance"].is_array() || r["chance"].size() != 5)
                Error(pool, "chance", "needs exactly five percentages, one per rarity");
            for (size_t i = 0; i < pool->Chance().size() && i < 5; ++i) {
                if (pool->Chance()[i] < 0) Error(pool, "chance", "negative percentage");
            }
            running += std::accumulate(pool->Chance().begin(), pool->Chance().end(), 0.0);
            for (const CardData* c : pool->Cards()) {
                rarities.insert(EnumValue(c->RarityType()));
                if (forms && std::find(forms->begin(), forms->end(), c) != forms->end())
                    Error(pool, "cards", "a transformation form cannot be summoned: " + c->CardName());
            }
        }
        if (std::abs(std::accumulate(g.SummonList()[0]->Chance().begin(), g.SummonList()[0]->Chance().end(), 0.0) - 100) > 1e-6)
            Error(g.SummonList()[0], "chance", "the first pool's percentages must add up to 100");
        // What the roll's walk can reach (a later pool's entries only after earlier pools stay below 100).
        const std::vector<int> reachable = SummonRoll::ReachableRarities(g.SummonList());
        for (int r = 1; r <= 5; ++r) {
            const bool reached = std::find(reachable.begin(), reachable.end(), r) != reachable.end();
            if (reached && !rarities.count(r))
                Error(g.SummonList()[0], "cards", "rarity " + std::to_string(r) + " can be rolled but no card has it");
            if (!reached && rarities.count(r))
                Error(g.SummonList()[0], "cards", "a card of rarity " + std::to_string(r) + " can never be rolled");
        }
        (void)running;
    }
}

// --- the tutorial ---

struct SimCard {
    std::string name;
    int hp = 0;
    bool range = false;
    bool hero = false;
};

// The first battle as the guide plays it (the hero, then the skeleton, the archer and the bat, each
// against the enemy the guide points at), with the hard opponent, then free play. Plain HP exchange:
// the cards involved carry no ability at their level (checked before). Returns empty on a win.
std::string SimulateFirstBattle(SimCard hero, std::vector<SimCard> units, std::vector<SimCard> deck) {
    std::vector<SimCard> enemies, friends{hero};
    const auto refill = [&] {
        while (!deck.empty() && static_cast<int>(enemies.size()) < kFieldSlots) {
            enemies.push_back(deck.front());
            deck.erase(deck.begin());
        }
    };
    const auto clean = [&] {
        std::erase_if(enemies, [](const SimCard& c) { return c.hp <= 0; });
        std::erase_if(friends, [](const SimCard& c) { return c.hp <= 0 && !c.hero; });
        refill();
    };
    const auto strike = [](SimCard& a, SimCard& t) {
        const int ad = a.hp, td = t.hp;
        if (!a.range) a.hp -= td;
        t.hp -= ad;
    };
    const auto opponent = [&] {
        if (enemies.empty()) return;
        std::vector<size_t> order(enemies.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return enemies[a].hp < enemies[b].hp; });
        SimCard& attacker = enemies[order.back()];
        std::vector<size_t> targets;
        for (size_t i = 0; i < friends.size(); ++i)
            if (friends[i].hp > 0 && (!friends[i].hero || friends.size() == 1)) targets.push_back(i);
        if (targets.empty()) targets.push_back(0);
        std::stable_sort(targets.begin(), targets.end(), [&](size_t a, size_t b) { return friends[a].hp > friends[b].hp; });
        strike(attacker, friends[targets.front()]);
    };
    const auto at = [&](size_t i) { return i < enemies.size() && enemies[i].name == "Rat_Default"; };
    refill();
    if (!at(0) || !at(1) || !at(4)) return "the opening deal does not put Rat_Default at positions 0, 1 and 4";
    strike(friends[0], enemies[4]);
    clean();
    if (friends[0].hp <= 0) return "the hero falls to the counter-attack of the first lesson";
    opponent();
    clean();
    if (friends[0].hp <= 0) return "the hero falls in the opponent's first move";
    for (SimCard& u : units) friends.push_back(u);
    const std::pair<const char*, size_t> lessons[] = {{"Skeleton_Default", 4}, {"Archer_Default", 1}, {"Bat_Default", 0}};
    for (const auto& [who, target] : lessons) {
        auto it = std::find_if(friends.begin(), friends.end(), [&](const SimCard& c) { return c.name == who; });
        if (it == friends.end() || it->hp <= 0) return std::string(who) + " has fallen before its lesson";
        if (!at(target)) return "no Rat_Default at position " + std::to_string(target) + " for the lesson of " + who;
        strike(*it, enemies[target]);
        clean();
        if (enemies.empty() && deck.empty()) return "the battle ends before the lesson of the bat";
        opponent();
        clean();
        if (friends[0].hp <= 0) return "the hero falls during the lessons";
    }
    for (int turn = 0; turn < 100; ++turn) {
        if (enemies.empty() && deck.empty()) return "";
        SimCard* bestA = nullptr;
        SimCard* bestT = nullptr;
        std::tuple<bool, bool, int> best{false, false, -1 << 30};
        for (SimCard& a : friends) {
            if (a.hp <= 0) continue;
            for (SimCard& t : enemies) {
                const bool kill = a.hp >= t.hp, dies = !a.range && t.hp >= a.hp;
                if (a.hero && dies) continue;
                std::tuple<bool, bool, int> score{kill, !dies, -t.hp};
                if (!bestA || score > best) best = score, bestA = &a, bestT = &t;
            }
        }
        if (!bestA) return "the player has no safe attack left";
        strike(*bestA, *bestT);
        clean();
        if (enemies.empty() && deck.empty()) return "";
        opponent();
        clean();
        if (friends[0].hp <= 0) return "the start deck loses the first battle";
    }
    return "the first battle does not end";
}

void Checker::CheckTutorial() {
    GlobalConfig* gc = GlobalSetting::GlobalConfig();
    const auto start = GlobalSetting::GetStartDeck();
    const std::vector<std::string> expected{"Arthur", "Skeleton_Default", "Archer_Default", "Bat_Default"};
    if (start != expected)
        Error(gc, "startDeckCardsIds", "the first battle's lessons need Arthur, Skeleton_Default, Archer_Default, Bat_Default");
    const CardData* arthur = GS::HeroData("Arthur");
    if (!arthur) Error(gc, "startDeckCardsIds", "Arthur must be a hero");
    for (const char* u : {"Skeleton_Default", "Archer_Default", "Bat_Default", "Rat_Default"})
        if (!GS::UnitData(u)) Error("(roster)", u, "must be a unit");
    if (!GS::BossData("Rat_king_Boss")) Error("(roster)", "Rat_king_Boss", "must be a boss");
    if (const CardData* archer = GS::UnitData("Archer_Default")) {
        if (archer->AttackType() != GS::AttackTypes::Range) Error(archer, "attackType", "the archer's lesson needs a ranged archer");
        for (const auto* list : {&archer->StartPassiveAbility(), &archer->OpenPassiveAbility()})
            for (const PassiveAbility* ab : *list) {
                if (!ab) continue;
                const bool selfAttack = ab->Ability() == Ab::Buff &&
                                        static_cast<const BuffAbilityObject*>(ab)->TargetType() == GS::AbilityTargetTypes::Self &&
                                        static_cast<const BuffAbilityObject*>(ab)->InflictType() == GS::InflictTypes::Attack;
                if (ab->Ability() == Ab::Effect || selfAttack)
                    Error(archer, "abilities", "the archer's lesson follows its plain projectile: no effect and no self attack buff");
            }
    }
    auto& episodes = *GS::Episodes();
    if (episodes.empty()) return;
    if (episodes[0]->GetLevelCount() < 4) Error(episodes[0], "levelsIDs", "levels 0 to 3 of the tutorial lie in episode 0");
    for (int e : {1, 3, 5})
        if (static_cast<int>(episodes.size()) <= e || episodes[e]->GetLevelCount() < 3)
            Error("(campaign)", "episode " + std::to_string(e), "needs at least three levels");
    const auto levelDeck = [&](int g) -> DungeonData* {
        int n = 0;
        for (size_t e = 0; e < episodes.size(); ++e)
            for (int i = 0; i < episodes[e]->GetLevelCount(); ++i, ++n)
                if (n == g) return GS::DungeonData(static_cast<int32_t>(e), i);
        return nullptr;
    };
    // Level 0: the scripted battle.
    if (DungeonData* d0 = levelDeck(0)) {
        if (d0->RandomPosition()) Error(d0, "randomPosition", "the first battle deals its enemies in a fixed order");
        const auto order = DealOrder(d0);
        const size_t dealt = std::min<size_t>(order.size(), kFieldSlots);
        if (dealt < 5) Error(d0, "dungeonCards", "the first battle deals at least five enemies");
        for (size_t i : {0u, 1u, 4u})
            if (i >= dealt || order[i] != "Rat_Default")
                Error(d0, "dungeonCards", "Rat_Default must stand at field position " + std::to_string(i));
        if (HasBoss(d0)) Error(d0, "dungeonCards", "the first battle has no boss");
        // the simulation needs plain cards
        bool plain = true;
        const auto inEffect = [&](const CardData* c, int level) {
            if (!c) return false;
            for (const PassiveAbility* ab : c->StartPassiveAbility())
                if (ab) return true;
            const auto& stages = gc->CardStageLevel();
            for (size_t k = 0; k < c->OpenPassiveAbility().size() && k < stages.size(); ++k)
                if (c->OpenPassiveAbility()[k] && stages[k] <= level) return true;
            return false;
        };
        std::vector<SimCard> deck;
        for (DeckCard& c : d0->DungeonCards()) {
            const CardData* def = GS::FindCardData(c.name);
            if (!def) continue;
            if (inEffect(def, c.level)) plain = false;
            for (int k = 0; k < c.count; ++k)
                deck.push_back({c.name, GS::CalculateStrengthPower(def->Strength(), c.level, c.rarityType),
                                def->AttackType() == GS::AttackTypes::Range, false});
        }
        std::vector<SimCard> units;
        SimCard hero;
        for (const std::string& n : start) {
            const CardData* def = GS::FindCardData(n);
            if (!def) continue;
            if (inEffect(def, 1)) plain = false;
            SimCard s{n, GS::CalculateStrengthPower(def->Strength(), 1, def->RarityType()),
                      def->AttackType() == GS::AttackTypes::Range, def->CardType() == GS::CardTypes::Hero};
            if (s.hero) hero = s;
            else units.push_back(s);
        }
        if (!plain) {
            Error(d0, "dungeonCards", "the first battle's cards and the start deck must carry no ability in effect, "
                                      "so that its outcome is known");
        } else if (!hero.name.empty()) {
            // The player's deck is shuffled: every order of the three units must work.
            std::sort(units.begin(), units.end(), [](const SimCard& a, const SimCard& b) { return a.name < b.name; });
            do {
                const std::string why = SimulateFirstBattle(hero, units, deck);
                if (!why.empty()) {
                    Error(d0, "dungeonCards", "first battle: " + why);
                    break;
                }
            } while (std::next_permutation(units.begin(), units.end(),
                                           [](const SimCard& a, const SimCard& b) { return a.name < b.name; }));
        }
    }
    if (DungeonData* d2 = levelDeck(2))
        if (std::min<size_t>(DealOrder(d2).size(), kFieldSlots) < 5)
            Error(d2, "dungeonCards", "the long-press lesson of level 2 needs at least five enemies");
    if (DungeonData* d4 = levelDeck(4)) {
        const auto order = DealOrder(d4);
        const auto at = std::find(order.begin(), order.end(), "Rat_king_Boss");
        const bool onField = at != order.end() &&
                             (order.size() <= static_cast<size_t>(kFieldSlots) ||
                              (!d4->RandomPosition() && at - order.begin() < kFieldSlots));
        if (!onField) Error(d4, "dungeonCards", "the boss hint needs Rat_king_Boss on the field after the opening deal");
    }
    // Stamina, gems, coins and cards of the first four levels from a fresh profile.
    const DungeonInfo* info = GS::DungeonsLootInfo();
    if (!info || info->loot.size() < 4) return;
    RanksConfig* ranks = GlobalSetting::Ranks();
    int stamina = 0, exp = 0, gems = 0, coins = gc->StartCoins(), rank = 1, ratDrops = 0, unitDrops = 0;
    int gemsBeforeSummon = 0, chipsBeforeSummon = 0, chips = 0;
    for (int g = 0; g < 4; ++g) {
        const auto& row = info->loot[g].LootResources;
        stamina += info->loot[g].StaminaCost;
        exp += row[0];
        coins += row[1];
        gems += row[2];
        chips += row[7];
        int reached = 1;
        GlobalSetting::ClampExpToRank(exp, reached);
        if (reached > rank) {
            rank = reached;
            gems += ranks->GetResourceRewardForRank(rank, GS::ResourceType::Gem);
            chips += ranks->GetResourceRewardForRank(rank, GS::ResourceType::EpicUnitSummonChip);
        }
        if (g == 2) gemsBeforeSummon = gems, chipsBeforeSummon = chips;
        // a drop is certain when the level tries one and every candidate is a unit (or every one a rat)
        std::vector<std::string> candidates = GS::HeroesDrop(g + 1);
        for (auto& u : GS::UnitsDrop(g + 1)) candidates.push_back(u);
        const bool tries = row[3] > 0 && row[4] > 0 && !candidates.empty();
        const bool allUnits = std::all_of(candidates.begin(), candidates.end(), [](const std::string& n) {
            const CardData* c = GS::FindCardData(n);
            return c && c->CardType() == GS::CardTypes::Unit;
        });
        const bool allRats = std::all_of(candidates.begin(), candidates.end(), [](const std::string& n) { return n == "Rat_Default"; });
        if (tries && allUnits && g < 2) ++unitDrops;
        if (tries && allRats) ++ratDrops;
    }
    if (stamina > ranks->GetStaminaMaxValue(1))
        Error(info, "loot[0..3].StaminaCost", "the first four levels cost more stamina than a fresh profile holds");
    if (unitDrops < 1) Error(info, "loot[0..1]", "the first battles must give a unit for the deck lesson");
    // the two deck lessons may equip rats; the levelling lesson still needs one outside the deck
    if (ratDrops < 3) Error(info, "loot[0..3]", "the first four levels must give three Rat_Default for the levelling lesson");
    if (ranks->GetUnitSlotsMaxValue(1) < 3 + 4 + 1) Error(ranks, "ranks[0].values[6]", "too few unit slots for the tutorial's cards");
    if (const PriceInfo* unit = GlobalSetting::PricesInfo()->FindPrice("Summon_Unit_1")) {
        const int price = unit->PriceValue().value_or(0);
        if (chipsBeforeSummon < 1 && (price < 1 || price > gemsBeforeSummon))
            Error(GlobalSetting::PricesInfo(), "prices.Summon_Unit_1.price",
                  "the summoning lesson needs it affordable with the gems of the first three levels (" +
                      std::to_string(gemsBeforeSummon) + ")");
    }
    if (const CardData* rat = GS::UnitData("Rat_Default")) {
        const int price = GlobalSetting::GetUpgradePriceFromExp(GlobalSetting::GetExpSumFromCard(1, rat->RarityType()));
        if (price < 1) Error(gc, "priceMultCoefficient", "the levelling lesson waits for coins to be paid: the first level-up must cost coins");
        if (price > coins) Error(gc, "startCoins", "the levelling lesson's level-up costs more coins than the player has by then");
    }
}

void Checker::Run() {
    ResetConfigRegistries();
    if (auto error = LoadConfigFolderIntoRegistries(paths.config)) {
        report.errors.push_back({error->file, error->field, error->message});
        return;
    }
    ReadSprites();
    ReadTexts();
    CheckCards();
    CheckChains();
    CheckItems();
    CheckCampaign();
    CheckEconomy();
    CheckSummoning();
    CheckTutorial();
    CheckTutorialScripts(paths, report);
}

}  // namespace

ValidationReport ValidateContent(const ContentPaths& paths) {
    Checker c(paths);
    c.Run();
    return c.report;
}

}  // namespace runemarch::content
