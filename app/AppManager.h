#pragma once
// AppManager: the application shell. It lives on the one object kept across scene loads and
// holds what every screen shares: scene changes behind the fade panel (saving first), the save
// hub, the start-up profile load, the currency and alert change events, the sorting orders of
// stacked popups and the stack of full-screen panels, the store's error and wait panels, the
// flags by which a battle tells the menu what to open, the battle layout mode and the computer
// opponent's difficulty, and the rate-us offer.
//
// Every handle it keeps on scene objects is weak: a popup or panel destroyed by a scene change
// simply reads empty and is skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class IAPManager;

// The fade covers' material value "_Close": 0 open, 1 closed. The cover's alpha follows it too,
// so a renderer that knows nothing of the fade material still shows a cross-fade.
float FadeCloseValue(const platform::ui::Image* cover);
void SetFadeCloseValue(platform::ui::Image* cover, float value);

class AppManager : public platform::ui::UIBehaviour {
    RM_COMPONENT(AppManager, "AppManager")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Tween = platform::tween::Tween;

    enum class Difficult : int32_t { Default = 0, Hard = 1 };
    // Completion of the fade panel.
    using Message = std::function<void()>;

    // Build indexes of the scenes.
    static constexpr int kStartScene = 0;
    static constexpr int kMenuScene = 1;
    static constexpr int kDeckEditorScene = 3;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kPanelFadeSeconds = 0.25f;
    // Where the rate button sends the player.
    static constexpr const char* kStorePageAddress =
        "https://play.google.com/store/apps/details?id=com.corvagen.runemarch";

    // ---- class-level state, in declaration order ----
    static AppManager* Instance();
    static int32_t mode;  // battle layout mode 1, 2 or 3
    static bool isFirstLoad;
    static Ref<GameObject> mainIstance;
    static std::vector<Ref<GameObject>> mainIstances;  // newest last
    static std::vector<Ref<GameObject>> istances;      // newest last
    static int32_t order;
    static int32_t orderOffset;
    static std::vector<Ref<GameObject>> instancesPopUps;  // oldest first
    static platform::engine::Event<>& UpdateCurrencyChanged();
    static platform::engine::Event<>& UpdateAlertChanged();

    static bool AutoOpenCurrentLevel();
    static void SetAutoOpenCurrentLevel(bool value);
    static bool AutoOpenMap();
    static void SetAutoOpenMap(bool value);
    static bool OpenDefeatHelpDialog();
    static void SetOpenDefeatHelpDialog(bool value);
    static bool IsFirstLoad() { return isFirstLoad; }
    static void SetIsFirstLoad(bool value) { isFirstLoad = value; }
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t level);  // clamped to the dungeon definitions
    static int32_t CurrentEpisode();
    static void SetCurrentEpisode(int32_t episode);  // clamped to the episodes
    static bool isExist() { return Instance() != nullptr; }
    // The battle scene's build index for a layout mode: 2, 4 or 5 (mode 3 for anything else).
    static int BattleSceneForMode(int32_t layoutMode);

    // ---- instance fields (set in the start scene) ----
    Difficult hardMode = Difficult::Default;
    Ref<GameObject> loadingPanel;
    Ref<platform::ui::Image> loadingPanelImg;
    Tween tweenFade;
    Ref<platform::ui::CanvasGroup> errorPanel;
    Ref<platform::ui::Label> errorPanelText;
    Tween fadeErrorPanel;
    Ref<platform::ui::CanvasGroup> waitPanel;
    Ref<platform::ui::RectTransform> clockRectBig;
    Ref<platform::ui::RectTransform> clockRectSmall;
    Tween fadeWaitPanel;
    Tween moveClockRectBig;
    Tween moveClockRectSmall;

    Difficult HardMode() const { return hardMode; }
    void SetHardMode(Difficult value) { hardMode = value; }

    // ---- scene changes ----
    static void LoadScene(int buildIndex);
    void LoadPanelFade(Message callback);
    void LoadPanelUnfade();
    // Shows the fade panel closed at once: the start scene hands its closed cover over to it,
    // so the first screen can open it as every later one does.
    void HoldFadeClosed();
    // The fade panel's "_Close" value (0 open, 1 closed).
    float FadeValue() const;

    // ---- the save hub and the start-up load ----
    // Saves in a row that may fail (a lock another program holds for a moment) before the
    // player is told that progress cannot be kept; told once until a save succeeds again.
    static constexpr int kFailedSavesBeforeTelling = 5;
    static void Save();
    static void Load();
    // Loads the profile and starts the clock, unless the profile cannot be read at all: then
    // nothing is loaded or saved (no fresh profile over the player's file), the error panel
    // says why and ProfileUnreadable stops the start there.
    static void LoadAll();
    static bool ProfileUnreadable();
    // What the error panel said about saving, or empty (tests).
    static const std::string& SaveProblemShown();
    // Whether the start-up load of the profile has run (purchases are granted only after it).
    static bool ProfileLoaded();
    static void SetProfileLoaded(bool loaded);
    // The store purchases service on the persistent object (IAPManager::instance), or nullptr.
    static runemarch::IAPManager* IAPManager();

    static void UpdateCurrency();
    static void UpdateAlert();

    // ---- stacked popups and full-screen panels ----
    static void SetOrder(GameObject* popUp);
    static void SetOrder();
    static void SetOrder(int32_t addOrder);
    static void SetMainInstance(GameObject* panel);
    static void UpdateInstances();
    static void BackInstances();
    static void ClearInstances();

    // ---- the store's panels ----
    void OpenErrorPanel(const std::string& text, bool localize);
    void CloseErrorPanel();
    void OnCloseErrorPanel() { CloseErrorPanel(); }
    void OpenWaitPanel();
    void CloseWaitPanel();
    void StartTimerAnimation();
    void StopTimerAnimation();

    // ---- rate-us ----
    void RateUS(int32_t stage);
    void LinkRateUS();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Back to a fresh process (tests).
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<AppManager>& f);

private:
    void SetFadeValue(float value);
    static void InstallHooks();
};

// Consecutive sorting orders for a popup made of several canvases.
class CanvasOrder : public platform::ui::UIBehaviour {
    RM_COMPONENT(CanvasOrder, "CanvasOrder")
public:
    std::vector<platform::engine::Ref<platform::ui::Canvas>> canvases;
    void Setup(int32_t order);
    static void DeclareFields(platform::ui::Fields<CanvasOrder>& f);
};

// Switches listed canvases to world-space rendering once the first frame is over.
class CanvasesController : public platform::ui::UIBehaviour {
    RM_COMPONENT(CanvasesController, "CanvasesController")
public:
    std::vector<platform::engine::Ref<platform::ui::Canvas>> canvases;
    platform::engine::RoutineHandle setCanvas;
    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<CanvasesController>& f);

private:
    platform::engine::Routine SetCanvas();
};

}  // namespace runemarch
