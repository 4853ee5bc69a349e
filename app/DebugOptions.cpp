/*
 * Fills the debug console with named actions and implements each one as a small static function.
 * Register walks a table of function pointers, adds switches for the local store when that store
 * is current, and installs the overlay. The actions hold no state of their own: they change
 * PlayerData, Preferences, the engine's time scale or AppManager::mode, or drive an open screen.
 * Helpers in the unnamed namespace carry the shared guards, so an action pressed in the wrong
 * scene, or with its screen closed, does nothing.
 */
#include "app/DebugOptions.h"

#ifdef RUNEMARCH_DEBUG_CONSOLE
#include <string>

#include "app/AppManager.h"
#include "battle/GameController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "data/CampaignData.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/store/LocalStore.h"
#include "platform/system/Application.h"

namespace runemarch {

using platform::debug::DebugConsole;
using platform::prefs::Preferences;
using platform::system::Application;
using platform::system::ForcedCrash;
using RT = GameSetting::ResourceType;

namespace {
// False also when no engine exists, so callers need no null check of their own before touching
// menu state.
bool InMenu() {
    auto* engine = platform::engine::Engine::CurrentOrNull();
    return engine && engine->activeSceneIndex() == AppManager::kMenuScene;
}

// Outside the menu the press is dropped entirely, so nothing is granted. UpdateCurrency comes
// after the grant, because listeners should find the new amount.
void AddInMenu(RT type, int32_t amount) {
    if (!InMenu()) return;
    PlayerData::AddResource(type, amount);
    AppManager::UpdateCurrency();
}

// Empties a resource through the normal spending path by spending exactly what is held: with 350
// held, 350 is spent. A zero balance is skipped, so SpendResource is not asked for an empty
// amount.
void SpendAll(RT type) {
    const int32_t held = PlayerData::GetResource(type);
    if (held > 0) PlayerData::SpendResource(type, held);
}

void SetTimeScale(float scale) {
    if (auto* engine = platform::engine::Engine::CurrentOrNull()) engine->SetTimeScale(scale);
}

// The mode changes only while the menu is the active scene; during a battle the press is ignored
// and the running mode stays.
void SetMode(int32_t mode) {
    if (InMenu()) AppManager::mode = mode;
}

// A screen counts as open until its closing begins: a second press in the frame it goes (its
// object lives to the end of that frame) must not grant a level's loot twice.
template <class T>
T* OpenScreen(const platform::engine::Ref<T>& instance) {
    T* screen = instance.get();
    if (!screen || !screen->isActiveAndEnabled()) return nullptr;
    const platform::engine::GameObject* o = screen->gameObject();
    return o && !o->destroyPending() ? screen : nullptr;
}

// Wins the current level as a battle's victory would: its loot rolled and granted, which marks
// it completed, opens the next level and saves.
void WinCurrentLevel() {
    GameSetting::GenerationGameLoot(PlayerData::EpisodeAndLevelToNum(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel()));
    GameSetting::GetGameLoot();
}

// Gives 0 for a missing episode table, an index out of range or an empty entry, which makes a loop
// over the levels run no times. The negative test must come before the cast to size_t, where -1
// would turn into a huge index.
int32_t LevelCountOf(int32_t episode) {
    const auto* episodes = GameSetting::Episodes();
    if (!episodes || episode < 0 || static_cast<size_t>(episode) >= episodes->size()) return 0;
    const CampaignEpisode* e = (*episodes)[static_cast<size_t>(episode)];
    return e ? e->GetLevelCount() : 0;
}
}  // namespace

void DebugOptions::Register() {
    // The pointer form of dynamic_cast yields null when the current store is of another type; the
    // store switches below are then left out.
    auto* localStore = dynamic_cast<platform::store::LocalStore*>(&platform::store::StoreService::Current());
    struct Entry {
        const char* category;
        const char* name;
        // Plain function pointers suffice because the actions are static and take no arguments,
        // and they let the whole table be constexpr.
        void (*action)();
    };
    static constexpr Entry kOptions[] = {
        {"Save", "Reset", &Reset},
        {"Coin", "ResetCoin", &ResetCoin},
        {"Coin", "AddCoin100", &AddCoin100},
        {"Gem", "ResetGem", &ResetGem},
        {"Gem", "AddGem1000", &AddGem1000},
        {"Experience", "AddExperience1000", &AddExperience1000},
        {"Experience", "AddExperience10000", &AddExperience10000},
        {"Experience", "LevelUp", &LevelUp},
        {"Stamina", "Stamina_0", &Stamina_0},
        {"Stamina", "RefillStamina", &RefillStamina},
        {"Animation", "AnimSpeedLow", &AnimSpeedLow},
        {"Animation", "AnimSpeedDefault", &AnimSpeedDefault},
        {"Animation", "AnimSpeedHigh", &AnimSpeedHigh},
        {"Tutorial", "DisableTutorial", &DisableTutorial},
        {"GameScene", "LevelWin", &LevelWin},
        {"Game", "CompleteEpisode", &CompleteEpisode},
        {"Game", "CompleteLevel", &CompleteLevel},
        {"Meta", "GiftCards", &GiftCards},
        {"Meta", "AddMaterials100", &AddMaterials100},
        {"Meta", "AddSoulstones10", &AddSoulstones10},
        {"Crash", "CrashAppFatalError", &CrashAppFatalError},
        {"Crash", "CrashAppAbort", &CrashAppAbort},
        {"Crash", "CrashAppAccessViolation", &CrashAppAccessViolation},
        {"Crash", "CrashAppPureVirtualFunction", &CrashAppPureVirtualFunction},
        {"Game Mode", "ModeDefault", &ModeDefault},
        {"Game Mode", "ModeV1", &ModeV1},
        {"Game Mode", "ModeV2", &ModeV2},
    };
    for (const Entry& e : kOptions) DebugConsole::Register(e.category, e.name, e.action);

    // The desktop store's failure switches, to try the shop's error paths by hand.
    if (localStore) {
        using platform::store::PurchaseFailureReason;
        // The store switches capture the pointer found at registration, so they keep acting on
        // that store object, which has to live as long as the console can call them.
        DebugConsole::Register("Store", "StoreFailPurchases", [localStore] {
            localStore->SetPurchaseFailure(PurchaseFailureReason::PaymentDeclined);
        });
        DebugConsole::Register("Store", "StorePurchasesSucceed", [localStore] { localStore->SetPurchaseFailure(std::nullopt); });
        DebugConsole::Register("Store", "StoreHoldDeliveries", [localStore] { localStore->SetHoldDeliveries(true); });
        DebugConsole::Register("Store", "StoreDeliver", [localStore] { localStore->SetHoldDeliveries(false); });
        DebugConsole::Register("Store", "StoreLoseConfirmations", [localStore] { localStore->SetLoseConfirmations(true); });
        DebugConsole::Register("Store", "StoreKeepConfirmations", [localStore] { localStore->SetLoseConfirmations(false); });
    }

    // The console lists what is waiting to remind the player, with its channel and time.
    DebugConsole::SetInfoProvider("Scheduled reminders", [] {
        // Built afresh on each call, so the list follows reminders that are scheduled or cancelled
        // after registration.
        std::vector<std::string> lines;
        for (const auto& n : platform::notify::NotificationService::Current().Scheduled())
            lines.push_back(n.channelId + " @" + std::to_string(n.fireTimeUtc) + ": " + n.title);
        return lines;
    });

    // Without a running engine only the overlay is skipped; the options above are registered all
    // the same.
    if (auto* engine = platform::engine::Engine::CurrentOrNull()) platform::debug::DebugOverlay::Install(*engine);
}

void DebugOptions::Reset() {
    Preferences::LatchWrites();
    Preferences::DeleteAll();
    Preferences::Flush();
    Application::Quit();
}

void DebugOptions::ResetCoin() { SpendAll(RT::Coin); }
void DebugOptions::AddCoin100() { AddInMenu(RT::Coin, 1000); }
void DebugOptions::ResetGem() { SpendAll(RT::Gem); }
void DebugOptions::AddGem1000() { AddInMenu(RT::Gem, 1000); }
void DebugOptions::AddExperience1000() { AddInMenu(RT::Experience, 1000); }
void DebugOptions::AddExperience10000() { AddInMenu(RT::Experience, 10000); }
void DebugOptions::LevelUp() { PlayerData::CHeAtLeVelUp(); }
void DebugOptions::Stamina_0() { SpendAll(RT::Stamina); }
void DebugOptions::RefillStamina() { PlayerData::AddResource(RT::Stamina, PlayerData::GetResourceMaxValue(RT::Stamina)); }
// The three speeds set the scale outright and do not multiply it: pressing Low twice still gives
// 0.25, and Default returns to 1 from either side.
void DebugOptions::AnimSpeedLow() { SetTimeScale(0.25f); }
void DebugOptions::AnimSpeedDefault() { SetTimeScale(1.0f); }
void DebugOptions::AnimSpeedHigh() { SetTimeScale(1.75f); }

// Stores the flag, flushes it and quits, so the flag is already on disk at the next start. Unlike
// Reset, it must not latch writes first, since it depends on its own write getting through.
void DebugOptions::DisableTutorial() {
    Preferences::SetInt("TutorialDisable", 1);
    Preferences::Flush();
    Application::Quit();
}

void DebugOptions::LevelWin() {
    if (GameController* battle = GameController::instance()) battle->StartCheatWin();
}

void DebugOptions::CompleteEpisode() {
    // Without an open map nothing is won.
    MapController* map = OpenScreen(MapController::instance);
    if (!map) return;
    const int32_t episode = PlayerData::CurrentEpisode();
    // Each win opens the next level, so one pass completes the rest of the episode; levels
    // already completed are left as they are.
    const int32_t levels = LevelCountOf(episode);
    for (int32_t i = 0; i < levels; ++i) {
        // WinCurrentLevel reads the level from PlayerData, so the index has to be set before it is
        // called.
        PlayerData::SetCurrentLevel(i);
        // The status is read inside the loop because winning level i is what opens level i + 1.
        // With five levels and the first two completed, passes 0 and 1 grant nothing, pass 2 wins
        // and opens level 3, and passes 3 and 4 finish the episode.
        if (PlayerData::GetLevelStatus(episode, i) == 1) WinCurrentLevel();
    }
    map->OnCloseClick();
}

void DebugOptions::CompleteLevel() {
    MapController* map = OpenScreen(MapController::instance);
    DungeonInfoPopUpController* popUp = OpenScreen(DungeonInfoPopUpController::instance);
    // Both screens are checked before anything is granted, so a press with only one of them open
    // changes nothing.
    if (!map || !popUp) return;
    // Granting loot and closing the popup run code that may destroy either screen. The Refs are
    // therefore asked again after each step, where the plain pointers could dangle. The popup goes
    // first, since it was opened over the map.
    const platform::engine::Ref<MapController> mapRef(map);
    const platform::engine::Ref<DungeonInfoPopUpController> popUpRef(popUp);
    WinCurrentLevel();
    if (DungeonInfoPopUpController* p = popUpRef.get()) p->OnBackButtonClicked();
    if (MapController* m = mapRef.get()) m->OnCloseClick();
}

void DebugOptions::GiftCards() { PlayerData::CHeatAddAllCards(); }
void DebugOptions::AddMaterials100() {
    if (!InMenu()) return;
    // Walks the enum by number, so it relies on the materials lying side by side between Herbs and
    // UnicornHorn; a type inserted between them would be granted too. The currency event is sent
    // once, after the loop.
    for (int32_t i = static_cast<int32_t>(RT::Herbs); i <= static_cast<int32_t>(RT::UnicornHorn); ++i)
        PlayerData::AddResource(static_cast<RT>(i), 100);
    AppManager::UpdateCurrency();
}

void DebugOptions::AddSoulstones10() {
    if (!InMenu()) return;
    PlayerData::AddResource(RT::Soulstone, 10);
    PlayerData::AddResource(RT::GreatSoulstone, 10);
    AppManager::UpdateCurrency();
}

// The crash options have no scene guard and act wherever the console can be opened.
void DebugOptions::CrashAppFatalError() { Application::ForceCrash(ForcedCrash::FatalError); }
void DebugOptions::CrashAppAbort() { Application::ForceCrash(ForcedCrash::Abort); }
void DebugOptions::CrashAppAccessViolation() { Application::ForceCrash(ForcedCrash::AccessViolation); }
void DebugOptions::CrashAppPureVirtualFunction() { Application::ForceCrash(ForcedCrash::PureVirtualFunction); }
// The stored modes count from 1: default is 1, V1 is 2 and V2 is 3.
void DebugOptions::ModeDefault() { SetMode(1); }
void DebugOptions::ModeV1() { SetMode(2); }
void DebugOptions::ModeV2() { SetMode(3); }

}  // namespace runemarch
#endif
