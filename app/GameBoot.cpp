#include "app/GameBoot.h"

#include <memory>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/AttributionManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/DebugOptions.h"
#include "app/IAPManager.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuComponents.h"
#include "app/NotificationManager.h"
#include "app/PlaceholderScene.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "app/StartSceneController.h"
#include "app/UiWidgets.h"
#include "app/WarningPopUpController.h"
#include "battle/BattleComponents.h"
#include "campaign/CampaignComponents.h"
#include "campaign/ShopComponents.h"
#include "campaign/summoning/SummoningComponents.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardInfoAbility.h"
#include "collection/DeckManager.h"
#include "collection/EvolvePopUpController.h"
#include "collection/InventoryComponents.h"
#include "collection/LevelUpBlockUI.h"
#include "collection/RosterLayout.h"
#include "data/AssetsManager.h"
#include "data/DeckCardSorter.h"
#include "data/ScriptableObjectsLoader.h"
#include "data/TimersController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/UiSystem.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {

namespace ui = platform::ui;

namespace {
std::unique_ptr<ui::LayoutLibrary>& Library() {
    static std::unique_ptr<ui::LayoutLibrary> library;
    return library;
}
}  // namespace

void RegisterGameComponents() {
    ui::RegisterUiComponents();
    RegisterAssetComponents();
    // The shell and its views.
    ui::RegisterUiType<AppManager>();
    ui::RegisterUiType<CanvasOrder>();
    ui::RegisterUiType<CanvasesController>();
    ui::RegisterUiType<StartSceneController>();
    ui::RegisterUiType<WarningPopUpController>();
    ui::RegisterUiType<ConfirmPurchasePopUpController>();
    ui::RegisterUiType<InfoPopUpController>();
    ui::RegisterUiType<ButtonScript>();
    ui::RegisterUiType<ButtonSwapState>();
    ui::RegisterUiType<ScaleAnim>();
    ui::RegisterUiType<SpriteAnim>();
    ui::RegisterUiType<MenuBackgroundAnim>();
    ui::RegisterUiType<PlaceholderScene>();
    // The services and the loader of the start scene.
    ui::RegisterUiType<SoundManager>();
    ui::RegisterUiType<LocalizationManager>();
    ui::RegisterUiType<LocalizedText>();
    ui::RegisterUiType<AnalyticsManager>();
    ui::RegisterUiType<NotificationManager>();
    ui::RegisterUiType<AttributionManager>();
    ui::RegisterUiType<AttributionCallbacks>();
    ui::RegisterUiType<IAPManager>();
    ui::RegisterUiType<TimersController>();
    ui::RegisterUiType<ScriptableObjectsLoader>();
    // The menu scene's controllers, its top bar, popups and loot tiles.
    RegisterMenuComponents();
    // The collection screens' card information popup and its rows.
    ui::RegisterUiType<CardDeckInfoPopUp>();
    ui::RegisterUiType<CardInfoAbility>();
    ui::RegisterUiType<UnlockableAbilityItemUI>();
    // The inventory with its battle item slots, the item information popup and crafting.
    RegisterInventoryComponents();
    // The campaign map, the level popup and the loot preview.
    RegisterCampaignComponents();
    // The battle scenes' field, cards, effects and flow.
    RegisterBattleComponents();
    // The shop, its tiles and the shop item information popup.
    RegisterShopComponents();
    // The summoning menu, offer, reveal and result list.
    RegisterSummoningComponents();
    // The roster tiles carry their sort keys on a component of their own.
    platform::engine::ComponentRegistry::Register<DeckCardSorter>();
    ui::RegisterUiType<CardUI>();
    ui::RegisterUiType<HeroCardUI>();
    ui::RegisterUiType<TapDeckCard>();
    ui::RegisterUiType<CardsSortPopUpController>();
    ui::RegisterUiType<DeckManager>();
    ui::RegisterUiType<PlayerDeckController>();
    ui::RegisterUiType<PlayerDecksScroll>();
    ui::RegisterUiType<DeckManagerScene>();
    ui::RegisterUiType<LevelUpBlockUI>();
    ui::RegisterUiType<CardUpgradeScreen>();
    ui::RegisterUiType<EvolvePopUpController>();
    ui::RegisterUiType<EvolveResourceItem>();
    ui::RegisterUiType<CardEvolveScreen>();
    ui::RegisterUiType<ContentCardSize>();
    ui::RegisterUiType<BlockCardSize>();
    ui::RegisterUiType<CardUILocked>();
    // The tutorial guide on the shell's object, its pointers and bubbles; the shell and the
    // battle reach it through TutorialHooks only.
    ui::RegisterUiType<TutorialManager>();
    ui::RegisterUiType<ArrowPointer>();
    ui::RegisterUiType<TutorialInfo>();
    TutorialManager::InstallHooks();

    // Localized texts show on the label of their object.
    LocalizedText::Setter() = [](platform::engine::GameObject* object, const std::string& text) {
        if (!object) return;
        if (auto* label = object->GetComponent<ui::Label>()) label->SetText(text);
    };
}

std::string ScenesFolder() { return ShellTemplates::LayoutsFolder() + "/scenes"; }

bool RegisterGameScenes(platform::engine::Engine& engine) {
    struct Entry {
        int index;
        const char* name;
        const char* file;
    };
    static constexpr Entry kScenes[] = {
        {0, "StartScene", "StartScene.json"}, {1, "Menu", "Menu.json"},     {2, "Battle_1", "Battle_1.json"},
        {3, "DeckEditor", "DeckEditor.json"}, {4, "Battle_2", "Battle_2.json"}, {5, "Battle_3", "Battle_3.json"},
    };
    bool ok = true;
    const std::string folder = ScenesFolder();
    for (const Entry& e : kScenes) ok = ui::RegisterSceneLayout(engine, e.index, e.name, folder + "/" + e.file) && ok;
    return ok;
}

bool BootGame(platform::engine::Engine& engine, const BootOptions& options) {
    if (!options.layoutsFolder.empty()) ShellTemplates::SetLayoutsFolder(options.layoutsFolder);
    RegisterGameComponents();
    if (!ui::AssetLinks::templates) {
        Library() = std::make_unique<ui::LayoutLibrary>(ShellTemplates::LayoutsFolder());
        ui::AssetLinks::templates = Library().get();
    }
    RegisterGameScenes(engine);
#ifdef RUNEMARCH_DEBUG_CONSOLE
    DebugOptions::Register();
#endif
    if (!engine.LoadSceneNow(AppManager::kStartScene)) {
        platform::system::LogError("BootGame: the start scene could not be loaded");
        return false;
    }
    return true;
}

}  // namespace runemarch
