#pragma once
// TutorialManager: the guide that walks a new player through eight scripted stages (two battles,
// the deck editor, the map, summoning, levelling) and shows one small hint, the boss disclaimer.
// It lives on the shell's persistent object for the whole run, so its sequences keep running
// while scenes load underneath, and its own canvas, drawn above every scene, carries the overlay
// the scripts drive: the dimming layer, an invisible input blocker, the spotlight mask, the next
// button, pointers and help bubbles.
//
// The stage table: stage n (1..8) is stored under "Stage_" + (n - 1); absent = not opened (-1),
// 0 = open, above 0 = done. A stage marks itself done in memory at its entry but is saved as done
// only at its goal, so a stage cut short (the game killed, or a control it needs missing) replays
// from its first step at the next launch. Stored texts: "TutorialStage" ("Stage_0,1;Stage_1,0",
// older bare "1;0" read by position too, pieces that are not numbers skipped) and "TutorialSmall"
// ("1"). "TutorialDisable" = 1 (debug options) switches the whole guide off.
//
// The tap watcher: a script arms it with `find` and `findObject`; a watched tap counts only when
// the press begins on the watched object and is released on it with the pointer over it in
// every held frame between. It only observes; the tap itself reaches the control through the
// normal input path.
//
// A script that misses an object it looks up calls AbortStage: the game is never left frozen or
// covered, and the stage's goal is not saved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/TutorialInfo.h"

namespace runemarch {

// The stage table: text keys to values, iterated in the order the keys were first added.
class StageTable {
public:
    using Entry = std::pair<std::string, int32_t>;
    // The value of `key`, or nullptr.
    const int32_t* Find(std::string_view key) const;
    int32_t* Find(std::string_view key);
    // Adds the key at the end unless it is there; returns false when it was.
    bool Add(std::string key, int32_t value);
    // Sets the value, adding the key at the end when absent.
    void Put(std::string key, int32_t value);
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

class TutorialManager : public platform::ui::UIBehaviour {
    RM_COMPONENT(TutorialManager, "TutorialManager")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Routine = platform::engine::Routine;
    using AnimTypes = ArrowPointer::AnimTypes;

    // Build indexes of the scenes the guide works in.
    static constexpr int kMenuScene = 1;
    static bool IsBattleScene(int buildIndex) { return buildIndex == 2 || buildIndex == 4 || buildIndex == 5; }
    static constexpr int kStageCount = 8;
    static constexpr float kDimAlpha = 0.75f;
    static constexpr float kOverlaySeconds = 0.25f;
    // Orders of a control lifted above the dimming layer, and while it waits for its tap.
    static constexpr int kLiftOrder = 5100;
    static constexpr int kTapOrder = 5600;

    // ---- fields, in declared order ----
    static Ref<TutorialManager> instance;
    Ref<platform::ui::Canvas> canvas;
    const platform::engine::Template* arrowPrefab = nullptr;
    const platform::engine::Template* fingerPrefab = nullptr;
    const platform::engine::Template* infoPrefab = nullptr;
    Ref<platform::ui::RectTransform> arrowTransform;
    Ref<platform::ui::RectTransform> infoTransform;
    Ref<platform::ui::Image> backgroundFade;
    Ref<platform::ui::Image> backgroundHide;
    Ref<platform::ui::CanvasGroup> mask;
    Ref<platform::ui::RectTransform> unmask;
    Ref<platform::ui::Image> nextButton;
    std::vector<Ref<ArrowPointer>> arrows;
    std::vector<Ref<TutorialInfo>> helps;
    platform::tween::Tween fadeTween;
    platform::tween::Tween hideTween;
    int32_t targetScene = -1;
    StageTable stage;
    std::vector<int32_t> small;
    bool next = false;
    bool sceneLoad = false;
    bool disable = false;
    bool stage4 = true;
    bool stage6 = true;
    bool stage7 = true;
    std::string find;
    Ref<GameObject> findObject;
    Ref<GameObject> findObjectCheck;
    std::vector<std::string> stageID{"1", "2", "3", "4", "5", "6", "7", "8", "-"};
    // Restored by AbortStage when a script changed them (scripts set these when they do).
    std::optional<AppManager::Difficult> savedHardMode;
    std::optional<int32_t> savedOrderOffset;  // AppManager::orderOffset
    std::optional<int32_t> savedOrder;        // AppManager::order (the popup base raised by SetOrder(+N))

    // ---- what other parts of the game call (through `instance`) ----
    static TutorialManager* Instance() { return instance.get(); }
    static bool IsFinished();
    static int32_t GetStage(int32_t id);
    static int32_t GetSmall(int32_t id);
    static void Load();
    static void Save();
    static void StartSmall(int32_t id);
    void NextClose();
    // The stored key of stage `stg`: "Stage_" + (stg - 1).
    static std::string StageKey(int32_t stg);
    // Fills the shell's TutorialHooks with the static calls above.
    static void InstallHooks();
    static void ResetStatics();

    // ---- the overlay toolkit ----
    void Fade(bool turnOn, bool alpha, float time);
    void Hide(bool turnOn, bool alpha);
    void ShowMask(GameObject* obj, bool full);
    void HideMask(float time);
    void NextOpen();
    ArrowPointer* AddArrow();
    ArrowPointer* AddFinger();
    void CloseArrow(bool fast);
    TutorialInfo* AddHelp();
    void CloseHelp(bool fast);
    // The tap watcher: 0 held, 1 went down, 2 went up.
    void FindObjectPressed(int state);
    std::string GetID(int number) const;
    void UpdateStage();
    void SetLevelParameters(int level, int episode, int stg);
    void SetLevelParameters(int stg);
    void SetStage(int stg, int value);
    void StartStage();
    void UpdateSmall();
    void SetSmallParameters(int stg);
    void Small(int id);

    // ---- the stage sequences (each in its own file) ----
    Routine Stage1();               // TutorialStage1.cpp
    Routine Stage2();               // TutorialStages2to5.cpp
    Routine Stage3();
    Routine Stage4(bool full);
    Routine Stage5();
    Routine Stage6(bool full);      // TutorialStages6to8.cpp
    Routine Stage7(bool full);
    Routine Stage8();
    Routine BossDisclaimer();

    // ---- the notation every script shares ----
    void Dim() { Fade(true, true, kOverlaySeconds); }       // black dim at 0.75, blocks input
    void Blocker() { Fade(true, false, kOverlaySeconds); }  // invisible, blocks input
    void Undim() { Fade(false, false, kOverlaySeconds); }
    // A pointer (or finger) made and set on `target` against the guide canvas in one step.
    ArrowPointer* ArrowOn(GameObject* target, AnimTypes a = AnimTypes::Default, bool reverse = false, float ox = 0,
                          float oy = 0);
    ArrowPointer* FingerOn(GameObject* target, AnimTypes a = AnimTypes::Default, bool reverse = false, float ox = 0,
                           float oy = 0);
    // A bubble at `anchor` with the localized text of `localizationKey`.
    TutorialInfo* TextAt(GameObject* anchor, std::string_view localizationKey, bool reverse = false);
    // arrows[0]'s object, or nullptr: a bubble that explains a pointer stands against it.
    GameObject* FirstPointer() const;
    // NextOpen, then wait until the next button was pressed.
    Routine Next();
    // CloseArrow(false), CloseHelp(false).
    void Close();
    // Arms the watcher on `target` under `name` and waits until the watch is satisfied, or
    // until the target is gone (then the watch is disarmed).
    Routine TapAs(GameObject* target, std::string name);
    // Fade(on, off, .25); the last "AntiTapPanel" (active or not); wait until it is inactive.
    Routine AntiTapWait();
    void Freeze();    // time scale 0
    void Unfreeze();  // time scale 1
    // Lifts a control that is not a battle card above the dim: a canvas it already has gets
    // override sorting and `order`; otherwise an added canvas (override sorting, `order`) and
    // an added graphic ray-caster let it draw and take taps above the overlay.
    void Lift(GameObject* control, int order);
    // Takes back what Lift added (the added canvas and ray-caster are destroyed; a canvas the
    // control already had gets its override sorting switched off).
    void Unlift(GameObject* control);
    // A script that cannot go on: logs `what`, time scale 1, the overlay cleared (fade, hide,
    // arrows, helps, mask), the watcher disarmed, the hard mode and popup order offset restored
    // when a script saved them. The stage's goal is not saved, so it replays at the next launch.
    // The caller then co_returns.
    void AbortStage(int stageNumber, std::string_view what);
    // Returns p; on nullptr calls AbortStage (the script then checks and co_returns).
    template <class T>
    T* Need(T* p, int stageNumber, std::string_view what) {
        if (!p) AbortStage(stageNumber, what);
        return p;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<TutorialManager>& f);

    // Starts a stage or hint sequence owned by the guide (public for tests).
    platform::engine::RoutineHandle Run(Routine routine);

    // Reads the two stored texts into the table and the hint flags (both forms, pieces that are
    // not numbers skipped); public for tests.
    void ReadStored();

private:
    struct Lifted {
        Ref<GameObject> control;
        Ref<platform::ui::Canvas> canvas;
        bool added = false;
        int order = 0;
        bool overrideSorting = false;
    };
    ArrowPointer* MakePointer(const platform::engine::Template* prefab);
    std::vector<Lifted> lifted_;
    platform::tween::Tween maskTween_;
};

}  // namespace runemarch
