#pragma once
// ScriptableObjectsLoader: the start scene's component that fills the registries once per run.
// One fixed step after it first runs it opens the sprite bundle, routes each named configuration
// asset into GameSetting or GlobalSetting, and has the shell load the player profile.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigJson.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace runemarch {

// One routed name: the asset type it must have, and whether a later asset of the same name
// replaces an earlier one (the first twelve) or the earlier one stays (the last three).
struct ConfigRoute {
    std::string_view name;
    std::string_view type;
    bool laterWins;
};
const std::array<ConfigRoute, 15>& ConfigRoutes();

// Routes the assets in list order by object name. Names outside the table are skipped silently;
// an asset of the wrong type under a routed name is logged and skipped.
void RouteConfigAssets(const std::vector<ConfigAsset*>& objects);

// The rules that tie the routed assets together: all fifteen present with their types (when
// requireAll), episodes' deck indexes inside the deck list, one map position per level, a loot row
// per level, drop tables and enemy decks naming real cards, unique card and item names, a stage
// level for every opened ability.
std::optional<ConfigError> CheckRoutedConfig(const std::vector<ConfigAsset*>& objects, bool requireAll);

// Reads a configuration folder, checks it and routes it into the registries, which keep the assets
// for the rest of the run. Nothing is routed when the folder has a broken asset.
std::optional<ConfigError> LoadConfigFolderIntoRegistries(const std::string& folder);

// Empties both registries and lets go of every routed asset (tests; the game loads once per run).
void ResetConfigRegistries();

class ScriptableObjectsLoader : public platform::engine::Component {
    RM_COMPONENT(ScriptableObjectsLoader, "ScriptableObjectsLoader")
public:
    // The live loader.
    static platform::engine::Ref<ScriptableObjectsLoader> instance;
    // Where the configuration files are read from when `objects` was not set otherwise.
    static std::string DefaultConfigFolder();

    ScriptableObjectsLoader() = default;
    ScriptableObjectsLoader(const ScriptableObjectsLoader& o)
        : Component(o), objects(o.objects), configFolder(o.configFolder) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsLoaded() const { return isLoaded; }
    bool IsDownloaded() const { return isDownloaded; }
    // Why the load stopped (a broken configuration asset); empty while none.
    const std::string& LoadError() const { return loadError; }

    // Not used by the game: clears IsLoaded and loads again; loads again keeping the flags.
    void StartLoad();
    void SetConfigs();

    // The assets to route, in any order. Left empty, they are read from `configFolder`.
    std::vector<ConfigAsset*> objects;
    std::string configFolder = DefaultConfigFolder();

private:
    platform::engine::Routine LoadConfigs();
    void Begin();

    bool isLoaded = false;
    bool isDownloaded = false;
    std::string loadError;
    platform::engine::RoutineHandle loadConfigs;
};

}  // namespace runemarch
