#pragma once
// AssetsManager: where screens find the shared popups' templates and the three icon atlases.
// It sits in every scene that opens popups; its fields are set in the scene and the rest of the
// game reads them through the statics below, which read the live registry.
//
// A template field holds the name of a layout file under assets/layouts/ (without ".json"); by
// default each is the property's own name ("WarningPopUp"). A name that is not set, not a safe
// file name or has no layout logs and gives nothing. An atlas left empty in the scene is taken
// from the sprite bundle's folder of the same name ("GameIcons", "Summons", "ResourcesIcons").
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

class AssetsManager : public platform::engine::Component {
    RM_COMPONENT(AssetsManager, "AssetsManager")
public:
    using Template = platform::engine::Template;
    using AtlasRef = platform::ui::AtlasRef;

    // The live registry: set when it wakes, cleared when it is destroyed.
    static platform::engine::Ref<AssetsManager> instance;

    AtlasRef gameIcons;
    AtlasRef summons;
    AtlasRef resourcesIcons;

    std::string victoryPopUp = "VictoryPopUp";
    std::string defeatedPopUp = "DefeatedPopUp";
    std::string revivePopUp = "RevivePopUp";
    std::string cardInfoPopUp = "CardInfoPopUp";
    std::string itemInfoPopUp = "ItemInfoPopUp";
    std::string inventoryPopUpPrefab = "InventoryPopUp";
    std::string evolvePopUpPrefab = "EvolvePopUp";
    std::string shopPopUp = "ShopPopUp";
    std::string confirmPurchasePopUp = "ConfirmPurchasePopUp";
    std::string summoningPopUp = "SummoningPopUp";
    std::string summoningInfoPopUp = "SummoningInfoPopUp";
    std::string summoningGatesPopUp = "SummoningGatesPopUp";
    std::string summoningResultPopUp = "SummoningResultPopUp";
    std::string mapPopUp = "MapPopUp";
    std::string dungeonInfoPopup = "DungeonInfoPopup";
    std::string settingsPopUp = "SettingsPopUp";
    std::string warningPopUp = "WarningPopUp";
    std::string lootPopUp = "LootPopUp";
    std::string infoPopUp = "InfoPopUp";
    std::string rankUpPopUp = "RankUpPopUp";
    std::string rankInfoPopUp = "RankInfoPopUp";

    AssetsManager() = default;
    AssetsManager(const AssetsManager&) = default;

    void Awake() override;
    void OnDestroy() override;

    // Atlases.
    static AtlasRef GameIcons();
    static AtlasRef Summons();
    static AtlasRef ResourcesIcons();
    // Starts decoding those three atlases from the open sprite bundle on worker threads, so the
    // first screen that shows one (a fresh profile's first battle) finds it decoded instead of
    // decoding it in one of its frames; the first lookup waits for a decode still on its way.
    static void PrefetchAtlases();

    // Templates (null, logged, when missing).
    static const Template* VictoryPopUp();
    static const Template* DefeatedPopUp();
    static const Template* RevivePopUp();
    static const Template* CardInfoPopUp();
    static const Template* ItemInfoPopUp();
    static const Template* InventoryPopUp();
    static const Template* EvolvePopUp();
    static const Template* ShopPopUp();
    static const Template* ConfirmPurchasePopUp();
    static const Template* SummoningPopUp();
    static const Template* SummoningInfoPopUp();
    static const Template* SummoningGatesPopUp();
    static const Template* SummoningResultPopUp();
    static const Template* MapPopUp();
    static const Template* DungeonInfoPopup();
    static const Template* SettingsPopUp();
    static const Template* WarningPopUp();
    static const Template* LootPopUp();
    static const Template* InfoPopUp();
    static const Template* RankInfoPopUp();
    static const Template* RankUpPopUp();

    // The template behind a property by the property's name ("WarningPopUp"), for code that opens
    // popups by name; null (logged) for a name that is no property or a missing template.
    static const Template* TemplateByProperty(std::string_view property);

    // Where layout files are read from when no template resolver is installed or it lacks a name.
    static const std::string& LayoutsFolder();
    static void SetLayoutsFolder(std::string folder);

    // No registry, default folder, no cached atlases (test fixtures).
    static void ResetStatics();

    static void DeclareFields(platform::ui::Fields<AssetsManager>& f);

private:
    static const Template* Resolve(const std::string AssetsManager::*field, std::string_view property);
    static AtlasRef Atlas(AtlasRef AssetsManager::*field, std::string_view section);
};

// Registers SpriteStorage and AssetsManager by name with their layout fields.
void RegisterAssetComponents();

}  // namespace runemarch
