/*
 * Fills GameSetting and GlobalSetting from a set of configuration assets, matching each asset to
 * its place by object name. The order is read, check, retain, route: pointers into the assets are
 * handed to the registries, so the set is retained first, and a set that fails the check is not
 * routed. The sequence exists as a plain function that answers at once and as a coroutine in the
 * component, which also runs the sprite bundle and profile hooks around the routing. One route
 * table decides for both the check and the dispatch which names and types are accepted.
 */
#include "data/ScriptableObjectsLoader.h"

#include <map>
#include <set>

#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/DataHooks.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "platform/system/Log.h"

namespace runemarch {

using platform::system::LogError;

// The flag only steers SelectRouted; routing itself calls the setter for each matching asset in
// turn. It must therefore agree with how that setter treats a second call, or the check would
// examine a different asset from the one in use.
const std::array<ConfigRoute, 15>& ConfigRoutes() {
    static constexpr std::array<ConfigRoute, 15> routes{{
        {"GlobalSettings", "GlobalConfig", true},
        {"Heroes", "Heroes", true},
        {"Units", "Units", true},
        {"Bosses", "Bosses", true},
        {"Transformations", "Transformations", true},
        {"Items", "Items", true},
        {"Dungeons", "Dungeons", true},
        {"Campaign", "Campaign", true},
        {"DungeonInfo", "DungeonInfo", true},
        {"HeroesInfo", "HeroesInfo", true},
        {"UnitsInfo", "UnitsInfo", true},
        {"RanksConfig", "RanksConfig", true},
        {"PricesInfo", "PricesInfo", false},
        {"ShopConfig", "ShopConfig", false},
        {"SummoningConfig", "SummoningConfig", false},
    }};
    return routes;
}

namespace {

const ConfigRoute* RouteOf(std::string_view name) {
    for (const ConfigRoute& r : ConfigRoutes())
        if (r.name == name) return &r;
    return nullptr;
}

// The casts are unchecked, so the caller must have compared the asset's type with its route first.
// A new route needs both a table row and a branch here. Some setters get the whole asset and
// others the address of a list inside it, so the asset has to stay alive as long as the registry
// uses it.
void Route(ConfigAsset* asset) {
    const std::string& n = asset->name;
    if (n == "GlobalSettings") GlobalSetting::Set(static_cast<GlobalConfig*>(asset));
    else if (n == "Heroes") GameSetting::SetHeroesData(&static_cast<Heroes*>(asset)->heroes);
    else if (n == "Units") GameSetting::SetUnitsData(&static_cast<Units*>(asset)->units);
    else if (n == "Bosses") GameSetting::SetBossesData(&static_cast<Bosses*>(asset)->bosses);
    else if (n == "Transformations") GameSetting::SetTransformationsData(&static_cast<Transformations*>(asset)->units);
    else if (n == "Items") GameSetting::SetItemsData(&static_cast<Items*>(asset)->items);
    else if (n == "Dungeons") GameSetting::SetDungeonsData(&static_cast<Dungeons*>(asset)->dungeonData);
    else if (n == "Campaign") GameSetting::SetEpisodes(&static_cast<Campaign*>(asset)->episodes);
    else if (n == "DungeonInfo") GameSetting::SetDungeonsLootInfo(static_cast<DungeonInfo*>(asset));
    else if (n == "HeroesInfo") GameSetting::SetHeroesLootInfo(&static_cast<HeroesInfo*>(asset)->dropInfo);
    else if (n == "UnitsInfo") GameSetting::SetUnitsLootInfo(&static_cast<UnitsInfo*>(asset)->dropInfo);
    else if (n == "RanksConfig") GlobalSetting::SetRanks(static_cast<RanksConfig*>(asset));
    else if (n == "PricesInfo") GlobalSetting::SetPricesInfo(static_cast<PricesInfo*>(asset));
    else if (n == "ShopConfig") GlobalSetting::SetShopConfig(static_cast<ShopConfig*>(asset));
    else if (n == "SummoningConfig") GlobalSetting::SetSummoningConfig(static_cast<SummoningConfig*>(asset));
}

// The asset that routing ends with for each routed name (type-checked), as routing itself picks it.
std::map<std::string_view, ConfigAsset*> SelectRouted(const std::vector<ConfigAsset*>& objects) {
    std::map<std::string_view, ConfigAsset*> chosen;
    for (ConfigAsset* a : objects) {
        if (!a) continue;
        const ConfigRoute* r = RouteOf(a->name);
        // A wrongly typed asset is passed over without a message, so under requireAll it is
        // reported as absent.
        if (!r || a->AssetType() != r->type) continue;
        // With two assets A and B of one name in that order, "Heroes" ends with B and "ShopConfig"
        // with A. The key is the table's own string, which lives as long as the program, not the
        // asset's.
        if (r->laterWins || !chosen.count(r->name)) chosen[r->name] = a;
    }
    return chosen;
}

// Names the culprit in an error: the file it came from, or the asset's name when no file is
// recorded.
std::string Where(const ConfigAsset* a) { return a->sourceFile.empty() ? a->name : a->sourceFile; }

}  // namespace

void RouteConfigAssets(const std::vector<ConfigAsset*>& objects) {
    for (ConfigAsset* asset : objects) {
        if (!asset) continue;
        const ConfigRoute* r = RouteOf(asset->name);
        if (!r) continue;
        // This test has to stand before Route, which casts by name alone. One bad asset does not
        // stop the others from being routed.
        if (asset->AssetType() != r->type) {
            LogError("ScriptableObjectsLoader: asset \"" + asset->name + "\" is a " + std::string(asset->AssetType()) +
                     ", expected a " + std::string(r->type) + "; skipped");
            continue;
        }
        Route(asset);
    }
}

// Stops at the first broken rule and returns it; an empty result means that all applicable rules
// hold. In a partial set, a rule whose tables are absent is skipped. The casts below rely on
// SelectRouted having matched each type.
std::optional<ConfigError> CheckRoutedConfig(const std::vector<ConfigAsset*>& objects, bool requireAll) {
    const auto chosen = SelectRouted(objects);
    const auto get = [&](std::string_view name) -> ConfigAsset* {
        auto it = chosen.find(name);
        return it == chosen.end() ? nullptr : it->second;
    };
    if (requireAll)
        for (const ConfigRoute& r : ConfigRoutes())
            if (!get(r.name))
                return ConfigError{"(configuration)", "", "no asset named \"" + std::string(r.name) + "\" of type " +
                                                              std::string(r.type)};

    // Card names are unique across the four card lists.
    std::map<std::string, const CardData*> cardNames;
    // Holds each distinct card once, in list order, for the ability check further down.
    std::vector<const CardData*> cards;
    const std::pair<std::string_view, std::vector<CardData*>*> lists[] = {
        {"Heroes", get("Heroes") ? &static_cast<Heroes*>(get("Heroes"))->heroes : nullptr},
        {"Units", get("Units") ? &static_cast<Units*>(get("Units"))->units : nullptr},
        {"Bosses", get("Bosses") ? &static_cast<Bosses*>(get("Bosses"))->bosses : nullptr},
        {"Transformations", get("Transformations") ? &static_cast<Transformations*>(get("Transformations"))->units : nullptr},
    };
    for (const auto& [listName, list] : lists) {
        if (!list) continue;
        for (const CardData* c : *list) {
            if (!c) continue;
            auto [it, fresh] = cardNames.emplace(c->CardName(), c);
            // The same card object may be listed twice; only two different objects sharing a name
            // are an error. The one met later is blamed, and the earlier one is named in the text.
            if (!fresh && it->second != c)
                return ConfigError{Where(c), "cardName", "the card name \"" + c->CardName() + "\" is also used by " +
                                                             Where(it->second)};
            if (fresh) cards.push_back(c);
        }
    }

    // Item names are unique in the item list.
    if (auto* items = static_cast<Items*>(get("Items"))) {
        // Same rule as for cards: a repeated pointer passes, a second object with the name does
        // not.
        std::map<std::string, const ItemData*> names;
        for (const ItemData* i : items->items) {
            auto [it, fresh] = names.emplace(i->ItemName(), i);
            if (!fresh && it->second != i)
                return ConfigError{Where(i), "itemName", "the item name \"" + i->ItemName() + "\" is also used by " +
                                                             Where(it->second)};
        }
    }

    // Every opened ability has a stage level.
    if (auto* global = static_cast<GlobalConfig*>(get("GlobalSettings")))
        for (const CardData* c : cards)
            if (c->OpenPassiveAbility().size() > global->cardStageLevel.size())
                return ConfigError{Where(c), "openPassiveAbility",
                                   "opens " + std::to_string(c->OpenPassiveAbility().size()) +
                                       " abilities, but cardStageLevel of " + Where(global) + " has only " +
                                       std::to_string(global->cardStageLevel.size()) + " stage levels"};

    // Enemy decks and drop tables name real cards.
    const bool haveCards = !cardNames.empty() || requireAll;
    auto* dungeons = static_cast<Dungeons*>(get("Dungeons"));
    // With no card names known, a partial set would fail on every deck, so the test waits for card
    // lists unless the full set is required.
    if (dungeons && haveCards)
        for (const DungeonData* d : dungeons->dungeonData)
            for (size_t i = 0; i < d->dungeonCards.size(); ++i)
                if (!cardNames.count(d->dungeonCards[i].name))
                    return ConfigError{Where(d), "dungeonCards[" + std::to_string(i) + "].name",
                                       "\"" + d->dungeonCards[i].name + "\" is not the name of a card in the card lists"};
    // Both drop tables obey one rule, and the position in the message counts from 0: the third row
    // is dropInfo[2].
    for (std::string_view tableName : {"HeroesInfo", "UnitsInfo"}) {
        ConfigAsset* a = get(tableName);
        if (!a || !haveCards) continue;
        const auto& table = tableName == "HeroesInfo" ? static_cast<HeroesInfo*>(a)->dropInfo
                                                      : static_cast<UnitsInfo*>(a)->dropInfo;
        for (size_t i = 0; i < table.size(); ++i)
            if (!cardNames.count(table[i].id))
                return ConfigError{Where(a), "dropInfo[" + std::to_string(i) + "].id",
                                   "\"" + table[i].id + "\" is not the name of a card in the card lists"};
    }

    // Episodes: deck indexes inside the deck list, one map position per level; a loot row per level.
    if (auto* campaign = static_cast<Campaign*>(get("Campaign"))) {
        // Summed over all episodes, since the loot table is one list for the campaign: episodes of
        // 10 and 12 levels need 22 rows.
        size_t totalLevels = 0;
        for (const CampaignEpisode* e : campaign->episodes) {
            for (size_t i = 0; i < e->levelsIDs.size(); ++i) {
                const int32_t id = e->levelsIDs[i];
                // The negative test comes before the cast, which would turn -1 into a huge index.
                // With 40 decks, 0 to 39 pass and 40 is refused.
                if (dungeons && (id < 0 || static_cast<size_t>(id) >= dungeons->dungeonData.size()))
                    return ConfigError{Where(e), "levelsIDs[" + std::to_string(i) + "]",
                                       "enemy deck " + std::to_string(id) + " is outside the deck list of " +
                                           Where(dungeons) + " (" + std::to_string(dungeons->dungeonData.size()) +
                                           " decks)"};
            }
            // The counts must be equal; a surplus position is refused as well.
            if (e->levelsPositions.size() != e->levelsIDs.size())
                return ConfigError{Where(e), "levelsPositions",
                                   "needs one map position per level (" + std::to_string(e->levelsIDs.size()) +
                                       "), found " + std::to_string(e->levelsPositions.size())};
            totalLevels += e->levelsIDs.size();
        }
        // Only a shortage is an error here; extra loot rows pass.
        if (auto* info = static_cast<DungeonInfo*>(get("DungeonInfo")); info && info->loot.size() < totalLevels)
            return ConfigError{Where(info), "loot",
                               "needs a loot row for each of the campaign's " + std::to_string(totalLevels) +
                                   " levels, found " + std::to_string(info->loot.size())};
    }
    return std::nullopt;
}

// A read failure returns before the assets are touched, and a check failure returns before
// anything is retained or routed.
std::optional<ConfigError> LoadConfigFolderIntoRegistries(const std::string& folder) {
    ConfigReadResult read = ReadConfigFolder(folder);
    if (!read.ok()) return read.error;
    if (auto error = CheckRoutedConfig(read.assets->Objects(), true)) return error;
    ConfigAssetSet::Retain(read.assets);
    RouteConfigAssets(read.assets->Objects());
    return std::nullopt;
}

// The registries are emptied before the assets are released, so they are not left pointing at
// freed ones.
void ResetConfigRegistries() {
    GameSetting::Reset();
    GlobalSetting::Reset();
    ConfigAssetSet::ReleaseAll();
}

// --- the component ---

platform::engine::Ref<ScriptableObjectsLoader> ScriptableObjectsLoader::instance;

// With the macro defined, the folder is found in the source tree; otherwise the path is relative
// to the working directory.
std::string ScriptableObjectsLoader::DefaultConfigFolder() {
#ifdef RUNEMARCH_SOURCE_DIR
    return std::string(RUNEMARCH_SOURCE_DIR) + "/assets/config";
#else
    return "assets/config";
#endif
}

// The newest loader to wake takes over the reference from an earlier one.
void ScriptableObjectsLoader::Awake() { instance = this; }

void ScriptableObjectsLoader::Start() {
    if (isLoaded) return;
    // The routine waits for a fixed step before it does any work, so clearing the flags after this
    // call cannot wipe out its result.
    Begin();
    isLoaded = false;
    isDownloaded = false;
}

void ScriptableObjectsLoader::OnDestroy() {
    // If a newer loader has already taken over, the reference is left to it.
    if (instance.get() == this) instance.reset();
    if (loadConfigs) StopCoroutine(loadConfigs);
}

// After a successful load `objects` is filled, so a further load routes the same assets again
// without reading the folder.
void ScriptableObjectsLoader::StartLoad() {
    isLoaded = false;
    Begin();
}

void ScriptableObjectsLoader::SetConfigs() { Begin(); }

void ScriptableObjectsLoader::Begin() {
    // Stopping the earlier routine first keeps at most one load pending.
    if (loadConfigs) StopCoroutine(loadConfigs);
    loadConfigs = StartCoroutine(LoadConfigs());
}

platform::engine::Routine ScriptableObjectsLoader::LoadConfigs() {
    // The hooks are looked up after this wait, so one that another component installs in the
    // meantime is still used.
    co_await platform::engine::WaitForFixedUpdate();
    // Everything below runs inside that one fixed step.
    if (objects.empty()) {
        // Only a set read here is checked as a whole and retained. Assets put into `objects` by
        // someone else go straight to routing, and their owner must keep them alive.
        ConfigReadResult read = ReadConfigFolder(configFolder);
        std::optional<ConfigError> error = read.error;
        // The assets are touched only when reading gave no error.
        if (!error) error = CheckRoutedConfig(read.assets->Objects(), true);
        if (error) {
            // The game cannot start meaningfully on broken configuration: stop here, loudly.
            loadError = error->Text();
            LogError("ScriptableObjectsLoader: configuration not loaded: " + loadError);
            // `objects` is still empty at this point, so a later attempt reads the folder again.
            co_return;
        }
        // Retained before the local result goes out of scope, because `objects` holds bare
        // pointers.
        ConfigAssetSet::Retain(read.assets);
        objects = read.assets->Objects();
    }
    loadError.clear();
    if (DataHooks::openSpriteBundle) DataHooks::openSpriteBundle();
    RouteConfigAssets(objects);
    if (DataHooks::loadAll) DataHooks::loadAll();
    // Raised last, so whoever polls IsLoaded finds the registries routed and the profile hook
    // finished.
    isLoaded = true;
}

}  // namespace runemarch
